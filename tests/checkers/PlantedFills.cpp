#include "PlantedFills.h"

#include "PlantedLines.h"

#include "check/CTriangleOracle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

enum class Fault { everyEdge, noEdge, clockwiseOnly, floats, doubles, wrapping, none };

// 64-bit fields, so that differences of int32_t corners cannot overflow. With everything within
// 2^30, a difference reaches 2^31 and a product 2^62.
struct Vertex {
    long long x, y;
};

// The edge function of a to b at p: positive when p lies clockwise of the direction from a to b.
long long Edge(Vertex a, Vertex b, long long px, long long py)
{
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

float EdgeInFloat(Vertex a, Vertex b, long long px, long long py)
{
    // Rounds each coordinate before subtracting. A float holds 24 significant bits, so 16777217
    // becomes 16777216 and neighbouring pixels can get the same edge value.
    const auto f = [](long long v) { return static_cast<float>(v); };
    return (f(b.x) - f(a.x)) * (f(py) - f(a.y)) - (f(b.y) - f(a.y)) * (f(px) - f(a.x));
}

// As a learner writes it: the differences exact, each converted to double, so
// that only the products and their difference round.
double EdgeInDouble(Vertex a, Vertex b, long long px, long long py)
{
    const auto d = [](long long v) { return static_cast<double>(v); };
    return d(b.x - a.x) * d(py - a.y) - d(b.y - a.y) * d(px - a.x);
}

// In int64_t, whose overflow wraps on every machine a learner runs (though
// the language leaves it undefined): worked out unsigned, so that the
// sanitizers see the wrap as what it is meant to be.
long long EdgeWrapping(Vertex a, Vertex b, long long px, long long py)
{
    const auto u = [](long long v) { return static_cast<uint64_t>(v); };
    return static_cast<long long>(u(b.x - a.x) * u(py - a.y) - u(b.y - a.y) * u(px - a.x));
}

template <typename Number>
int SignOf(Number e)
{
    return e > 0 ? 1 : (e < 0 ? -1 : 0);
}

bool Covered(const Vertex (&v)[3], Fault fault, long long px, long long py)
{
    const auto edge = [fault](Vertex a, Vertex b, long long x, long long y) {
        if (fault == Fault::floats)
            return SignOf(EdgeInFloat(a, b, x, y));
        if (fault == Fault::doubles)
            return SignOf(EdgeInDouble(a, b, x, y));
        if (fault == Fault::wrapping)
            return SignOf(EdgeWrapping(a, b, x, y));
        return SignOf(Edge(a, b, x, y));
    };
    const int turn = edge(v[0], v[1], v[2].x, v[2].y);
    if (turn == 0)
        return false;
    for (int i = 0; i < 3; ++i) {
        const Vertex a = v[i];
        const Vertex b = v[(i + 1) % 3];
        const int side = turn * edge(a, b, px, py);
        if (side > 0 || (side == 0 && fault == Fault::everyEdge))
            continue;
        if (side < 0 || fault == Fault::noEdge)
            return false;
        // On the edge: top (horizontal, the triangle below) or left (the triangle to its right).
        const int orientation = fault == Fault::clockwiseOnly ? 1 : turn;
        const long long ex = b.x - a.x;
        const long long ey = b.y - a.y;
        const bool topOrLeft = ey == 0 ? orientation * ex > 0 : orientation * ey < 0;
        if (!topOrLeft)
            return false;
    }
    return true;
}

template <typename Store>
void HalfSpaceFill(const Vertex (&v)[3], long long left, long long top, long long right, long long bottom, Fault fault,
                   Store store)
{
    // All four bounds are inclusive. A box wholly outside them gives a start beyond its end, so
    // the loops do not run.
    const long long x0 = std::max(left, std::min({v[0].x, v[1].x, v[2].x}));
    const long long x1 = std::min(right, std::max({v[0].x, v[1].x, v[2].x}));
    const long long y0 = std::max(top, std::min({v[0].y, v[1].y, v[2].y}));
    const long long y1 = std::min(bottom, std::max({v[0].y, v[1].y, v[2].y}));
    for (long long y = y0; y <= y1; ++y) {
        for (long long x = x0; x <= x1; ++x) {
            if (Covered(v, fault, x, y))
                store(x, y);
        }
    }
}

void ClippedFill(CScreen& screen, const Vertex (&v)[3], CColor colour, Fault fault)
{
    HalfSpaceFill(v, 0, 0, screen.Width() - 1, screen.Height() - 1, fault,
                  [&](long long x, long long y) { screen.SetPixel(static_cast<int>(x), static_cast<int>(y), colour); });
}

} // namespace

void EveryEdgeFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   CColor colour)
{
    ClippedFill(screen, {{x0, y0}, {x1, y1}, {x2, y2}}, colour, Fault::everyEdge);
}

void NoEdgeFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    ClippedFill(screen, {{x0, y0}, {x1, y1}, {x2, y2}}, colour, Fault::noEdge);
}

void ClockwiseOnlyFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       CColor colour)
{
    ClippedFill(screen, {{x0, y0}, {x1, y1}, {x2, y2}}, colour, Fault::clockwiseOnly);
}

void ClampedFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    const auto inX = [&screen](int32_t x) { return std::clamp(x, 0, screen.Width() - 1); };
    const auto inY = [&screen](int32_t y) { return std::clamp(y, 0, screen.Height() - 1); };
    ClippedFill(screen, {{inX(x0), inY(y0)}, {inX(x1), inY(y1)}, {inX(x2), inY(y2)}}, colour, Fault::none);
}

void FloatFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    ClippedFill(screen, {{x0, y0}, {x1, y1}, {x2, y2}}, colour, Fault::floats);
}

void DoubleFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    ClippedFill(screen, {{x0, y0}, {x1, y1}, {x2, y2}}, colour, Fault::doubles);
}

void Int64Fill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    ClippedFill(screen, {{x0, y0}, {x1, y1}, {x2, y2}}, colour, Fault::wrapping);
}

void UnclippedFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   CColor colour)
{
    const long long far = 1LL << 40;
    HalfSpaceFill({{x0, y0}, {x1, y1}, {x2, y2}}, -far, -far, far, far, Fault::none,
                  [&](long long x, long long y) { screen.Pixels()[x + y * screen.Width()] = colour; });
}

void WholeBoxFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour)
{
    // Steps through every pixel of the bounding box, as a fill that never
    // clips does, but tests the triangle only on the array: the cost is that
    // of the walk alone, a few cycles a pixel, so that a box of 16 million
    // pixels finishes well within the checker's time limit even under the
    // sanitizers and load, and one of 16 million million never does.
    const Vertex v[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    const long long left = std::min({v[0].x, v[1].x, v[2].x});
    const long long right = std::max({v[0].x, v[1].x, v[2].x});
    const long long top = std::min({v[0].y, v[1].y, v[2].y});
    const long long bottom = std::max({v[0].y, v[1].y, v[2].y});
    for (long long y = top; y <= bottom; ++y) {
        for (long long x = left; x <= right; ++x) {
            if (x >= 0 && x < screen.Width() && y >= 0 && y < screen.Height() && Covered(v, Fault::none, x, y))
                screen.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
        }
    }
}

void ThrowingFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour)
{
    // Checked before the fill, so a throw comes with no pixel drawn.
    if (!screen.Contains(x0, y0) || !screen.Contains(x1, y1) || !screen.Contains(x2, y2))
        throw std::out_of_range("a vertex is off the array");
    OracleFill(screen, x0, y0, x1, y1, x2, y2, colour);
}

void ExitingFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    if (!screen.Contains(x0, y0) || !screen.Contains(x1, y1) || !screen.Contains(x2, y2))
        std::exit(3);
    OracleFill(screen, x0, y0, x1, y1, x2, y2, colour);
}

void FarStoreFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour)
{
    // Only the first corner's row is tested, and exactly 2^30 does not count. If the stray store
    // returns, the proper fill still follows.
    if (y0 < -(1 << 30) || y0 > (1 << 30))
        StoreUnchecked(screen, x0, y0, colour);
    OracleFill(screen, x0, y0, x1, y1, x2, y2, colour);
}

void OracleFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    CTriangleOracle::Fill(screen.Pixels(), screen.Width(), screen.Height(), x0, y0, x1, y1, x2, y2, colour);
}

void ScreenFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    screen.FillTriangle(x0, y0, x1, y1, x2, y2, colour);
}
