#pragma once

#include "../graphics/CColor.h"

#include <cstddef>

// Where an array of width × height colours sits in a block of memory between
// two guard bands, each as large as the array and never under 4096 pixels, so
// that a store a few rows out from even a tiny array lands in one: the block
// holds a band, the array, then the other band. The bands are filled like the
// array, and a pixel of them that no longer holds the fill was stored to.
class CGuardBands {
public:
    CGuardBands(int width, int height);

    // Pixels in one band, in the array, and in the whole block.
    size_t Band() const { return band; }
    size_t Area() const { return area; }
    size_t Size() const { return band + area + band; }
    // Returns how many pixels of the bands of block no longer hold fill; when
    // there are any and first is given, sets it to the first of them in
    // memory order, as an index from the array's first pixel.
    int Strays(const CColor* block, CColor fill, long long* first = nullptr) const;

private:
    size_t area;
    size_t band;
};
