#include "CCanvas.h"
#include "DrawingTest.h"
#include "check/CTriangleOracle.h"
#include "graphics/CDepthBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();
constexpr uint32_t farthest = std::numeric_limits<uint32_t>::max();
constexpr CColor other(0x20, 0xA0, 0xFF, 0xFF);

struct Vertex {
    int32_t x, y;
    uint32_t z;
};
using Triangle = std::array<Vertex, 3>;

void Fill(CDepthBuffer& depth, CScreen& screen, const Triangle& t, CColor colour)
{
    depth.FillTriangle(screen, t[0].x, t[0].y, t[0].z, t[1].x, t[1].y, t[1].z, t[2].x, t[2].y, t[2].z, colour);
}

// The depths of a w × h buffer row by row.
std::vector<uint32_t> Depths(const CDepthBuffer& depth)
{
    return {depth.Values(), depth.Values() + static_cast<size_t>(depth.Width()) * static_cast<size_t>(depth.Height())};
}

} // namespace

// In the right triangle of legs 4 the weights at (x, y) are 16 - 4x - 4y, 4x
// and 4y, so with depths 0, 400 and 800 a pixel's depth is 100x + 200y; with
// 0, 1 and 2 it is (x + 2y) / 4 rounded down, which rounding to the nearest
// would make 1 at (2, 0), (0, 1) and (1, 1), and a depth taken at the pixel's
// corner (x + 0.5, y + 0.5) would make 1 at (1, 0) too.
TEST(DepthBuffer, FillsThePixelsWithTheDepthsWorkedOutByHand)
{
    const struct {
        uint32_t z1, z2;
        std::vector<uint32_t> rows; // the 5 × 4 buffer, farthest off the triangle
    } cases[] = {
        {400, 800, {0,   100, 200,      300,      farthest, //
                    200, 300, 400,      farthest, farthest, //
                    400, 500, farthest, farthest, farthest, 600, farthest, farthest, farthest, farthest}},
        {1, 2, {0,        0,        0, 0,        farthest, //
                0,        0,        1, farthest, farthest, 1,        1,       farthest,
                farthest, farthest, 1, farthest, farthest, farthest, farthest}},
    };
    for (const auto& c : cases) {
        CCanvas canvas(5, 4, background);
        CDepthBuffer depth(5, 4);
        Fill(depth, canvas.screen, {{{0, 0, 0}, {4, 0, c.z1}, {0, 4, c.z2}}}, ink);
        EXPECT_EQ(Depths(depth), c.rows) << "depths 0, " << c.z1 << ", " << c.z2;
        // Either winding interpolates the same, each depth going with its vertex.
        depth.Clear();
        Fill(depth, canvas.screen, {{{0, 0, 0}, {0, 4, c.z2}, {4, 0, c.z1}}}, ink);
        EXPECT_EQ(Depths(depth), c.rows) << "the other winding, depths 0, " << c.z1 << ", " << c.z2;
        EXPECT_EQ(canvas.GuardChanges(), 0);
    }
}

// Strictly nearer passes: at a depth equal to what is held the first
// triangle keeps the pixel, one unit nearer takes it, and a pixel that fails
// keeps its colour and its depth. A depth of farthest never shows over a
// cleared buffer.
TEST(DepthBuffer, OnlyAStrictlyNearerTriangleTakesAPixel)
{
    const struct {
        uint32_t first, second;
        bool secondShows;
    } cases[] = {
        {500, 500, false}, {500, 499, true}, {500, 501, false},
        {0, 0, false},     {1, 0, true},     {farthest - 1, farthest, false},
    };
    for (const auto& c : cases) {
        CCanvas canvas(8, 6, background);
        CDepthBuffer depth(8, 6);
        Fill(depth, canvas.screen, {{{0, 0, c.first}, {8, 0, c.first}, {0, 6, c.first}}}, ink);
        Fill(depth, canvas.screen, {{{-8, -6, c.second}, {24, -6, c.second}, {-8, 30, c.second}}}, other);
        // (3, 2) lies inside both triangles, (7, 5) inside the second only.
        const uint32_t nearer = c.secondShows ? c.second : c.first;
        EXPECT_EQ(canvas.screen.GetPixel(3, 2), c.secondShows ? other : ink) << c.first << " then " << c.second;
        EXPECT_EQ(depth.At(3, 2), nearer) << c.first << " then " << c.second;
        EXPECT_EQ(canvas.screen.GetPixel(7, 5), c.second == farthest ? background : other);
        EXPECT_EQ(depth.At(7, 5), c.second);
    }
}

