/*
 * Triangle fills with a depth test, many with one planted fault, and clears of the depth buffer,
 * for checkers to run. The fills made by the macro share one loop, Fill, which asks DepthOf for a
 * pixel's depth, tests it against the stored one and then writes colour and depth. A Fault value
 * picks the single step that goes wrong, while coverage still comes from CTriangleOracle.
 * WholeBoxDepthFill, FarStoreDepthFill and ThrowingDepthFill instead do something of their own
 * first and then hand the triangle to OracleDepthFill.
 */
#include "PlantedDepthFills.h"

#include "PlantedLines.h"

#include "check/CDepthOracle.h"
#include "check/CTriangleOracle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// Fill acts on reversed, equalPasses, depthNotStored and storedOnFailure; DepthOf acts on the
// values from corner on. Each leaves the other's values to the right path, so a fill has one fault
// at a time.
enum class Fault {
    none,
    reversed,
    equalPasses,
    depthNotStored,
    storedOnFailure,
    corner,
    nearest,
    wrongWeights,
    floats,
    wrapping,
};

using Vertex = CDepthOracle::Vertex;

// The edge function of a to b at p in int64_t, wrapping as int64_t does on
// every machine a learner runs (worked out unsigned, so that the sanitizers
// see the wrap as what it is meant to be).
int64_t Edge(const Vertex& a, const Vertex& b, int64_t px, int64_t py)
{
    const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
    return static_cast<int64_t>(u(int64_t{b.x} - a.x) * u(py - a.y) - u(int64_t{b.y} - a.y) * u(px - a.x));
}

uint32_t DepthOf(const Vertex (&v)[3], Fault fault, int32_t x, int32_t y)
{
    // DepthAt takes doubled coordinates, which keeps half pixels whole: pixel (3, 2) is asked for
    // at (7, 5), which is (3.5, 2.5).
    if (fault == Fault::corner)
        return CDepthOracle::DepthAt(v[0], v[1], v[2], 2 * int64_t{x} + 1, 2 * int64_t{y} + 1, false);
    if (fault == Fault::nearest)
        return CDepthOracle::DepthAt(v[0], v[1], v[2], 2 * int64_t{x}, 2 * int64_t{y}, true);
    // Each corner keeps its place but takes the next one's depth. With depths 10, 20 and 30, the
    // pixel on the first corner gets 20; three equal depths would hide the fault.
    if (fault == Fault::wrongWeights) {
        const Vertex shifted[3] = {{v[0].x, v[0].y, v[1].z}, {v[1].x, v[1].y, v[2].z}, {v[2].x, v[2].y, v[0].z}};
        return CDepthOracle::Depth(shifted[0], shifted[1], shifted[2], x, y);
    }
    if (fault == Fault::floats || fault == Fault::wrapping) {
        int64_t w[3];
        // Each weight is the edge function of the side opposite its corner. For (0, 0), (4, 0),
        // (0, 4) at (1, 1) the weights are 8, 4 and 4, and their sum 16 is twice the area.
        for (int i = 0; i < 3; ++i)
            w[i] = Edge(v[(i + 1) % 3], v[(i + 2) % 3], x, y);
        const auto sum = static_cast<int64_t>(static_cast<uint64_t>(w[0]) + static_cast<uint64_t>(w[1]) +
                                              static_cast<uint64_t>(w[2]));
        if (fault == Fault::floats) {
            const auto f = [](int64_t n) { return static_cast<float>(n); };
            const float d = (f(w[0]) * static_cast<float>(v[0].z) + f(w[1]) * static_cast<float>(v[1].z) +
                             f(w[2]) * static_cast<float>(v[2].z)) /
                            f(sum);
            // The largest depth becomes 2^32 as a float, which does not fit uint32_t; the limit is
            // taken in double, which holds UINT32_MAX exactly.
            return static_cast<uint32_t>(std::min<double>(d, UINT32_MAX));
        }
        uint64_t n = 0;
        for (int i = 0; i < 3; ++i)
            n += static_cast<uint64_t>(w[i]) * v[i].z;
        // The wrapped sum can be 0 even for a triangle with an area, hence the test before
        // dividing. The division is signed because the other winding makes weights and sum
        // negative, and the signs cancel.
        return sum == 0 ? 0 : static_cast<uint32_t>(static_cast<int64_t>(n) / sum);
    }
    return CDepthOracle::Depth(v[0], v[1], v[2], x, y);
}

