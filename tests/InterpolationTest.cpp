// The colour and texture fills and what they are built from, against
// CInterpolationOracle, which works every pixel out apart from them.
#include "DrawingTest.h"
#include "check/CInterpolationOracle.h"
#include "check/CTriangleOracle.h"
#include "graphics/CInterpolant.h"
#include "graphics/CPerspective.h"
#include "graphics/CScreen.h"
#include "graphics/CTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();
constexpr int32_t one = 65536;
// Not a colour any fill here stores.
constexpr CColor unset(1, 2, 3, 4);

using Corners = CInterpolationOracle::Corners;

// Triangles of every kind a blend goes wrong on: small ones whose pixels sit
// at halves, slivers, ones clipped by the array, and far ones whose weights
// and sums need more than 64 bits.
const std::vector<Corners>& Triangles()
{
    static const std::vector<Corners> triangles = {
        {{0, 8, 0}, {0, 0, 6}},
        {{1, 13, 4}, {1, 4, 10}},
        {{0, 15, 2}, {3, 4, 5}},
        // Blends on halves where 2^32 / s rounds down in double: a fixed-point
        // walk that starts at the product unlifted lands a hair below them.
        {{16, 2, 0}, {9, 2, 8}},
        {{-9, 25, 6}, {-4, 3, 20}},
        {{-1000000, 1000000, 7}, {-1000000, 3, 1000000}},
        {{lowest, highest, 5}, {lowest, 4, highest}},
        {{highest, lowest, lowest}, {lowest, highest, lowest}},
        {{-2147483478, 2147483529, 15}, {-1706974062, 1706974107, 2147483647}},
    };
    return triangles;
}

// The corners in the other winding: corner 1 and 2 swapped.
Corners Rewound(const Corners& c)
{
    return {{c.xs[0], c.xs[2], c.xs[1]}, {c.ys[0], c.ys[2], c.ys[1]}};
}

std::string Name(const Corners& c)
{
    std::string name;
    for (int i = 0; i < 3; ++i)
        name += "(" + std::to_string(c.xs[i]) + ", " + std::to_string(c.ys[i]) + ") ";
    return name;
}

// The first pixel where two pictures differ, or "" when none does.
std::string FirstDifference(const std::vector<CColor>& found, const std::vector<CColor>& expected, int32_t width)
{
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i] != expected[i]) {
            char text[160];
            std::snprintf(text, sizeof text, "(%d, %d): found 0x%08X, expected 0x%08X",
                          static_cast<int>(i % static_cast<size_t>(width)),
                          static_cast<int>(i / static_cast<size_t>(width)), static_cast<unsigned>(found[i].Argb()),
                          static_cast<unsigned>(expected[i].Argb()));
            return text;
        }
    }
    return "";
}

// A 5 × 3 texture, every texel its own colour; 5 wide, so that a wrap done
// with a mask of a power of two shows.
CImage Checks()
{
    CImage image(5, 3, 0);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x)
            image.Set(x, y, 0xFF000000U | static_cast<uint32_t>(x * 50 + 10) << 16 | static_cast<uint32_t>(y * 90));
    }
    return image;
}

} // namespace

