// The depth-tested fill, CDepthBuffer::FillTriangle, beside what a user
// would pick instead: FillTriangle with no depth at all, the shaded walk it
// is built on storing one colour a pixel (ShadeTriangle, and ShadeSpans a run
// at a time), and the loop one writes alone, over each bounding box with a
// float z-buffer. The triangles are TriangleBench's: the 5,000 of a mesh and
// 200 large ones on a 640 × 480 array. Each pass of a depth peer clears its
// buffer first, as a frame does. depth/WORKLOAD/ratio times the depth fill
// and the shaded fill pass by pass in one loop and gives their ratio, so
// that both meet the same load.

#include "COwnEdges.h"
#include "LineWorkloads.h"
#include "TriangleWorkloads.h"
#include "graphics/CDepthBuffer.h"
#include "graphics/CScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int width = LineWorkloads::width;
constexpr int height = LineWorkloads::height;
constexpr size_t count = static_cast<size_t>(width) * height;

// A triangle with a depth at each corner.
struct CDepthTriangle {
    CTriangle t;
    uint32_t z0, z1, z2;
};

// The mesh's depths a smooth function of the position, so that triangles
// sharing a vertex share its depth, as a model's do; the large triangles'
// random, so that they cross one another and the test both passes and fails.
std::vector<CDepthTriangle> WithDepths(const std::vector<CTriangle>& triangles, bool random)
{
    std::mt19937 generator(11);
    std::uniform_int_distribution<uint32_t> any(0, 1U << 31);
    const auto smooth = [](int32_t x, int32_t y) { return static_cast<uint32_t>(1000000 + 37 * x + 91 * y); };
    std::vector<CDepthTriangle> out;
    for (const CTriangle& t : triangles) {
        if (random) {
            out.push_back({t, any(generator), any(generator), any(generator)});
        } else {
            out.push_back({t, smooth(t.x0, t.y0), smooth(t.x1, t.y1), smooth(t.x2, t.y2)});
        }
    }
    return out;
}

int64_t Cross(const CTriangle& t)
{
    return (int64_t{t.x1} - t.x0) * (int64_t{t.y2} - t.y0) - (int64_t{t.y1} - t.y0) * (int64_t{t.x2} - t.x0);
}

// What a learner writes with a float z-buffer: the loop over the bounding
// box of COwnEdges, the depth the weights' blend of the corners' in float.
void OwnDepthTriangle(CColor* pixels, float* zbuffer, CDepthTriangle d, CColor colour)
{
    CTriangle& t = d.t;
    if (Cross(t) == 0)
        return;
    if (Cross(t) < 0) {
        std::swap(t.x1, t.x2);
        std::swap(t.y1, t.y2);
        std::swap(d.z1, d.z2);
    }
    const float z[3] = {static_cast<float>(d.z0), static_cast<float>(d.z1), static_cast<float>(d.z2)};
    const COwnEdges e(t, width, height);
    const float inverseSum = 1.0F / static_cast<float>(Cross(t));
    int64_t rowStart[3] = {e.rowStart[0], e.rowStart[1], e.rowStart[2]};
    for (int32_t y = e.top; y <= e.bottom; ++y) {
        int64_t w[3] = {rowStart[0], rowStart[1], rowStart[2]};
        const size_t row = static_cast<size_t>(y) * width;
        for (int32_t x = e.left; x <= e.right; ++x) {
            if (e.Inside(w)) {
                const float depth = (static_cast<float>(w[0]) * z[0] + static_cast<float>(w[1]) * z[1] +
                                     static_cast<float>(w[2]) * z[2]) *
                                    inverseSum;
                const size_t at = row + static_cast<size_t>(x);
                if (depth < zbuffer[at]) {
                    zbuffer[at] = depth;
                    pixels[at] = colour;
                }
            }
            for (int i = 0; i < 3; ++i)
                w[i] += e.stepX[i];
        }
        for (int i = 0; i < 3; ++i)
            rowStart[i] += e.stepY[i];
    }
}

enum class Peer { Fill, ShadedPixels, ShadedSpans, Depth, OwnFloatZBuffer };

