/*
 * Draws through SDL's software renderer into an array the caller owns, while Fill bypasses the
 * renderer and writes to the surface at once, so drawing still queued needs a Flush first to keep
 * its order.
 */
#include "CSdlTarget.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

CSdlTarget::CSdlTarget(void* pixels, int w, int h)
    : surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)),
      renderer(surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr)
{
    // A failed surface leaves the renderer null too, so one test covers both steps.
    if (renderer == nullptr) {
        std::fprintf(stderr, "SDL software renderer: %s\n", SDL_GetError());
        std::exit(1);
    }
}

CSdlTarget::~CSdlTarget()
{
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void CSdlTarget::SetColour(uint32_t argb)
{
    // Each cast keeps the low byte: 0xFF102030 >> 16 is 0xFF10, giving red 0x10.
    SDL_SetRenderDrawColor(renderer, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

void CSdlTarget::Line(int x0, int y0, int x1, int y1)
{
    SDL_RenderDrawLine(renderer, x0, y0, x1, y1);
}

void CSdlTarget::Lines(const SDL_Point* points, int count)
{
    SDL_RenderDrawLines(renderer, points, count);
}

void CSdlTarget::Geometry(const SDL_Vertex* vertices, int count)
{
    SDL_RenderGeometry(renderer, nullptr, vertices, count, nullptr, 0);
}

void CSdlTarget::Flush()
{
    SDL_RenderFlush(renderer);
}

void CSdlTarget::Fill(uint32_t argb)
{
    SDL_FillRect(surface, nullptr, argb);
}
