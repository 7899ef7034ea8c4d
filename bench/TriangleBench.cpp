#include "TriangleBench.h"

#include "CSdlTarget.h"
#include "LineWorkloads.h"
#include "TriangleWorkloads.h"
#include "check/CTriangleOracle.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Peer { Curvanel, SdlGeometry, Memset };

constexpr int width = LineWorkloads::width;
constexpr int height = LineWorkloads::height;
constexpr size_t count = static_cast<size_t>(width) * height;

// The pixels the triangles cover by the fill rule, from the oracle, one
// triangle at a time within its bounding box.
size_t Covered(const std::vector<CTriangle>& triangles)
{
    std::vector<CColor> scratch(count, CColor(0U));
    const CColor mark(0xFFFFFFFFU);
    size_t covered = 0;
    for (const CTriangle& t : triangles) {
        CTriangleOracle::Fill(scratch.data(), width, height, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, mark);
        const int32_t x0 = std::max(0, std::min({t.x0, t.x1, t.x2}));
        const int32_t x1 = std::min(width - 1, std::max({t.x0, t.x1, t.x2}));
        const int32_t y0 = std::max(0, std::min({t.y0, t.y1, t.y2}));
        const int32_t y1 = std::min(height - 1, std::max({t.y0, t.y1, t.y2}));
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                CColor& pixel = scratch[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
                covered += pixel == mark ? 1 : 0;
                pixel = CColor(0U);
            }
        }
    }
    return covered;
}

// One array for every triangle benchmark of the run. Each peer's own array
// would sit on pages of its own, and which cache sets those pages fall into
// decides how much of this array, a little larger than the L2, stays there:
// with a fresh array per benchmark, one peer could draw on well-placed pages
// and the next on badly placed ones, and their ratio moved with it from
// process to process.
CColor* SharedPixels()
{
    static std::vector<CColor> pixels(count);
    return pixels.data();
}

// SDL's vertices for the triangles, in one colour.
std::vector<SDL_Vertex> Vertices(const std::vector<CTriangle>& triangles, uint8_t green)
{
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(3 * triangles.size());
    const SDL_Color colour = {0x40, green, 0x80, 0xFF};
    for (const CTriangle& t : triangles) {
        vertices.push_back({{static_cast<float>(t.x0), static_cast<float>(t.y0)}, colour, {0.0F, 0.0F}});
        vertices.push_back({{static_cast<float>(t.x1), static_cast<float>(t.y1)}, colour, {0.0F, 0.0F}});
        vertices.push_back({{static_cast<float>(t.x2), static_cast<float>(t.y2)}, colour, {0.0F, 0.0F}});
    }
    return vertices;
}

// Fills every triangle once per iteration, a new colour each pass.
void Triangles(benchmark::State& state, Peer peer, const std::vector<CTriangle>& triangles)
{
    CColor* const pixels = SharedPixels();
    CScreen screen(pixels, width, height);
    CSdlTarget sdl(pixels, width, height);
    // Two colours, so that no pass stores what the one before it stored.
    const std::vector<SDL_Vertex> vertices[2] = {Vertices(triangles, 0x10), Vertices(triangles, 0x20)};
    const size_t covered = Covered(triangles);

    uint32_t argb = 0xFF000000U;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        ++argb;
        switch (peer) {
        case Peer::Curvanel:
            for (const CTriangle& t : triangles)
                screen.FillTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, CColor(argb));
            break;
        case Peer::SdlGeometry: {
            const std::vector<SDL_Vertex>& v = vertices[argb & 1U];
            sdl.Geometry(v.data(), static_cast<int>(v.size()));
            sdl.Flush();
            break;
        }
        case Peer::Memset:
            // The bandwidth floor: as many bytes as the triangles cover, the
            // array over again where they cover more than it holds.
            for (size_t done = 0; done < covered;) {
                const size_t n = std::min(count, covered - done);
                std::memset(static_cast<void*>(pixels), static_cast<int>(argb & 0xFFU), n * sizeof(CColor));
                done += n;
            }
            break;
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_triangle"] =
        benchmark::Counter(static_cast<double>(triangles.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pixels_per_s"] =
        benchmark::Counter(static_cast<double>(covered), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

void RegisterTriangleBenchmarks()
{
    const std::pair<const char*, std::vector<CTriangle>> workloads[] = {
        {"mesh", TriangleWorkloads::Mesh(5)},
        {"large", TriangleWorkloads::Large(200, 6)},
    };
    const std::pair<const char*, Peer> peers[] = {
        {"curvanel", Peer::Curvanel},
        {"sdl_geometry", Peer::SdlGeometry},
        {"memset", Peer::Memset},
    };
    for (const auto& [workload, triangles] : workloads) {
        for (const auto& [name, peer] : peers) {
            benchmark::RegisterBenchmark(("triangle/" + std::string(workload) + "/" + name).c_str(), Triangles, peer,
                                         triangles);
        }
    }
}
