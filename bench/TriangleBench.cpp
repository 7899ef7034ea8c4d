#include "TriangleBench.h"

#include "COwnEdges.h"
#include "CSdlTarget.h"
#include "LineWorkloads.h"
#include "TriangleWorkloads.h"
#include "check/CTriangleOracle.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Peer { Curvanel, SdlGeometry, Memset, Shaded, ShadedSpans, ShadedFlat, ShadedOneColour, OwnShadedLoop };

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

// (v1 - v0) x (v2 - v0), in int64_t, enough for a screen's triangles.
int64_t Cross(const CTriangle& t)
{
    return (int64_t{t.x1} - t.x0) * (int64_t{t.y2} - t.y0) - (int64_t{t.y1} - t.y0) * (int64_t{t.x2} - t.x0);
}

int64_t TwiceArea(const CTriangle& t)
{
    return std::abs(Cross(t));
}

// Added before the conversion, which truncates, to round the channels of
// the blends below: std::lrint() would be a call to the C library in each.
constexpr float half = 0.5F;

// The blend both shaded peers store: red, green and blue at the corners,
// weighted by the pixel's barycentric coordinates, w_i / (2 * area).
CColor Gouraud(float w0, float w1, float w2, float inverseSum)
{
    return CColor(static_cast<uint8_t>(w0 * inverseSum * 255.0F + half),
                  static_cast<uint8_t>(w1 * inverseSum * 255.0F + half),
                  static_cast<uint8_t>(w2 * inverseSum * 255.0F + half));
}

// What a learner writes without ShadeTriangle(): every pixel of the bounding
// box on the screen, its three edge functions stepped along the row and
// tested with the top-left rule as a bias of one, in int64_t, which holds
// them for triangles of a screen's size.
void OwnShadedTriangle(CColor* pixels, CTriangle t)
{
    const int64_t area = TwiceArea(t);
    if (area == 0)
        return;
    // Clockwise on the screen, so that each edge function is positive inside.
    if (Cross(t) < 0) {
        std::swap(t.x1, t.x2);
        std::swap(t.y1, t.y2);
    }
    const COwnEdges e(t, width, height);
    const float inverseSum = 1.0F / static_cast<float>(area);
    int64_t rowStart[3] = {e.rowStart[0], e.rowStart[1], e.rowStart[2]};
    for (int32_t y = e.top; y <= e.bottom; ++y) {
        int64_t w[3] = {rowStart[0], rowStart[1], rowStart[2]};
        CColor* row = pixels + static_cast<size_t>(y) * width;
        for (int32_t x = e.left; x <= e.right; ++x) {
            if (e.Inside(w)) {
                row[x] =
                    Gouraud(static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2]), inverseSum);
            }
            for (int i = 0; i < 3; ++i)
                w[i] += e.stepX[i];
        }
        for (int i = 0; i < 3; ++i)
            rowStart[i] += e.stepY[i];
    }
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
        case Peer::Shaded:
            for (const CTriangle& t : triangles) {
                const float inverseSum = 1.0F / static_cast<float>(TwiceArea(t));
                // The weights of a screen's triangles fit int64_t, whose
                // conversion to float is one instruction where uint64_t's is several.
                screen.ShadeTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                                     [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
                                         pixels[screen.Index(x, y)] =
                                             Gouraud(static_cast<float>(static_cast<int64_t>(w0)),
                                                     static_cast<float>(static_cast<int64_t>(w1)),
                                                     static_cast<float>(static_cast<int64_t>(w2)), inverseSum);
                                     });
            }
            break;
        case Peer::ShadedSpans:
            // The same blend a run at a time: each channel is linear along the
            // row, so it is its value at the run's start plus a step per pixel,
            // worked out from the pixel's index, not summed, so that the loop
            // can run several pixels at once.
            for (const CTriangle& t : triangles) {
                const float scale = 255.0F / static_cast<float>(TwiceArea(t));
                screen.ShadeSpans(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                                  [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2,
                                      int64_t dw0, int64_t dw1, int64_t dw2) {
                                      const float r = static_cast<float>(static_cast<int64_t>(w0)) * scale + half;
                                      const float g = static_cast<float>(static_cast<int64_t>(w1)) * scale + half;
                                      const float b = static_cast<float>(static_cast<int64_t>(w2)) * scale + half;
                                      const float dr = static_cast<float>(dw0) * scale;
                                      const float dg = static_cast<float>(dw1) * scale;
                                      const float db = static_cast<float>(dw2) * scale;
                                      CColor* row = pixels + screen.Index(xBegin, y);
                                      const int32_t n = xEnd - xBegin;
                                      for (int32_t k = 0; k < n; ++k) {
                                          const auto f = static_cast<float>(k);
                                          row[k] =
                                              CColor(static_cast<uint8_t>(r + f * dr), static_cast<uint8_t>(g + f * dg),
                                                     static_cast<uint8_t>(b + f * db));
                                      }
                                  });
            }
            break;
        case Peer::ShadedFlat:
            // No shading: what the walk and its calls cost beside FillTriangle().
            for (const CTriangle& t : triangles) {
                screen.ShadeSpans(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                                  [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t, uint64_t, uint64_t, int64_t,
                                      int64_t, int64_t) {
                                      std::fill(pixels + screen.Index(xBegin, y), pixels + screen.Index(xEnd, y),
                                                CColor(argb));
                                  });
            }
            break;
        case Peer::ShadedOneColour:
            // One colour through the per-pixel function: what ShadeTriangle()
            // itself costs beside FillTriangle(), which stores the same pixels.
            for (const CTriangle& t : triangles) {
                screen.ShadeTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                                     [&](int32_t x, int32_t y, uint64_t, uint64_t, uint64_t) {
                                         pixels[screen.Index(x, y)] = CColor(argb);
                                     });
            }
            break;
        case Peer::OwnShadedLoop:
            for (const CTriangle& t : triangles)
                OwnShadedTriangle(pixels, t);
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
        // Each shaded peer stores the same blend; shaded_flat (a run at a
        // time) and shaded_one_colour (a pixel at a time) store one colour,
        // for the cost of the walk alone.
        {"curvanel", Peer::Curvanel},
        {"sdl_geometry", Peer::SdlGeometry},
        {"memset", Peer::Memset},
        {"shaded", Peer::Shaded},
        {"shaded_spans", Peer::ShadedSpans},
        {"shaded_flat", Peer::ShadedFlat},
        {"shaded_one_colour", Peer::ShadedOneColour},
        {"own_shaded_loop", Peer::OwnShadedLoop},
    };
    for (const auto& [workload, triangles] : workloads) {
        for (const auto& [name, peer] : peers) {
            benchmark::RegisterBenchmark(("triangle/" + std::string(workload) + "/" + name).c_str(), Triangles, peer,
                                         triangles);
        }
    }
}