TEST(DepthBuffer, StartsFarthestClearsToAValueAndHoldsNothingForNoSize)
{
    CDepthBuffer depth(3, 2);
    EXPECT_EQ(Depths(depth), std::vector<uint32_t>(6, farthest));
    depth.Clear(7);
    EXPECT_EQ(Depths(depth), std::vector<uint32_t>(6, 7U));
    EXPECT_EQ(depth.At(2, 1), 7U);
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {lowest, highest}})
        EXPECT_EQ(depth.At(x, y), farthest) << x << ", " << y;
    depth.Clear();
    EXPECT_EQ(Depths(depth), std::vector<uint32_t>(6, farthest));

    for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {4, lowest}}) {
        const CDepthBuffer none(w, h);
        EXPECT_EQ(none.Width(), 0);
        EXPECT_EQ(none.Height(), 0);
    }
    // Nothing to store into, on a screen with pixels or without an array.
    CCanvas canvas(4, 4, background);
    CDepthBuffer none(0, 4);
    Fill(none, canvas.screen, {{{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}}, ink);
    EXPECT_TRUE(canvas.Blank());
    CScreen unbuffered;
    Fill(depth, unbuffered, {{{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}}, ink);
    EXPECT_EQ(Depths(depth), std::vector<uint32_t>(6, farthest));
}

// A buffer smaller than the screen leaves the screen's pixels beyond it alone;
// a larger one keeps its depths beyond the screen.
TEST(DepthBuffer, DrawsOnlyWhereScreenAndBufferBothReach)
{
    CCanvas canvas(6, 5, background);
    CDepthBuffer narrow(4, 3);
    Fill(narrow, canvas.screen, {{{-10, -10, 9}, {30, -10, 9}, {-10, 30, 9}}}, ink);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.screen.GetPixel(x, y), x < 4 && y < 3 ? ink : background) << x << ", " << y;
    }
    EXPECT_EQ(Depths(narrow), std::vector<uint32_t>(12, 9U));
    EXPECT_EQ(canvas.GuardChanges(), 0);

    CCanvas small(2, 2, background);
    CDepthBuffer wide(3, 3);
    Fill(wide, small.screen, {{{-10, -10, 9}, {30, -10, 9}, {-10, 30, 9}}}, ink);
    EXPECT_EQ(Depths(wide), (std::vector<uint32_t>{9, 9, farthest, 9, 9, farthest, farthest, farthest, farthest}));
}