// Halves go up, on either side of 0; down floors; and sums near 2^64 with
// values at the bound take the wide path and still come out exact.
TEST(Interpolant, RoundsAsItsRuleSays)
{
    constexpr uint64_t top = ~uint64_t{0};
    constexpr int64_t big = CInterpolant::largest;
    struct Row {
        uint64_t w0, w1, w2;
        int64_t a0, a1, a2;
        int64_t nearest, down;
    };
    const Row rows[] = {
        {1, 1, 0, 0, 1, 9, 1, 0},                                      // 1/2
        {1, 1, 0, 0, -1, 9, 0, -1},                                    // -1/2
        {1, 2, 0, 0, 1, 9, 1, 0},                                      // 2/3
        {2, 1, 0, 0, 1, 9, 0, 0},                                      // 1/3
        {1, 2, 0, 0, -1, 9, -1, -1},                                   // -2/3
        {0, 0, 5, 255, 255, 0, 0, 0},                                  // on a corner
        {3, 3, 3, 255, 255, 255, 255, 255},                            // a constant
        {top / 2, top / 2 + 1, 0, 0, 1, 0, 1, 0},                      // s = 2^64 - 1, odd: just over a half
        {top / 2 + 1, top / 2, 0, 0, 1, 0, 0, 0},                      // just under
        {top / 3, top / 3, top / 3, big, -big, big, big / 3, big / 3}, // 2^56 / 3 = ...645.33
        {1, top - 2, 0, -big, big, 0, big, big - 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w0) + " " + std::to_string(r.w1) + " " + std::to_string(r.a1));
        EXPECT_EQ(CInterpolant(r.w0, r.w1, r.w2, 0, 0, 0, r.a0, r.a1, r.a2, CInterpolant::Rounding::nearest).Value(),
                  r.nearest);
        EXPECT_EQ(CInterpolant(r.w0, r.w1, r.w2, 0, 0, 0, r.a0, r.a1, r.a2, CInterpolant::Rounding::down).Value(),
                  r.down);
    }
}

// Every pixel of every triangle, both windings, against the oracle, with
// corner colours at 0 and 255 in every channel and alpha blended too; the
// pixels are FillTriangle()'s, no more and no fewer.
TEST(Interpolation, GouraudIsTheExactNearestBlend)
{
    constexpr int32_t width = 16;
    constexpr int32_t height = 9;
    const CColor palettes[][3] = {
        {CColor(255, 0, 0, 255), CColor(0, 255, 0, 0), CColor(0, 0, 255, 128)},
        {CColor(255, 255, 255, 255), CColor(255, 255, 255, 255), CColor(255, 255, 255, 255)},
        {CColor(0, 0, 0, 0), CColor(1, 0, 0, 0), CColor(0, 1, 0, 0)},
        {CColor(17, 200, 3, 9), CColor(250, 1, 128, 77), CColor(99, 99, 254, 255)},
        {CColor(0x02010200U), CColor(0x03800302U), CColor(0xFF0302FEU)},
    };
    for (const Corners& t : Triangles()) {
        for (const Corners& c : {t, Rewound(t)}) {
            for (const auto& colours : palettes) {
                SCOPED_TRACE(Name(c) + "colours 0x" + std::to_string(colours[0].Argb()));
                std::vector<CColor> found(static_cast<size_t>(width) * height, unset);
                std::vector<CColor> expected = found;
                CScreen screen(found.data(), width, height);
                screen.FillTriangleGouraud(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], colours[0], colours[1],
                                           colours[2]);
                CInterpolationOracle::FillGouraud(expected.data(), width, height, c, colours);
                EXPECT_EQ(FirstDifference(found, expected, width), "");
            }
        }
    }
}

