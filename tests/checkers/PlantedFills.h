#pragma once

#include "graphics/CScreen.h"

#include <cstdint>

// Triangle fills with the faults learners make, each otherwise a plain
// half-space fill over the part of the bounding box on the array, with edge
// functions in 64-bit integers (exact while the vertices stay within 2^30).

// Every edge owns the pixels on it.
void EveryEdgeFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   CColor colour);
// No edge owns the pixels on it.
void NoEdgeFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
// Decides top and left edges as if every triangle turned clockwise.
void ClockwiseOnlyFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       CColor colour);
// Clamps the vertices into the array, then fills.
void ClampedFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 CColor colour);
// Works the edge functions out in float.
void FloatFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
// Works the edge functions out in double, from exact differences.
void DoubleFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
// Works the edge functions out in 64-bit integers, wrapping on overflow.
void Int64Fill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
// Clips nothing: stores every pixel of the bounding box it covers at pixels[x + y * width].
void UnclippedFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   CColor colour);
// Visits every pixel of the whole bounding box, storing through SetPixel: right, but slow for far vertices.
void WholeBoxFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour);
// Fills as the oracle does, but throws std::out_of_range when a vertex is off the array.
void ThrowingFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour);
// Fills as the oracle does, but calls std::exit(3) when a vertex is off the array.
void ExitingFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 CColor colour);
// Fills as the oracle does, but first stores its first vertex unchecked, as
// an index from pixels[0] worked out in 64 bits, when that vertex is over 2^30 rows off.
void FarStoreFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour);
// The oracle's own fill, as a learner would wrap a fill that is right.
void OracleFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
// The project's own fill, as a learner would wrap it.
void ScreenFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
