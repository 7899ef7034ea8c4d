// A colour's four bytes are what SDL reads as one pixel of the texture's
// format, BGRA32 (bytes b, g, r, a on either byte order, ARGB8888 on a
// little-endian machine): SDL's own unpacking of that format is the reference.

#include "graphics/CColor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

TEST(Color, BytesAreTheBgra32PixelSdlReads)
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
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_BGRA32);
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
        const unsigned char bytes[4] = {c.b, c.g, c.r, c.a};
        EXPECT_EQ(std::memcmp(&c.colour, bytes, sizeof bytes), 0) << "memory order b, g, r, a";
        // Argb() packs by value, whatever the byte order.
        EXPECT_EQ(c.colour.Argb(), Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b);
    }
    SDL_FreeFormat(format);
}