// Column floor(u × width) of a texture 5 wide at the edges of its texels and
// of the texture, wrapped and clamped, from the integer and the double
// coordinates alike; rows the same way, 3 high.
TEST(Texture, PicksTheTexelItsRuleSays)
{
    const CImage image = Checks();
    const CTexture wrap(image, CTexture::Edges::wrap);
    const CTexture clamp(image, CTexture::Edges::clamp);
    const auto column = [&](const CTexture&, CColor c) {
        for (int32_t x = 0; x < 5; ++x) {
            if (CColor(image.At(x, 0)) == c)
                return x;
        }
        return -1;
    };
    struct Row {
        int32_t u;
        int wrapped, clamped;
    };
    // 5 × u / one: one / 5 = 13107.2, so 13107 is column 0 and 13108 column 1.
    const Row rows[] = {
        {0, 0, 0},      {13107, 0, 0},  {13108, 1, 1}, {one - 1, 4, 4},         {one, 0, 4},     {-1, 4, 0},
        {-13107, 4, 0}, {-13108, 3, 0}, {-one, 0, 0},  {3 * one + 13108, 1, 4}, {highest, 4, 4}, {lowest, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("u " + std::to_string(r.u));
        EXPECT_EQ(column(wrap, wrap.At(r.u, 0)), r.wrapped);
        EXPECT_EQ(column(clamp, clamp.At(r.u, 0)), r.clamped);
        const double u = static_cast<double>(r.u) / one;
        EXPECT_EQ(column(wrap, wrap.At(u, 0.0)), r.wrapped);
        EXPECT_EQ(column(clamp, clamp.At(u, 0.0)), r.clamped);
    }
    // A hair below 0 is the last column wrapped, never one past it, as
    // (u - floor(u)) × width in double would give: 1 - 1e-17 rounds to 1.
    EXPECT_EQ(column(wrap, wrap.At(-1e-17, 0.0)), 4);
    EXPECT_EQ(column(wrap, wrap.At(std::nan(""), 0.0)), 0);
    EXPECT_EQ(column(clamp, clamp.At(1e300, 0.0)), 4);
    EXPECT_EQ(column(clamp, clamp.At(-1e300, 0.0)), 0);
    // Rows: v = 1/3 exactly starts row 1.
    EXPECT_EQ(wrap.At(0, one / 3 + 1).Argb(), image.At(0, 1));
    EXPECT_EQ(wrap.At(0, one / 3).Argb(), image.At(0, 0));
    EXPECT_EQ(clamp.At(0, -1).Argb(), image.At(0, 0));
    EXPECT_EQ(wrap.At(0, -1).Argb(), image.At(0, 2));
    const CImage empty;
    EXPECT_EQ(CTexture(empty, CTexture::Edges::wrap).At(0, 0).Argb(), 0U);
}

// The affine fill against the oracle on every triangle, both windings, both
// edge rules, with coordinates inside the texture, repeating it, negative,
// and beyond the bound of 2^24 that holds them.
TEST(Interpolation, TexturedIsTheExactAffineTexel)
{
    constexpr int32_t width = 16;
    constexpr int32_t height = 9;
    const CImage image = Checks();
    struct Coordinates {
        int32_t u[3], v[3];
    };
    const Coordinates table[] = {
        {{0, one, 0}, {0, 0, one}},
        {{-one, 3 * one, one / 2}, {2 * one, -one, one / 3}},
        {{0, one - 1, 1}, {one - 1, 0, 1}},
        {{highest, lowest, 0}, {lowest, highest, 7}},
    };
    for (const Corners& t : Triangles()) {
        for (const Corners& c : {t, Rewound(t)}) {
            for (const Coordinates& k : table) {
                for (const CTexture::Edges edges : {CTexture::Edges::wrap, CTexture::Edges::clamp}) {
                    SCOPED_TRACE(Name(c) + "u0 " + std::to_string(k.u[0]) +
                                 (edges == CTexture::Edges::wrap ? " wrap" : " clamp"));
                    std::vector<CColor> found(static_cast<size_t>(width) * height, unset);
                    std::vector<CColor> expected = found;
                    CScreen screen(found.data(), width, height);
                    screen.FillTriangleTextured(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], k.u[0], k.v[0],
                                                k.u[1], k.v[1], k.u[2], k.v[2], CTexture(image, edges));
                    CInterpolationOracle::FillTextured(expected.data(), width, height, c, k.u, k.v, image, edges);
                    EXPECT_EQ(FirstDifference(found, expected, width), "");
                }
            }
        }
    }
}

namespace {

// How far the exact t of the perspective blend may be from the fill's:
// 2^-45 times the largest coordinate, with the oracle's own rounding on top.
bool WithinTolerance(long double t, double largest)
{
    const long double tolerance = std::ldexp(1.0L, -44) * (largest + 1);
    return std::fabs(t - std::floor(t + 0.5L)) <= tolerance;
}

} // namespace

