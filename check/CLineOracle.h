#pragma once

#include <utility>
#include <vector>

// The pixels a segment must have, worked out one by one from the closed form
// of the walk that CScreen::Line runs, so that a rasteriser can be checked
// against something that shares none of its code.
class CLineOracle {
public:
    using Points = std::vector<std::pair<int, int>>;

    // Returns the pixels of the segment from (x0, y0) to (x1, y1) that lie in
    // w × h, in walking order: step k of the major axis sits round(k * minor /
    // major) along the minor axis, halves rounding away from the start; equal
    // ends give none. Exact for any int end points, and costs one evaluation
    // per column or row of the rectangle, so far ends cost nothing extra.
    static Points Pixels(int x0, int y0, int x1, int y1, int w, int h);
};
