#pragma once

// Registers the filled-triangle benchmarks: CScreen::FillTriangle against
// SDL_RenderGeometry on SDL's software renderer over the same array, and
// memset of as many pixels as the triangles cover.
void RegisterTriangleBenchmarks();