struct CArrays {
    CArrays() : pixels(count), zbuffer(count), depth(width, height), screen(pixels.data(), width, height) {}
    std::vector<CColor> pixels;
    std::vector<float> zbuffer;
    CDepthBuffer depth;
    CScreen screen;
};

// One pass of peer over every triangle, in colour.
void Pass(CArrays& a, Peer peer, const std::vector<CDepthTriangle>& triangles, CColor colour)
{
    CScreen& screen = a.screen;
    CColor* const pixels = a.pixels.data();
    switch (peer) {
    case Peer::Fill:
        for (const CDepthTriangle& d : triangles)
            screen.FillTriangle(d.t.x0, d.t.y0, d.t.x1, d.t.y1, d.t.x2, d.t.y2, colour);
        break;
    case Peer::ShadedPixels:
        for (const CDepthTriangle& d : triangles) {
            screen.ShadeTriangle(
                d.t.x0, d.t.y0, d.t.x1, d.t.y1, d.t.x2, d.t.y2,
                [&](int32_t x, int32_t y, uint64_t, uint64_t, uint64_t) { pixels[screen.Index(x, y)] = colour; });
        }
        break;
    case Peer::ShadedSpans:
        for (const CDepthTriangle& d : triangles) {
            screen.ShadeSpans(
                d.t.x0, d.t.y0, d.t.x1, d.t.y1, d.t.x2, d.t.y2,
                [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t, uint64_t, uint64_t, int64_t, int64_t, int64_t) {
                    std::fill(pixels + screen.Index(xBegin, y), pixels + screen.Index(xEnd, y), colour);
                });
        }
        break;
    case Peer::Depth:
        a.depth.Clear();
        for (const CDepthTriangle& d : triangles)
            a.depth.FillTriangle(screen, d.t.x0, d.t.y0, d.z0, d.t.x1, d.t.y1, d.z1, d.t.x2, d.t.y2, d.z2, colour);
        break;
    case Peer::OwnFloatZBuffer:
        std::fill(a.zbuffer.begin(), a.zbuffer.end(), std::numeric_limits<float>::infinity());
        for (const CDepthTriangle& d : triangles)
            OwnDepthTriangle(pixels, a.zbuffer.data(), d, colour);
        break;
    }
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
}

void Triangles(benchmark::State& state, Peer peer, const std::vector<CDepthTriangle>& triangles)
{
    CArrays a;
    uint32_t argb = 0xFF000000U;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        Pass(a, peer, triangles, CColor(++argb));
    state.counters["ns_per_triangle"] =
        benchmark::Counter(static_cast<double>(triangles.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The depth fill's time over the shaded fill's and FillTriangle's, each pass
// of the three timed in turn within one iteration.
void Ratio(benchmark::State& state, const std::vector<CDepthTriangle>& triangles)
{
    CArrays a;
    uint32_t argb = 0xFF000000U;
    double seconds[3] = {0, 0, 0};
    const Peer peers[3] = {Peer::Depth, Peer::ShadedPixels, Peer::Fill};
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Pass(a, peers[i], triangles, CColor(++argb));
            seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["depth_over_shaded"] = seconds[0] / seconds[1];
    state.counters["depth_over_fill"] = seconds[0] / seconds[2];
}

void Register()
{
    const std::pair<const char*, std::vector<CDepthTriangle>> workloads[] = {
        {"mesh", WithDepths(TriangleWorkloads::Mesh(5), false)},
        {"large", WithDepths(TriangleWorkloads::Large(200, 6), true)},
    };
    const std::pair<const char*, Peer> peers[] = {
        {"fill", Peer::Fill},
        {"shaded", Peer::ShadedPixels},
        {"shaded_spans", Peer::ShadedSpans},
        {"depth", Peer::Depth},
        {"own_float_zbuffer", Peer::OwnFloatZBuffer},
    };
    for (const auto& [workload, triangles] : workloads) {
        const std::string prefix = std::string("depth/") + workload + "/";
        for (const auto& [name, peer] : peers)
            benchmark::RegisterBenchmark((prefix + name).c_str(), Triangles, peer, triangles);
        benchmark::RegisterBenchmark((prefix + "ratio").c_str(), Ratio, triangles);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