// Perspective texels against the oracle's long double blend, any pixel whose
// exact coordinate lies within the tolerance of a texel's edge taking either
// side; and depths that make the fill affine or refuse it.
TEST(Interpolation, PerspectiveIsTheCorrectTexelWithinItsTolerance)
{
    constexpr int32_t width = 40;
    constexpr int32_t height = 30;
    const CImage image = Checks();
    const CTexture texture(image, CTexture::Edges::wrap);
    const Corners c = {{2, 38, 5}, {1, 6, 29}};
    const int32_t u[3] = {0, 4 * one, -one / 3};
    const int32_t v[3] = {0, one, 3 * one};
    const double depths[][3] = {
        {1, 1, 1}, {1, 4, 16}, {0.25, 3, 1}, {CPerspective::nearest, 1, CPerspective::farthest}};
    for (const auto& w : depths) {
        SCOPED_TRACE("depths " + std::to_string(w[0]) + " " + std::to_string(w[1]) + " " + std::to_string(w[2]));
        std::vector<CColor> found(static_cast<size_t>(width) * height, unset);
        CScreen screen(found.data(), width, height);
        screen.FillTrianglePerspective(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], u[0], v[0], u[1], v[1],
                                       u[2], v[2], w[0], w[1], w[2], texture);
        const double su[3] = {u[0] * 5.0 / one, u[1] * 5.0 / one, u[2] * 5.0 / one};
        const double sv[3] = {v[0] * 3.0 / one, v[1] * 3.0 / one, v[2] * 3.0 / one};
        int wrong = 0;
        int filled = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const CColor got = found[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
                if (!CTriangleOracle::Covers(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], x, y)) {
                    wrong += got != unset ? 1 : 0;
                    continue;
                }
                ++filled;
                const long double s = CInterpolationOracle::Perspective(c, su, w, x, y);
                const long double t = CInterpolationOracle::Perspective(c, sv, w, x, y);
                const CColor exact(
                    image.At(static_cast<int32_t>(CInterpolationOracle::Place(s, 5, texture.EdgeRule())),
                             static_cast<int32_t>(CInterpolationOracle::Place(t, 3, texture.EdgeRule()))));
                if (got != exact && !WithinTolerance(s, 20) && !WithinTolerance(t, 9))
                    ++wrong;
            }
        }
        EXPECT_GT(filled, 300);
        EXPECT_EQ(wrong, 0);
    }
    // Equal depths are the affine blend, but for pixels on a texel's edge.
    std::vector<CColor> perspective(static_cast<size_t>(width) * height, unset);
    std::vector<CColor> affine = perspective;
    CScreen(perspective.data(), width, height)
        .FillTrianglePerspective(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], u[0], v[0], u[1], v[1], u[2],
                                 v[2], 7, 7, 7, texture);
    CScreen(affine.data(), width, height)
        .FillTriangleTextured(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], u[0], v[0], u[1], v[1], u[2], v[2],
                              texture);
    int differing = 0;
    for (size_t i = 0; i < affine.size(); ++i)
        differing += affine[i] != perspective[i] ? 1 : 0;
    EXPECT_LE(differing, 2);
    // Depths at 0, negative, NaN, infinite or past the bounds fill nothing.
    const double refused[] = {0.0, -1.0, std::nan(""), INFINITY, CPerspective::nearest / 2, CPerspective::farthest * 2};
    for (const double w : refused) {
        std::vector<CColor> none(static_cast<size_t>(width) * height, unset);
        CScreen(none.data(), width, height)
            .FillTrianglePerspective(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], u[0], v[0], u[1], v[1], u[2],
                                     v[2], 1, w, 1, texture);
        EXPECT_EQ(static_cast<size_t>(std::count(none.begin(), none.end(), unset)), static_cast<size_t>(width) * height)
            << "depth " << w;
    }
}

