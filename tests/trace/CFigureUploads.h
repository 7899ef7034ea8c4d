#pragma once

#include "graphics/CImage.h"

#include <string>

// Says what each uploaded array shows as a prefix of the reference figure. It
// follows the drawing: an upload is expected to show the last prefix seen or
// the one after it, so a whole run costs about one reference figure a frame;
// anything else falls back to a search of all prefixes.
class CFigureUploads {
public:
    // Returns "figure prefix k" when image is ReferenceFigure(k), else where it departs from the last prefix seen.
    std::string Describe(const CImage& image);

private:
    // The last prefix an upload showed, and its picture; -1 before the first.
    int last = -1;
    CImage lastImage;
};
