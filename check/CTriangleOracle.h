#pragma once

// Relative, so that it is found both in this tree and beside the installed
// include/curvanel/.
#include "../graphics/CColor.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// Which pixels a filled triangle must have, decided from the fill rule's own
// words with exact integer arithmetic, so that a rasteriser can be checked
// against something that shares none of its code. Pixel (x, y) has its centre
// at the point (x, y); y grows downwards.
class CTriangleOracle {
public:
    using Point = std::pair<int32_t, int32_t>;

    // Returns the sign of (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0),
    // exactly: 1 when the three points turn clockwise on the screen, -1
    // anticlockwise, 0 when they lie on one line.
    static int Turn(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Returns whether the pixel centred at (px, py) belongs to the triangle:
    // its centre lies inside, or on the boundary with every edge through it a
    // top edge (horizontal, the triangle below it) or a left edge (not
    // horizontal, the triangle to its right). Zero area covers nothing.
    static bool Covers(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py);
    // The same rule for a convex polygon of count vertices in order, either
    // way round; consecutive vertices may repeat or lie on one line.
    static bool CoversConvex(const Point* vertices, size_t count, int32_t px, int32_t py);
    // Stores colour at every pixel of the width × height array that the
    // triangle covers, and nowhere else. Exact for any int32 vertices: a small
    // overlap with the array is tested pixel by pixel, a large one row by row,
    // each row's ends found by bisection on the side of each edge.
    static void Fill(CColor* pixels, int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2, CColor colour);
    // Fill() for a convex polygon, as CoversConvex() decides.
    static void FillConvex(CColor* pixels, int32_t width, int32_t height, const Point* vertices, size_t count,
                           CColor colour);
};
