#pragma once

#include "CImage.h"
#include "graphics/CScreen.h"

#include <vector>

// A CScreen drawing into a plain array, with no window behind it: enough for
// everything that only touches pixels.
class CCanvas {
public:
    CCanvas(int w, int h, CColor fill);
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    CImage Image() const { return CImage::FromScreen(screen); }

    std::vector<CColor> store;
    CScreen screen;
};
