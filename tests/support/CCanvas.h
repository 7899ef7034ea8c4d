#pragma once

#include "check/CGuardBands.h"
#include "graphics/CImage.h"
#include "graphics/CScreen.h"

#include <vector>

// A CScreen drawing into a plain array, with no window behind it: enough for
// everything that only touches pixels. The array sits between the checkers'
// guard bands, filled like it, so that a stray store just outside it shows in
// a Release build too.
class CCanvas {
public:
    CCanvas(int w, int h, CColor colour);
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    CImage Image() const { return CImage::FromScreen(screen); }
    // Returns whether every pixel, guard bands included, still holds the fill.
    bool Blank() const;
    // Returns how many pixels of the guard bands no longer hold the fill.
    int GuardChanges() const;

    CColor fill;
    CGuardBands bands;
    std::vector<CColor> store;
    std::vector<CColor> blank;
    CScreen screen;
};
