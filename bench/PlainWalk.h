#pragma once

#include "graphics/CColor.h"

class CScreen;

// The rasteriser as it was before it clipped: the same walk with no test of
// the ends, for comparison only. Both ends must lie on the screen.
void PlainWalk(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
