#pragma once

// Registers the filled-triangle benchmarks: CScreen::FillTriangle against
// SDL_RenderGeometry on SDL's software renderer over the same array, and
// memset of as many pixels as the triangles cover; and the same triangles
// Gouraud-shaded by CScreen::ShadeTriangle and ShadeSpans against a shaded
// fill a learner writes alone, a loop over each bounding box testing the
// three edge functions at every pixel.
void RegisterTriangleBenchmarks();
