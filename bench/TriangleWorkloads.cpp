/*
 * Builds the triangle lists from a seeded generator, one as a jittered grid cut into pairs, the
 * other from independent random corners. Each call seeds its own generator, so equal arguments
 * give equal lists within one standard library.
 */
#include "TriangleWorkloads.h"

#include "LineWorkloads.h"

#include <random>

namespace TriangleWorkloads {

std::vector<CTriangle> Mesh(uint32_t seed)
{
    constexpr int quads = 50;
    constexpr int left = 20;
    constexpr int top = 15;
    constexpr int cellWidth = 12;
    constexpr int cellHeight = 9;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitter(-3, 3);
    struct Vertex {
        int32_t x, y;
    };
    std::vector<Vertex> grid;
    for (int j = 0; j <= quads; ++j) {
        for (int i = 0; i <= quads; ++i) {
            // Edge vertices draw no jitter, so the mesh spans exactly x 20 to 620 and y 15 to 465,
            // inside the screen.
            const bool inner = i > 0 && j > 0 && i < quads && j < quads;
            grid.push_back({left + i * cellWidth + (inner ? jitter(random) : 0),
                            top + j * cellHeight + (inner ? jitter(random) : 0)});
        }
    }
    // Each row holds quads + 1 vertices, so at(2, 1) is grid[53].
    const auto at = [&](int i, int j) {
        return grid[static_cast<size_t>(j) * static_cast<size_t>(quads + 1) + static_cast<size_t>(i)];
    };
    std::vector<CTriangle> triangles;
    triangles.reserve(size_t{2} * quads * quads);
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            const Vertex a = at(i, j);
            const Vertex b = at(i + 1, j);
            const Vertex c = at(i, j + 1);
            const Vertex d = at(i + 1, j + 1);
            // Both halves take the diagonal's ends a and d from the same grid vertices, so they
            // meet along it exactly.
            triangles.push_back({a.x, a.y, b.x, b.y, d.x, d.y});
            triangles.push_back({a.x, a.y, d.x, d.y, c.x, c.y});
        }
    }
    return triangles;
}

std::vector<CTriangle> Large(int count, uint32_t seed)
{
    std::mt19937 random(seed);
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<int32_t> xs(0, LineWorkloads::width - 1);
    std::uniform_int_distribution<int32_t> ys(0, LineWorkloads::height - 1);
    std::vector<CTriangle> triangles;
    triangles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        triangles.push_back({xs(random), ys(random), xs(random), ys(random), xs(random), ys(random)});
    return triangles;
}

} // namespace TriangleWorkloads
