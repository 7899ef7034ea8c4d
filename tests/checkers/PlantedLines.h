#pragma once

#include "graphics/CScreen.h"

// Line functions with the faults learners make, each otherwise a plain
// textbook walk over every step of the segment, for the checker to find.

// Steps the minor axis only once the error exceeds 0, so half-way ties go to the pixel nearer the start.
void TieGreaterLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Stops one step short of (x1, y1).
void LastLeftOutLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Clamps both ends to the array, then walks between them.
void ClampedEndsLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Walks from (x1, y1) to (x0, y0).
void WrongEndLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Clips nothing: stores every step at pixels[x + y * width].
void UnclippedLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Walks every step of the segment, storing only those on the array: right, but
// slow for far ends, and 2^32 steps long at the limits of int.
void WalkingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Draws with CScreen::Line, but throws std::out_of_range when an end is off the array.
void ThrowingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Draws with CScreen::Line, but calls std::exit(3) when an end is off the array.
void ExitingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Draws with CScreen::Line, but first stores its start unchecked, as an index
// from pixels[0] worked out in 64 bits, when that start is over 2^30 rows off.
void FarStoreLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
// Stores colour at pixels[x + y * width], unchecked, for any x and y (at the
// lowest page instead where that index wraps round a 32-bit address space).
void StoreUnchecked(CScreen& screen, int x, int y, CColor colour);
// The project's own rasteriser, as a learner would wrap it.
void ScreenLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
