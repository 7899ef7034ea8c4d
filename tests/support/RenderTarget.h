#pragma once

#include "graphics/CImage.h"

#include <cstdint>

struct SDL_Renderer;

// What a renderer's target holds, read back as 0xFFRRGGBB: the dummy driver's
// window surface has no alpha, so alpha reads as opaque. Empty if SDL refuses.
CImage RenderTarget(SDL_Renderer* renderer);
// Fills the render target with argb, behind the program's back, so that a
// later read shows whether anything was presented over it.
void PaintRenderTarget(SDL_Renderer* renderer, uint32_t argb);
