#include "CCanvas.h"
#include "DrawingTest.h"
#include "ImageMatch.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// The expected weights are worked out in a 128-bit type, which the compilers
// of 32-bit targets (armhf) have not: there the tests say they are skipped,
// and every 64-bit target runs them.
#if defined(__SIZEOF_INT128__)
namespace {

constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();

using Point = CTriangleOracle::Point;

struct Triangle {
    Point v[3];
};

std::string Name(const Triangle& t)
{
    std::string name = "shaded";
    for (const Point& p : t.v)
        name += "_" + std::to_string(p.first) + "_" + std::to_string(p.second);
    return name;
}

// The six orders of the vertices: three rotations, each both ways round, so
// both windings and every vertex in every place.
Triangle Ordered(const Triangle& t, int order)
{
    const int r = order % 3;
    if (order < 3)
        return {{t.v[r], t.v[(r + 1) % 3], t.v[(r + 2) % 3]}};
    return {{t.v[r], t.v[(r + 2) % 3], t.v[(r + 1) % 3]}};
}

// The weights worked out apart from the screen's code, in 128 bits, where
// every edge function of int32 points fits.
__extension__ typedef __int128 Wide; // NOLINT(modernize-use-using): the extension marks the type

Wide Cross(Point a, Point b, int64_t px, int64_t py)
{
    return Wide{int64_t{b.first} - a.first} * (py - a.second) - Wide{int64_t{b.second} - a.second} * (px - a.first);
}

std::string Text(Wide v)
{
    const bool negative = v < 0;
    std::string digits;
    do {
        const auto digit = static_cast<int>(v % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (negative ? -digit : digit)));
        v /= 10;
    } while (v != 0);
    return negative ? "-" + digits : digits;
}

struct Expected {
    Wide twiceArea; // positive
    int orientation;
    const Triangle* t;

    explicit Expected(const Triangle& triangle) : t(&triangle)
    {
        const Wide cross = Cross(t->v[0], t->v[1], t->v[2].first, t->v[2].second);
        orientation = cross > 0 ? 1 : -1;
        twiceArea = cross * orientation;
    }
    // Weight i at (x, y): the function of the edge opposite vertex i.
    Wide Weight(int i, int64_t x, int64_t y) const
    {
        return orientation * Cross(t->v[(i + 1) % 3], t->v[(i + 2) % 3], x, y);
    }
};

// Checks each call's weights and order as it comes and inks its pixels, so
// that the canvas can be compared with the fill's afterwards.
struct Recorder {
    CScreen& screen;
    Expected expected;
    std::string fault;
    int64_t lastX = -1;
    int64_t lastY = -1;

    void Pixel(int32_t x, int32_t y, const uint64_t* w)
    {
        if (!fault.empty())
            return;
        std::ostringstream out;
        if (y < lastY || (y == lastY && x <= lastX) || !screen.Contains(x, y)) {
            out << "pixel (" << x << ", " << y << ") after (" << lastX << ", " << lastY << ")";
        } else {
            Wide sum = 0;
            for (int i = 0; i < 3; ++i) {
                const Wide want = expected.Weight(i, x, y);
                sum += Wide{w[i]};
                if (want < 0 || Wide{w[i]} != want)
                    out << "w" << i << " at (" << x << ", " << y << ") is " << w[i] << ", not " << Text(want) << "; ";
            }
            if (out.tellp() == 0 && sum != expected.twiceArea)
                out << "weights at (" << x << ", " << y << ") do not sum to twice the area";
        }
        fault = out.str();
        lastX = x;
        lastY = y;
        screen.SetPixel(x, y, ink);
    }
};