// One shape at growing sizes, its top corner right of its left one, so that
// a batch of rows reaches left of its first pixel: the small ones walk two
// channels a word at 24 fraction bits, the large ones, their sums times their
// extents past 2^24, at 32, and the sizes between cross from one to the
// other; every pixel against the oracle, both windings.
TEST(Interpolation, GouraudIsExactEitherSideOfItsNarrowWalksBound)
{
    constexpr int32_t width = 220;
    constexpr int32_t height = 200;
    const CColor colours[3] = {CColor(255, 0, 1, 254), CColor(0, 255, 128, 3), CColor(7, 129, 255, 0)};
    for (int32_t k = 4; k <= 24; k += 2) {
        const Corners shape = {{7 * k + 3, 0, 9 * k}, {1, 5 * k, 8 * k}};
        for (const Corners& c : {shape, Rewound(shape)}) {
            SCOPED_TRACE(Name(c));
            std::vector<CColor> found(static_cast<size_t>(width) * height, unset);
            std::vector<CColor> expected = found;
            CScreen(found.data(), width, height)
                .FillTriangleGouraud(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], colours[0], colours[1],
                                     colours[2]);
            CInterpolationOracle::FillGouraud(expected.data(), width, height, c, colours);
            EXPECT_EQ(FirstDifference(found, expected, width), "");
        }
    }
}

// Random screen-sized triangles, runs up to 96 pixels long, where the fills
// take their fixed-point walk, and ones thousands of pixels out, where its
// bounds send them to the exact interpolants, against the oracle.
TEST(Interpolation, RandomTrianglesAreExactOnBothWalks)
{
    constexpr int32_t width = 96;
    constexpr int32_t height = 64;
    // 200 texels wide, each column its own colour: not a power of 2, so that
    // a value wrapped past 2^64 picks another column.
    CImage wide(200, 3, 0);
    for (int32_t x = 0; x < 200; ++x) {
        for (int32_t y = 0; y < 3; ++y)
            wide.Set(x, y, 0xFF000000U | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y));
    }
    SeededRandom seeded("RandomTrianglesAreExactOnBothWalks");
    std::mt19937& random = seeded.random;
    for (int i = 0; i < 60; ++i) {
        // Screen-sized; s near 2^28, where runs of 96 pixels pass the walk's
        // bound; and s beyond 2^29, which it never takes.
        const int32_t reaches[3] = {130, 12000, 40000};
        const int32_t reach = reaches[i % 3];
        const auto coordinate = [&] {
            return static_cast<int32_t>(random() % static_cast<uint32_t>(2 * reach + 1)) - reach + 40;
        };
        const Corners c = {{coordinate(), coordinate(), coordinate()}, {coordinate(), coordinate(), coordinate()}};
        const auto channel = [&] { return static_cast<uint8_t>(random() % 256); };
        const CColor colours[3] = {CColor(channel(), channel(), channel(), channel()),
                                   CColor(channel(), channel(), channel(), channel()),
                                   CColor(channel(), channel(), channel(), channel())};
        // From -4 to 4 widths; or within a quarter width of +-(2^24 - 4 widths),
        // near the bound on coordinates, where times the width of 200 they
        // pass 2^31 and yet lie close enough for the fixed-point walk.
        const bool far = i % 4 == 3;
        const int32_t middle = far ? (i % 8 == 3 ? 1 : -1) * ((1 << 24) - 4 * one) : 0;
        const uint32_t spread = far ? one / 4 : 8 * one;
        const auto texture = [&] {
            return middle + static_cast<int32_t>(random() % spread) - static_cast<int32_t>(spread / 2);
        };
        const int32_t u[3] = {texture(), texture(), texture()};
        const int32_t v[3] = {texture(), texture(), texture()};
        SCOPED_TRACE(Name(c));
        std::vector<CColor> found(static_cast<size_t>(width) * height, unset);
        std::vector<CColor> expected = found;
        CScreen screen(found.data(), width, height);
        screen.FillTriangleGouraud(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], colours[0], colours[1],
                                   colours[2]);
        CInterpolationOracle::FillGouraud(expected.data(), width, height, c, colours);
        EXPECT_EQ(FirstDifference(found, expected, width), "");
        std::fill(found.begin(), found.end(), unset);
        std::fill(expected.begin(), expected.end(), unset);
        screen.FillTriangleTextured(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], u[0], v[0], u[1], v[1], u[2],
                                    v[2], CTexture(wide, CTexture::Edges::wrap));
        CInterpolationOracle::FillTextured(expected.data(), width, height, c, u, v, wide, CTexture::Edges::wrap);
        EXPECT_EQ(FirstDifference(found, expected, width), "");
    }
}
