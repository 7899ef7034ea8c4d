#pragma once

#include "TriangleWorkloads.h"

#include <cstdint>

// The set-up of the loop one writes alone over a triangle's bounding box on
// a width × height screen: the box clipped to the screen, and the three edge
// functions at its top left pixel with their steps one pixel right and one
// row down, in int64_t, which holds them for triangles of a screen's size.
// Weight i is the edge from vertex i + 1 to vertex i + 2. The triangle must
// turn clockwise on the screen, so that each edge function is positive inside.
class COwnEdges {
public:
    COwnEdges(const CTriangle& t, int32_t width, int32_t height);

    // Whether weights w put a pixel inside by the top-left rule, tested as a
    // bias of one on every edge but a top or a left one.
    bool Inside(const int64_t (&w)[3]) const { return ((w[0] - bias[0]) | (w[1] - bias[1]) | (w[2] - bias[2])) >= 0; }

    int32_t left, right, top, bottom;
    int64_t stepX[3];
    int64_t stepY[3];
    int64_t rowStart[3];
    int64_t bias[3];
};