// Shades t on canvas, pixel by pixel or span by span, and compares the pixels
// handed over, guard bands included, with FillTriangle()'s on filled and the
// oracle's on oracle; all three canvases are left blank again.
testing::AssertionResult ShadesTheFilledPixels(CCanvas& canvas, CCanvas& filled, CCanvas& oracle, const Triangle& t,
                                               bool spans)
{
    const Point* v = t.v;
    Recorder recorder{canvas.screen, Expected(t), {}};
    if (spans) {
        canvas.screen.ShadeSpans(v[0].first, v[0].second, v[1].first, v[1].second, v[2].first, v[2].second,
                                 [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2,
                                     int64_t dw0, int64_t dw1, int64_t dw2) {
                                     if (xBegin >= xEnd && recorder.fault.empty())
                                         recorder.fault = "an empty span on row " + std::to_string(y);
                                     for (int64_t x = xBegin; x < xEnd; ++x) {
                                         const auto k = static_cast<uint64_t>(x - xBegin);
                                         const uint64_t w[3] = {w0 + k * static_cast<uint64_t>(dw0),
                                                                w1 + k * static_cast<uint64_t>(dw1),
                                                                w2 + k * static_cast<uint64_t>(dw2)};
                                         recorder.Pixel(static_cast<int32_t>(x), y, w);
                                     }
                                 });
    } else {
        canvas.screen.ShadeTriangle(v[0].first, v[0].second, v[1].first, v[1].second, v[2].first, v[2].second,
                                    [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
                                        const uint64_t w[3] = {w0, w1, w2};
                                        recorder.Pixel(x, y, w);
                                    });
    }
    filled.screen.FillTriangle(v[0].first, v[0].second, v[1].first, v[1].second, v[2].first, v[2].second, ink);
    CTriangleOracle::Fill(oracle.screen.Pixels(), oracle.screen.Width(), oracle.screen.Height(), v[0].first,
                          v[0].second, v[1].first, v[1].second, v[2].first, v[2].second, ink);
    const std::string name = Name(t) + (spans ? "_spans" : "_pixels");
    testing::AssertionResult result = testing::AssertionSuccess();
    if (!recorder.fault.empty()) {
        result = testing::AssertionFailure() << name << ": " << recorder.fault;
    } else if (canvas.store != filled.store) {
        result = SameImage(canvas.Image(), filled.Image(), name + "_against_fill");
    } else if (canvas.store != oracle.store) {
        result = SameImage(canvas.Image(), oracle.Image(), name + "_against_oracle");
    }
    for (CCanvas* c : {&canvas, &filled, &oracle})
        c->store = c->blank;
    return result;
}

struct Canvases {
    Canvases(int w, int h) : canvas(w, h, background), filled(w, h, background), oracle(w, h, background) {}

    // Both forms, every order of the vertices.
    testing::AssertionResult Shade(const Triangle& t)
    {
        for (int order = 0; order < 6; ++order) {
            for (bool spans : {false, true}) {
                testing::AssertionResult result =
                    ShadesTheFilledPixels(canvas, filled, oracle, Ordered(t, order), spans);
                if (!result)
                    return result;
            }
        }
        return testing::AssertionSuccess();
    }

    CCanvas canvas;
    CCanvas filled;
    CCanvas oracle;
};

// One call of the per-pixel form.
struct Call {
    int32_t x, y;
    uint64_t w0, w1, w2;
    bool operator==(const Call& o) const { return std::tie(x, y, w0, w1, w2) == std::tie(o.x, o.y, o.w0, o.w1, o.w2); }
    friend std::ostream& operator<<(std::ostream& out, const Call& c)
    {
        return out << "(" << c.x << ", " << c.y << ": " << c.w0 << " " << c.w1 << " " << c.w2 << ")";
    }
};

} // namespace

// Worked out by hand: in the right triangle of legs 4 the weights at (x, y)
// are 16 - 4x - 4y, 4x and 4y, which put (1, 1) a half of the way to vertex
// 0 and a quarter to each of the others. Reversing the winding keeps every
// weight with its vertex.
TEST(ShadeTriangle, HandsOverThePixelsAndWeightsWorkedOutByHand)
{
    const std::vector<Call> byHand = {{0, 0, 16, 0, 0}, {1, 0, 12, 4, 0}, {2, 0, 8, 8, 0}, {3, 0, 4, 12, 0},
                                      {0, 1, 12, 0, 4}, {1, 1, 8, 4, 4},  {2, 1, 4, 8, 4}, {0, 2, 8, 0, 8},
                                      {1, 2, 4, 4, 8},  {0, 3, 4, 0, 12}};
    CCanvas canvas(6, 5, background);
    std::vector<Call> calls;
    canvas.screen.ShadeTriangle(0, 0, 4, 0, 0, 4, [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
        calls.push_back({x, y, w0, w1, w2});
    });
    EXPECT_EQ(calls, byHand);
    calls.clear();
    canvas.screen.ShadeTriangle(0, 0, 0, 4, 4, 0, [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
        calls.push_back({x, y, w0, w2, w1});
    });
    EXPECT_EQ(calls, byHand);

    struct Span {
        int32_t y, xBegin, xEnd;
        uint64_t w0, w1, w2;
        int64_t dw0, dw1, dw2;
    };
    std::vector<Span> spans;
    canvas.screen.ShadeSpans(0, 0, 4, 0, 0, 4,
                             [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2,
                                 int64_t dw0, int64_t dw1, int64_t dw2) {
                                 spans.push_back({y, xBegin, xEnd, w0, w1, w2, dw0, dw1, dw2});
                             });
    ASSERT_EQ(spans.size(), 4U);
    for (int32_t y = 0; y < 4; ++y) {
        const Span& s = spans[static_cast<size_t>(y)];
        EXPECT_EQ(std::tie(s.y, s.xBegin, s.xEnd), std::make_tuple(y, 0, 4 - y));
        EXPECT_EQ(std::tie(s.w0, s.w1, s.w2), std::make_tuple(uint64_t(16 - 4 * y), uint64_t{0}, uint64_t(4 * y)));
        EXPECT_EQ(std::tie(s.dw0, s.dw1, s.dw2), std::make_tuple(int64_t{-4}, int64_t{4}, int64_t{0}));
    }
    EXPECT_TRUE(canvas.Blank());
}