// The expected depths are worked out in a 128-bit type, which the compilers
// of 32-bit targets (armhf) have not: there the tests say they are skipped.
#if defined(__SIZEOF_INT128__)
namespace {

__extension__ typedef __int128 Wide; // NOLINT(modernize-use-using): the extension marks the type

Wide Cross(const Vertex& a, const Vertex& b, int64_t px, int64_t py)
{
    return Wide{int64_t{b.x} - a.x} * (py - a.y) - Wide{int64_t{b.y} - a.y} * (px - a.x);
}

// The depth at (px, y) from the barycentric coordinates' own definition:
// each vertex's weight is the area its opposite edge makes with the pixel's
// centre, the sum twice the triangle's area, the quotient rounded down.
uint32_t ExpectedDepth(const Triangle& t, int64_t px, int64_t py)
{
    const Wide whole = Cross(t[0], t[1], t[2].x, t[2].y);
    const Wide sign = whole < 0 ? -1 : 1;
    Wide numerator = 0;
    for (size_t i = 0; i < 3; ++i)
        numerator += sign * Cross(t[(i + 1) % 3], t[(i + 2) % 3], px, py) * t[i].z;
    return static_cast<uint32_t>(numerator / (sign * whole));
}

// Fills t over a buffer that starts as held, and checks every pixel and
// depth, and the guard bands, against the rule worked out alone: a pixel the
// triangle covers takes colour and its depth where that is strictly less
// than the one held. With a fresh buffer and depths all nearer than
// farthest, the pixels must also be FillTriangle()'s.
testing::AssertionResult FillsAsTheRuleSays(int32_t w, int32_t h, const Triangle& t, const std::vector<uint32_t>& held)
{
    CCanvas canvas(w, h, background);
    CDepthBuffer depth(w, h);
    std::copy(held.begin(), held.end(), depth.Values());
    Fill(depth, canvas.screen, t, ink);
    CImage expected(w, h, background.Argb());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t want = held[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w)];
            if (CTriangleOracle::Covers(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, x, y) &&
                ExpectedDepth(t, x, y) < want) {
                want = ExpectedDepth(t, x, y);
                expected.Set(x, y, ink.Argb());
            }
            if (depth.At(x, y) != want || canvas.screen.GetPixel(x, y) != CColor(expected.At(x, y))) {
                return testing::AssertionFailure()
                       << "at (" << x << ", " << y << ") depth " << depth.At(x, y) << ", expected " << want;
            }
        }
    }
    if (canvas.GuardChanges() != 0)
        return testing::AssertionFailure() << "stored outside the array";
    const bool fresh = std::all_of(held.begin(), held.end(), [](uint32_t d) { return d == farthest; });
    if (fresh && t[0].z < farthest && t[1].z < farthest && t[2].z < farthest) {
        CCanvas filled(w, h, background);
        filled.screen.FillTriangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, ink);
        if (filled.store != canvas.store)
            return testing::AssertionFailure() << "not FillTriangle()'s pixels";
    }
    return testing::AssertionSuccess();
}

// The six orders of the vertices, each depth kept with its vertex.
testing::AssertionResult EveryOrderFills(int32_t w, int32_t h, const Triangle& t, const std::vector<uint32_t>& held)
{
    const size_t orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    for (const auto& o : orders) {
        testing::AssertionResult result = FillsAsTheRuleSays(w, h, {{t[o[0]], t[o[1]], t[o[2]]}}, held);
        if (!result)
            return result << " in the order " << o[0] << o[1] << o[2];
    }
    return testing::AssertionSuccess();
}

} // namespace

// On a fresh buffer and over one already holding a slope of depths, so that
// the test passes on part of each triangle and fails on the rest: depths at
// the ends of uint32_t, vertices off the array and at the ends of int32, where
// the weights pass 2^63 and their products with the depths 2^95, and slivers
// whose depth changes by far more than a pixel's worth from one to the next;
// and depths of exact halves, whose remainders add up to exactly the sum.
TEST(DepthBuffer, TellingCasesFillAsTheRuleSays)
{
    constexpr int32_t w = 16;
    constexpr int32_t h = 12;
    std::vector<uint32_t> slope(static_cast<size_t>(w * h));
    for (size_t i = 0; i < slope.size(); ++i)
        slope[i] = static_cast<uint32_t>(i % w) * 0x11111111U;
    const Triangle cases[] = {
        {{{0, 0, 0}, {15, 0, 1000}, {0, 11, 3}}},
        {{{2, 1, 7}, {13, 4, 7}, {5, 11, 7}}},
        {{{0, 0, 0}, {16, 0, farthest}, {0, 12, farthest}}},
        {{{0, 0, farthest}, {16, 6, 0}, {0, 12, farthest}}},
        {{{0, 0, farthest - 1}, {16, 6, farthest - 1}, {0, 12, farthest - 1}}},
        {{{-40, -30, 0}, {60, 5, 0x80000000U}, {3, 70, farthest}}},
        {{{0, 5, 0}, {15, 6, farthest}, {0, 6, 12345}}},
        {{{7, 0, farthest}, {8, 11, 0}, {7, 11, 99}}},
        {{{lowest, lowest, 0}, {highest, lowest, farthest}, {lowest, highest, 0}}},
        {{{lowest, lowest, farthest}, {highest, highest, 0}, {lowest, highest, 0x12345678U}}},
        {{{highest, lowest, 1}, {highest, highest, farthest - 1}, {lowest, 0, 0x7FFFFFFFU}}},
        {{{lowest, 5, farthest}, {highest, 6, 0}, {lowest, 6, farthest}}},
        {{{3, lowest, 0}, {4, highest, farthest}, {12, highest, 1}}},
        {{{0, 0, 5}, {4, 4, 9}, {8, 8, 1}}},
        // Depth 2^31 + y / 2 exactly, over weights past 2^32: a remainder of
        // half the sum on odd rows, which one row down makes a whole unit.
        {{{-(1 << 30), -(1 << 30), 0x60000000U}, {1 << 30, 0, 0x80000000U}, {-(1 << 30), 1 << 30, 0xA0000000U}}},
        {{{0, 0, 0}, {40, 0, 0}, {0, 40, 20}}},
    };
    for (const Triangle& t : cases) {
        EXPECT_TRUE(EveryOrderFills(w, h, t, std::vector<uint32_t>(slope.size(), farthest)));
        EXPECT_TRUE(EveryOrderFills(w, h, t, slope));
    }
}

