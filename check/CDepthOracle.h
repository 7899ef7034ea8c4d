#pragma once

// Relative, so that it is found both in this tree and beside the installed
// include/curvanel/.
#include "../graphics/CColor.h"

#include <cstdint>

// What a depth-tested triangle fill must leave, decided from the rule's own
// words with exact integer arithmetic, sharing no code with the framework's
// fill: the pixels are CTriangleOracle's, each pixel's depth is the vertices'
// depths weighted by its barycentric coordinates, rounded down, and a pixel
// takes the triangle's colour and depth only where that depth is strictly
// less than the one held. Pixel (x, y) has its centre at the point (x, y).
class CDepthOracle {
public:
    // A corner: where it lies, and its depth.
    struct Vertex {
        int32_t x, y;
        uint32_t z;
    };

    // Returns the depth at the point (hx / 2, hy / 2), coordinates in halves of
    // a pixel so that a pixel's corner has them too: sum(w_i * z_i) / sum(w_i),
    // w_i twice the area of the triangle that the point makes with the edge
    // opposite vertex i, rounded down, or to the nearest with a half rounding
    // up when nearest is set. For a point inside the triangle or on its edge
    // (every w_i >= 0, the caller's to see to) of one of non-zero area; any
    // int32 vertices. A point outside gives a depth the rule never uses.
    static uint32_t DepthAt(const Vertex& a, const Vertex& b, const Vertex& c, int64_t hx, int64_t hy, bool nearest);
    // The rule's depth at pixel (px, py): DepthAt(2 px, 2 py) rounded down.
    static uint32_t Depth(const Vertex& a, const Vertex& b, const Vertex& c, int32_t px, int32_t py)
    {
        return DepthAt(a, b, c, 2 * int64_t{px}, 2 * int64_t{py}, false);
    }
    // Fills the triangle over the width × height array of colours and depths,
    // row by row: each pixel CTriangleOracle covers whose Depth() is strictly
    // less than depths' takes colour and that depth; every other pixel is left.
    static void Fill(CColor* pixels, uint32_t* depths, int32_t width, int32_t height, const Vertex& a, const Vertex& b,
                     const Vertex& c, CColor colour);
};