// Each case in every order of its vertices, on a 16 × 12 array between guard
// bands: the fill rule's ties, clipping at every border, no area, and the
// ends of int32, where twice the area passes 2^63.
TEST(ShadeTriangle, TellingCasesShadeTheFilledPixelsWithExactWeights)
{
    const Triangle cases[] = {
        {{{0, 0}, {8, 4}, {0, 8}}},
        {{{2, 2}, {12, 2}, {7, 9}}},
        {{{7, 1}, {12, 9}, {2, 9}}},
        {{{0, 0}, {15, 1}, {0, 1}}},
        {{{0, 0}, {15, 11}, {1, 1}}},
        {{{0, 0}, {16, 0}, {0, 12}}},
        {{{16, 12}, {16, 0}, {0, 12}}},
        {{{-1, -1}, {40, -1}, {-1, 30}}},
        {{{16, 0}, {20, 6}, {16, 12}}},
        {{{0, 12}, {8, 20}, {16, 12}}},
        {{{-100, 5}, {30, -40}, {11, 90}}},
        {{{0, 0}, {4, 4}, {8, 8}}},
        {{{3, 3}, {3, 3}, {3, 3}}},
        {{{0, 5}, {10, 5}, {15, 5}}},
        {{{lowest, lowest}, {0, 0}, {highest, highest}}},
        {{{lowest, lowest}, {highest, lowest}, {lowest, highest}}},
        {{{lowest, lowest}, {highest, highest}, {lowest, highest}}},
        {{{highest, lowest}, {highest, highest}, {lowest, 0}}},
        {{{lowest, 5}, {highest, 6}, {lowest, 6}}},
        {{{lowest, -3}, {highest, 14}, {highest, 15}}},
        {{{3, lowest}, {4, highest}, {12, highest}}},
        {{{7, 6}, {lowest, highest}, {highest, highest - 1}}},
        {{{lowest, lowest}, {highest, highest - 2}, {lowest, highest}}},
        {{{lowest, lowest + 1}, {highest, highest - 1}, {highest, lowest}}},
    };
    Canvases canvases(16, 12);
    for (const Triangle& t : cases)
        EXPECT_TRUE(canvases.Shade(t));
}

// Near the array or anywhere in int32, on arrays from one pixel up to 40 ×
// 30, and on a larger one where the fill takes its fixed-point walk.
TEST(ShadeTriangle, RandomTrianglesShadeTheFilledPixelsWithExactWeights)
{
    SeededRandom seeded("Shade.Random");
    std::mt19937& random = seeded.random;
    std::uniform_int_distribution<int32_t> anyInt(lowest, highest);
    std::unique_ptr<Canvases> canvases;
    int w = 0;
    int h = 0;
    for (int i = 0; i < 2000; ++i) {
        if (i % 100 == 0) {
            std::tie(w, h) = i == 0 ? std::pair{200, 150} : RandomSize(random);
            canvases = std::make_unique<Canvases>(w, h);
        }
        std::uniform_int_distribution<int32_t> xs(-w / 2, w * 3 / 2);
        std::uniform_int_distribution<int32_t> ys(-h / 2, h * 3 / 2);
        const bool anywhere = random() % 4 == 0;
        Triangle t;
        for (Point& p : t.v)
            p = anywhere ? Point{anyInt(random), anyInt(random)} : Point{xs(random), ys(random)};
        ASSERT_TRUE(canvases->Shade(t)) << "triangle " << i << " on " << w << "x" << h;
    }
}

TEST(ShadeTriangle, WithoutAnArrayCallsNothing)
{
    CScreen screen;
    int calls = 0;
    screen.ShadeTriangle(0, 0, 16, 0, 0, 12, [&](int32_t, int32_t, uint64_t, uint64_t, uint64_t) { ++calls; });
    CColor word = background;
    CScreen empty(&word, 0, 12);
    empty.ShadeTriangle(lowest, lowest, highest, lowest, lowest, highest,
                        [&](int32_t, int32_t, uint64_t, uint64_t, uint64_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}
#else
TEST(ShadeTriangle, WantsA128BitTypeForItsExpectedWeights)
{
    GTEST_SKIP() << "this compiler has no 128-bit integer type";
}
#endif