void Fill(CScreen& screen, CDepthBuffer& depth, const Vertex (&v)[3], Fault fault, CColor colour)
{
    // The box is cut to the screen, so a triangle wholly to one side leaves an empty range and no
    // pixel is visited.
    const int32_t left = std::max({0, std::min({v[0].x, v[1].x, v[2].x})});
    const int32_t right = std::min({screen.Width() - 1, std::max({v[0].x, v[1].x, v[2].x})});
    const int32_t top = std::max({0, std::min({v[0].y, v[1].y, v[2].y})});
    const int32_t bottom = std::min({screen.Height() - 1, std::max({v[0].y, v[1].y, v[2].y})});
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            if (!CTriangleOracle::Covers(v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, x, y))
                continue;
            // The loops are bounded by the screen but the index uses the buffer's width, so the
            // two must agree in size.
            uint32_t& held = depth.Values()[x + y * depth.Width()];
            const uint32_t d = DepthOf(v, fault, x, y);
            // The right test is strict, so of two equal depths the first drawn stays: with 100
            // held, a new 100 passes only under equalPasses.
            const bool passes =
                fault == Fault::reversed ? d > held : (fault == Fault::equalPasses ? d <= held : d < held);
            if (passes)
                screen.SetPixel(x, y, colour);
            // With 50 held, a depth of 80 fails and paints nothing, yet storedOnFailure leaves 80
            // behind, and a later 60 then passes.
            if ((passes && fault != Fault::depthNotStored) || fault == Fault::storedOnFailure)
                held = d;
        }
    }
}

} // namespace

#define CURVANEL_PLANTED(name, fault)                                                                                  \
    void name(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1,       \
              uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)                                         \
    {                                                                                                                  \
        const Vertex v[3] = {{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}};                                                \
        Fill(screen, depth, v, fault, colour);                                                                         \
    }

CURVANEL_PLANTED(ReversedTestFill, Fault::reversed)
CURVANEL_PLANTED(EqualPassesFill, Fault::equalPasses)
CURVANEL_PLANTED(DepthNotStoredFill, Fault::depthNotStored)
CURVANEL_PLANTED(StoredOnFailureFill, Fault::storedOnFailure)
CURVANEL_PLANTED(CornerDepthFill, Fault::corner)
CURVANEL_PLANTED(NearestDepthFill, Fault::nearest)
CURVANEL_PLANTED(WrongWeightsFill, Fault::wrongWeights)
CURVANEL_PLANTED(FloatDepthFill, Fault::floats)
CURVANEL_PLANTED(Int64DepthFill, Fault::wrapping)

#undef CURVANEL_PLANTED

void WholeBoxDepthFill(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1,
                       int32_t y1, uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    // The walk alone over the box, the depth worked out on the array only,
    // so that its cost is a few cycles a pixel, as PlantedFills' own is.
    const long long left = std::min({x0, x1, x2});
    const long long right = std::max({x0, x1, x2});
    const long long top = std::min({y0, y1, y2});
    const long long bottom = std::max({y0, y1, y2});
    // Volatile, so that no compiler counts the box in one step.
    volatile long long visited = 0;
    // A box may reach INT32_MAX, where an int32_t counter could not step past the end; long long
    // can.
    for (long long y = top; y <= bottom; ++y) {
        for (long long x = left; x <= right; ++x)
            visited = visited + 1;
    }
    OracleDepthFill(screen, depth, x0, y0, z0, x1, y1, z1, x2, y2, z2, colour);
}

void FarStoreDepthFill(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1,
                       int32_t y1, uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    // Only the first corner's row decides, and the store comes before the right fill, which is not
    // reached if the store crashes.
    if (y0 < -(1 << 30) || y0 > (1 << 30))
        StoreUnchecked(screen, x0, y0, colour);
    OracleDepthFill(screen, depth, x0, y0, z0, x1, y1, z1, x2, y2, z2, colour);
}

void ThrowingDepthFill(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1,
                       int32_t y1, uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    // Corners are tested before anything is drawn, so a throw leaves pixels and depths as they
    // were, even for a triangle partly on the array.
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y1}, {x2, y2}}) {
        if (!screen.Contains(x, y))
            throw std::out_of_range("a vertex off the array");
    }
    OracleDepthFill(screen, depth, x0, y0, z0, x1, y1, z1, x2, y2, z2, colour);
}

void OracleDepthFill(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1,
                     uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    CDepthOracle::Fill(screen.Pixels(), depth.Values(), screen.Width(), screen.Height(), {x0, y0, z0}, {x1, y1, z1},
                       {x2, y2, z2}, colour);
}

void FrameworkDepthFill(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1,
                        int32_t y1, uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    depth.FillTriangle(screen, x0, y0, z0, x1, y1, z1, x2, y2, z2, colour);
}

void NoClear(CDepthBuffer&, uint32_t) {}

// Only the first width values are set: in an 8 x 6 buffer 8 of 48, and the rows below keep their
// old depths.
void FirstRowClear(CDepthBuffer& depth, uint32_t value)
{
    std::fill(depth.Values(), depth.Values() + depth.Width(), value);
}

void EveryDepthClear(CDepthBuffer& depth, uint32_t value)
{
    for (int32_t i = 0; i < depth.Width() * depth.Height(); ++i)
        depth.Values()[i] = value;
}
