#pragma once

#include "graphics/CColor.h"

class CScreen;

// The walk that many small libraries use to be safe: the whole segment, every
// pixel tested against the screen before it is stored. Exact, but it walks
// the invisible part too. For comparison only.
void CheckedWalk(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
