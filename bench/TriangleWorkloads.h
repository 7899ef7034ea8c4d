#pragma once

#include <cstdint>
#include <vector>

struct CTriangle {
    int32_t x0, y0, x1, y1, x2, y2;
};

// Triangles for the fill benchmarks, all on a 640x480 screen. Seeded, so
// every run and every peer fills the same ones.
namespace TriangleWorkloads {

// A model's worth of small triangles: a 50 x 50 grid of quads over most of
// the screen, each about 12 x 9 pixels and split in two, its inner vertices
// moved by up to 3 pixels. 5000 triangles that share their edges, as a mesh's do.
std::vector<CTriangle> Mesh(uint32_t seed);
// Random triangles between any three pixels of the screen.
std::vector<CTriangle> Large(int count, uint32_t seed);

} // namespace TriangleWorkloads