// Fixed point carries a triangle's depths only while its doubled area times
// one more than the width plus the height of the box its drawn pixels lie in
// stays within 2^32; on a 16 × 12 buffer that box is 15 + 11, and the right
// triangle of legs L has L^2, so legs of 12612 lie just inside and 12613 just
// outside. Both sides, each order and winding, fill as the rule says.
TEST(DepthBuffer, TrianglesEitherSideOfTheFixedPointLimitFillAsTheRuleSays)
{
    constexpr int32_t w = 16;
    constexpr int32_t h = 12;
    std::vector<uint32_t> slope(static_cast<size_t>(w * h));
    for (size_t i = 0; i < slope.size(); ++i)
        slope[i] = 0x9E000000U + static_cast<uint32_t>(i) * 0x10001U;
    for (const int32_t legs : {12612, 12613}) {
        for (const auto& z : {std::array<uint32_t, 3>{0x9E3779B9U, 0x12345677U, farthest - 3},
                              std::array<uint32_t, 3>{0, farthest, 1}}) {
            const Triangle t = {{{0, 0, z[0]}, {legs, 0, z[1]}, {0, legs, z[2]}}};
            EXPECT_TRUE(EveryOrderFills(w, h, t, std::vector<uint32_t>(slope.size(), farthest))) << "legs " << legs;
            EXPECT_TRUE(EveryOrderFills(w, h, t, slope)) << "legs " << legs;
        }
    }
}

// Near the array or anywhere in int32, any depths, over a buffer of random depths.
TEST(DepthBuffer, RandomTrianglesFillAsTheRuleSays)
{
    SeededRandom seeded("Depth.Random");
    std::mt19937& random = seeded.random;
    std::uniform_int_distribution<int32_t> anyInt(lowest, highest);
    for (int i = 0; i < 400; ++i) {
        const auto [w, h] = i == 0 ? std::pair{200, 150} : RandomSize(random);
        std::uniform_int_distribution<int32_t> xs(-w / 2, w * 3 / 2);
        std::uniform_int_distribution<int32_t> ys(-h / 2, h * 3 / 2);
        const bool anywhere = random() % 4 == 0;
        // Depths near one another, as a mesh's are, or anywhere in uint32_t.
        const auto base = static_cast<uint32_t>(random());
        const uint32_t spread = random() % 2 == 0 ? 1000 : farthest;
        Triangle t;
        for (Vertex& v : t) {
            v.x = anywhere ? anyInt(random) : xs(random);
            v.y = anywhere ? anyInt(random) : ys(random);
            v.z = spread == farthest ? static_cast<uint32_t>(random())
                                     : base / 2 + static_cast<uint32_t>(random()) % spread;
        }
        std::vector<uint32_t> held(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (uint32_t& d : held)
            d = random() % 8 == 0 ? farthest : base / 2 + static_cast<uint32_t>(random()) % 1000;
        ASSERT_TRUE(FillsAsTheRuleSays(w, h, t, held)) << "triangle " << i << " on " << w << "x" << h;
    }
}
#else
TEST(DepthBuffer, WantsA128BitTypeForItsExpectedDepths)
{
    GTEST_SKIP() << "this compiler has no 128-bit integer type";
}
#endif
