#pragma once

#include <utility>
#include <vector>

using Points = std::vector<std::pair<int, int>>;

// The pixels of the segment from (x0, y0) to (x1, y1) that lie in w × h, in
// walking order, straight from the closed form: step k of the major axis sits
// round(k * minor / major) along the minor axis, halves rounding away from the
// start. Exact for any int end points; costs one evaluation per column or row
// of the rectangle, so far ends cost nothing extra.
Points OraclePixels(int x0, int y0, int x1, int y1, int w, int h);
