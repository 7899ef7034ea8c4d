// A colour's four bytes are what SDL reads as one ARGB8888 pixel, the
// texture's format: SDL's own unpacking of that format is the reference.

#include "graphics/CColor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

TEST(Color, BytesAreTheArgb8888PixelSdlReads)
{
    struct Case {
        const char* what;
        CColor colour;
        Uint8 r, g, b, a;
    };
    const Case cases[] = {
        {"components", CColor(0x12, 0x34, 0x56, 0x78), 0x12, 0x34, 0x56, 0x78},
        {"default", CColor(), 0, 0, 0, 255},
        {"opaque white", CColor(255, 255, 255, 255), 255, 255, 255, 255},
        {"three components are opaque", CColor(255, 0, 0), 255, 0, 0, 255},
        {"a packed word as it stands", CColor(0x80402010U), 0x40, 0x20, 0x10, 0x80},
        {"a packed word without alpha is transparent", CColor(0xFF0000U), 255, 0, 0, 0},
    };
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(format, nullptr) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uint32 pixel = 0;
        std::memcpy(&pixel, &c.colour, sizeof pixel);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(pixel, format, &r, &g, &b, &a);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(a, c.a);
        // Argb() is that same pixel.
        EXPECT_EQ(c.colour.Argb(), pixel);
    }
    SDL_FreeFormat(format);
}
