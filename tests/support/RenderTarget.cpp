/*
 * Reads a renderer's target into a CImage and fills the target with one colour, calling SDL
 * directly and reporting each SDL failure as a test failure rather than ending the process.
 */
#include "RenderTarget.h"

#include <SDL.h>
#include <gtest/gtest.h>

CImage RenderTarget(SDL_Renderer* renderer)
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        ADD_FAILURE() << "SDL_GetRendererOutputSize: " << SDL_GetError();
        return {};
    }
    CImage image(w, h, 0);
    // Read in CColor's own byte order, b, g, r, a, whatever the machine's.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_BGRA32, image.pixels.data(), w * 4) != 0) {
        ADD_FAILURE() << "SDL_RenderReadPixels: " << SDL_GetError();
        return {};
    }
    for (CColor& v : image.pixels)
        v.a = 0xFF;
    return image;
}

void PaintRenderTarget(SDL_Renderer* renderer, uint32_t argb)
{
    // The cast keeps only the low eight bits, so 0xFF102030 gives red 0x10, green 0x20, blue 0x30
    // and alpha 0xFF.
    const auto byte = [argb](int shift) { return static_cast<Uint8>(argb >> shift); };
    EXPECT_EQ(SDL_SetRenderDrawColor(renderer, byte(16), byte(8), byte(0), byte(24)), 0) << SDL_GetError();
    EXPECT_EQ(SDL_RenderClear(renderer), 0) << SDL_GetError();
}
