#include "CCanvas.h"
#include "DrawingTest.h"
#include "ImageMatch.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();

using Point = CTriangleOracle::Point;

struct Triangle {
    Point a, b, c;
};

std::string Name(const Triangle& t)
{
    std::string name = "triangle";
    for (const Point& p : {t.a, t.b, t.c})
        name += "_" + std::to_string(p.first) + "_" + std::to_string(p.second);
    return name;
}

// The six orders of the vertices: three rotations, each both ways round.
Triangle Ordered(const Triangle& t, int order)
{
    const Point v[3] = {t.a, t.b, t.c};
    const int r = order % 3;
    if (order < 3)
        return {v[r], v[(r + 1) % 3], v[(r + 2) % 3]};
    return {v[r], v[(r + 2) % 3], v[(r + 1) % 3]};
}

void Draw(CScreen& screen, const Triangle& t, CColor colour)
{
    screen.FillTriangle(t.a.first, t.a.second, t.b.first, t.b.second, t.c.first, t.c.second, colour);
}

void DrawOracle(CCanvas& canvas, const Triangle& t)
{
    CTriangleOracle::Fill(canvas.screen.Pixels(), canvas.screen.Width(), canvas.screen.Height(), t.a.first, t.a.second,
                          t.b.first, t.b.second, t.c.first, t.c.second, ink);
}

// Fills one triangle on a canvas and compares the whole store, guard bands
// included, with the oracle's; both canvases are left blank again. Comparing
// stores first keeps a run of many thousand triangles cheap; the pictures are
// made only on a mismatch.
testing::AssertionResult FillsTheOracle(CCanvas& canvas, CCanvas& oracle, const Triangle& t)
{
    Draw(canvas.screen, t, ink);
    DrawOracle(oracle, t);
    const bool same = canvas.store == oracle.store;
    const int stray = canvas.GuardChanges();
    testing::AssertionResult result = testing::AssertionSuccess();
    if (stray > 0) {
        result = testing::AssertionFailure() << Name(t) << ": " << stray << " stores outside the "
                                             << canvas.screen.Width() << "x" << canvas.screen.Height() << " array";
    } else if (!same) {
        result = SameImage(canvas.Image(), oracle.Image(), Name(t));
    }
    canvas.store = canvas.blank;
    oracle.store = oracle.blank;
    return result;
}

// Every order of the vertices on a fresh w × h canvas.
testing::AssertionResult EveryOrderFillsTheOracle(int w, int h, const Triangle& t)
{
    CCanvas canvas(w, h, background);
    CCanvas oracle(w, h, background);
    for (int order = 0; order < 6; ++order) {
        testing::AssertionResult result = FillsTheOracle(canvas, oracle, Ordered(t, order));
        if (!result)
            return result;
    }
    return testing::AssertionSuccess();
}

CImage Picture(const std::vector<std::string>& rows)
{
    std::vector<std::pair<int32_t, int32_t>> inked;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#')
                inked.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    }
    return InkedPicture(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), inked);
}

// The fills run once at each vector width of their rows.
class TriangleFill : public WidthTest {};
class TriangleMesh : public WidthTest {};

} // namespace

// Worked out by hand from the rule: a centre on a left or top edge is in, one
// on a right or bottom edge is out.
TEST_P(TriangleFill, FillsThePixelsWorkedOutByHand)
{
    struct Case {
        Triangle t;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // Top and left edges in, the long edge (a right one) out.
        {{{0, 0}, {4, 0}, {0, 4}}, {"####..", "###...", "##....", "#.....", "......"}},
        {{{1, 1}, {2, 1}, {1, 2}}, {"......", ".#....", "......", "......", "......"}},
        // The other half of that pixel's square holds no centre of its own.
        {{{1, 1}, {2, 2}, {1, 2}}, {"......", "......", "......", "......", "......"}},
        // A flat bottom is out, and so is the lone top vertex.
        {{{2, 0}, {4, 4}, {0, 4}}, {"......", "..#...", ".##...", ".###..", "......"}},
        // A square's two halves: the diagonal through the centres is the
        // left edge of one half and the right edge of the other.
        {{{0, 0}, {4, 4}, {0, 4}}, {"......", "#.....", "##....", "###...", "......"}},
        {{{0, 0}, {4, 0}, {4, 4}}, {"####..", ".###..", "..##..", "...#..", "......"}},
        // A sliver: only the row between its top and bottom ends.
        {{{0, 1}, {5, 3}, {0, 3}}, {"......", "......", "###...", "......", "......"}},
    };
    for (const Case& c : cases) {
        const CImage expected = Picture(c.rows);
        for (int order = 0; order < 6; ++order) {
            const Triangle t = Ordered(c.t, order);
            CCanvas canvas(expected.width, expected.height, background);
            Draw(canvas.screen, t, ink);
            EXPECT_TRUE(SameImage(canvas.Image(), expected, Name(t)));
            CCanvas oracle(expected.width, expected.height, background);
            DrawOracle(oracle, t);
            EXPECT_TRUE(SameImage(oracle.Image(), expected, Name(t) + ".oracle"));
        }
    }
}

// Each case in every order of its vertices, on a 16 × 12 array between guard
// bands.
TEST_P(TriangleFill, TellingCasesMatchTheOracle)
{
    const Triangle cases[] = {
        // Edges through pixel centres, flat tops and bottoms, a vertex on the
        // far side of an edge's row.
        {{0, 0}, {8, 4}, {0, 8}},
        {{2, 2}, {12, 2}, {7, 9}},
        {{7, 1}, {12, 9}, {2, 9}},
        {{3, 0}, {15, 5}, {1, 11}},
        // Slivers, one pixel thin or thinner.
        {{0, 0}, {15, 1}, {0, 1}},
        {{0, 0}, {15, 11}, {1, 1}},
        {{0, 5}, {15, 6}, {7, 5}},
        // The whole array and beyond, its borders exactly, and just outside
        // each border, where only a guard band would show a store.
        {{0, 0}, {16, 0}, {0, 12}},
        {{16, 12}, {16, 0}, {0, 12}},
        {{-1, -1}, {40, -1}, {-1, 30}},
        {{16, 0}, {20, 6}, {16, 12}},
        {{-5, 0}, {0, 6}, {-5, 12}},
        {{0, 12}, {8, 20}, {16, 12}},
        {{0, -8}, {8, 0}, {16, -8}},
        // Partly off the array, negative coordinates.
        {{-5, -3}, {10, 4}, {-2, 20}},
        {{-100, 5}, {30, -40}, {11, 90}},
        // No area: collinear, coincident, a line through the array.
        {{0, 0}, {4, 4}, {8, 8}},
        {{3, 3}, {3, 3}, {3, 3}},
        {{1, 1}, {1, 1}, {9, 5}},
        {{0, 5}, {10, 5}, {15, 5}},
        {{lowest, lowest}, {0, 0}, {highest, highest}},
        // The ends of int32: halves of the plane, with the diagonal through
        // every centre on it; slivers whose edges need more than 64 bits.
        {{lowest, lowest}, {highest, lowest}, {lowest, highest}},
        {{lowest, lowest}, {highest, highest}, {lowest, highest}},
        {{highest, lowest}, {highest, highest}, {lowest, 0}},
        {{lowest, 5}, {highest, 6}, {lowest, 6}},
        {{lowest, lowest + 1}, {highest, highest}, {lowest, lowest}},
        {{lowest, -3}, {highest, 14}, {highest, 15}},
        {{3, lowest}, {4, highest}, {12, highest}},
        {{7, 6}, {lowest, highest}, {highest, highest - 1}},
        // Long edges whose crossing of row 0 a double rounds to the wrong
        // pixel: one on each side.
        {{lowest, lowest}, {highest, highest - 2}, {lowest, highest}},
        {{lowest, lowest + 1}, {highest, highest - 1}, {highest, lowest}},
        // Far away altogether.
        {{1000, 1000}, {2000, 1000}, {1000, 2000}},
        {{lowest, lowest}, {lowest + 5, lowest}, {lowest, lowest + 5}},
    };
    for (const Triangle& t : cases)
        EXPECT_TRUE(EveryOrderFillsTheOracle(16, 12, t));
}

TEST_P(TriangleFill, WithoutAnArrayOrWithNoRowsStoresNothing)
{
    CScreen screen;
    screen.FillTriangle(0, 0, 16, 0, 0, 12, ink);
    EXPECT_EQ(screen.Pixels(), nullptr);
    // An array of no width or no height: the one word behind it stays as it was.
    CColor word = background;
    for (const auto& [w, h] : {std::pair{0, 12}, std::pair{16, 0}, std::pair{-1, 12}}) {
        CScreen over(&word, w, h);
        over.FillTriangle(lowest, lowest, highest, lowest, lowest, highest, ink);
        EXPECT_EQ(word, background) << w << "x" << h;
    }
}

TEST_P(TriangleFill, RandomTrianglesMatchTheOracle)
{
    SeededRandom seeded("Triangle.Random");
    std::mt19937& random = seeded.random;
    std::uniform_int_distribution<int32_t> anyInt(lowest, highest);
    std::uniform_int_distribution<int32_t> nearEdge(0, 1000);

    int w = 0;
    int h = 0;
    std::unique_ptr<CCanvas> canvas;
    std::unique_ptr<CCanvas> oracle;
    for (int i = 0; i < 40000; ++i) {
        if (i % 500 == 0) {
            std::tie(w, h) = RandomSize(random);
            canvas = std::make_unique<CCanvas>(w, h, background);
            oracle = std::make_unique<CCanvas>(w, h, background);
        }
        std::uniform_int_distribution<int32_t> xs(-w, 2 * w);
        std::uniform_int_distribution<int32_t> ys(-h, 2 * h);
        // Near the array, at the ends of int32, or anywhere.
        const auto coordinate = [&](bool x) {
            switch (random() % 6) {
            case 0:
                return lowest + nearEdge(random);
            case 1:
                return highest - nearEdge(random);
            case 2:
                return anyInt(random);
            default:
                return x ? xs(random) : ys(random);
            }
        };
        Triangle t;
        for (Point* p : {&t.a, &t.b, &t.c}) {
            p->first = coordinate(true);
            p->second = coordinate(false);
        }
        if (i % 5 == 0) {
            // On one line through a point near the array, but for a step of
            // one pixel: the thinnest slivers.
            const int32_t dx = static_cast<int32_t>(random() % 2001) - 1000;
            const int32_t dy = static_cast<int32_t>(random() % 2001) - 1000;
            const int64_t k = static_cast<int64_t>(random() % 2000000) - 1000000;
            const auto clampToInt = [](int64_t v) {
                return static_cast<int32_t>(std::clamp<int64_t>(v, lowest, highest));
            };
            t.a = {xs(random), ys(random)};
            t.b = {clampToInt(t.a.first + k * dx), clampToInt(t.a.second + k * dy)};
            t.c = {clampToInt(t.a.first - k * dx + static_cast<int32_t>(random() % 3) - 1),
                   clampToInt(t.a.second - k * dy + static_cast<int32_t>(random() % 3) - 1)};
        }
        ASSERT_TRUE(FillsTheOracle(*canvas, *oracle, Ordered(t, static_cast<int>(random() % 6))))
            << "triangle " << i << " on " << w << "x" << h;
    }
}

namespace {

// A triangle of vertices within 40% of a w × h array's size around it, or,
// when anywhere, anywhere in int32.
Triangle RandomTriangle(std::mt19937& random, int w, int h, bool anywhere)
{
    std::uniform_int_distribution<int32_t> anyInt(lowest, highest);
    std::uniform_int_distribution<int32_t> xs(-w * 2 / 5, w * 7 / 5);
    std::uniform_int_distribution<int32_t> ys(-h * 2 / 5, h * 7 / 5);
    Triangle t;
    for (Point* p : {&t.a, &t.b, &t.c})
        *p = anywhere ? Point{anyInt(random), anyInt(random)} : Point{xs(random), ys(random)};
    return t;
}

} // namespace

// A large array, where the oracle finds each row's ends by bisection rather
// than testing every pixel.
TEST_P(TriangleFill, LargeTrianglesMatchTheOracleRowByRow)
{
    SeededRandom seeded("Triangle.Large");
    std::mt19937& random = seeded.random;
    CCanvas canvas(256, 192, background);
    CCanvas oracle(256, 192, background);
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(FillsTheOracle(canvas, oracle, RandomTriangle(random, 256, 192, i % 2 == 1))) << "triangle " << i;
}

// Rows of the lengths where the row fill changes how it stores (one vector,
// two that overlap, aligned ones between a first and a last, a call to the
// C library for the longest), on both sides of each, from starts at every
// offset within a 32-byte vector. The top row of each triangle is exactly
// that long: the top edge is in, the right end's vertex out.
TEST_P(TriangleFill, RowsOfEveryStoreLengthMatchTheOracle)
{
    const int32_t lengths[] = {1,  2,  3,  4,  5,  7,  8,  9,  12,   15,   16,  17,
                               23, 24, 25, 31, 32, 33, 40, 41, 1023, 1024, 1025};
    CCanvas canvas(1040, 4, background);
    CCanvas oracle(1040, 4, background);
    for (const int32_t length : lengths) {
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_TRUE(FillsTheOracle(canvas, oracle, {{x, 0}, {x + length, 0}, {x, 3}}));
    }
}

// Triangles of 15 and 16 rows on the screen, where the fill changes how it
// steps along the edges, and edges on both sides of the sizes where that
// cheaper walk would lose exactness: 48 rows on the screen of an edge of
// 89,478,485 rows (their product just below 2^32) and of one row more (then
// 2^30 - 1), coordinates within 2^29 - 1 of the origin and 2^29 (then the
// int32 limits). The tall edges' slopes of 1/5 and 1/3 pixels a row pass
// through pixel centres every few rows, where a walk that has drifted by
// 1 / ey shows first.
TEST_P(TriangleFill, EdgeWalksOnBothSidesOfTheirLimitsMatchTheOracle)
{
    constexpr int32_t limit = (1 << 29) - 1;
    const Triangle cases[] = {
        {{3, 2}, {40, 9}, {11, 17}},
        {{3, 2}, {40, 9}, {11, 18}},
        {{-2, 0}, {60, 30}, {5, 15}},
        // Row 16 of the edge from (0, 0) to (2, 31) passes 1/31 of a pixel
        // right of (1, 16): a walk rounded down on the way leaves that pixel in.
        {{0, 0}, {2, 31}, {40, 20}},
        {{-17895677, 48 - 89478485}, {20, 48}, {63, 30}},
        {{-17895677, 47 - 89478485}, {20, 48}, {63, 30}},
        {{-357913921, 48 - 1073741823}, {20, 48}, {63, 30}},
        {{-limit, 7}, {61, -9}, {30, 40}},
        {{-limit - 1, 7}, {61, -9}, {30, 40}},
        {{limit, 2}, {-limit, 33}, {20, 44}},
        {{limit + 1, 2}, {-limit - 1, 33}, {20, 44}},
        {{lowest, 5}, {highest, 29}, {31, 47}},
    };
    for (const Triangle& t : cases)
        EXPECT_TRUE(EveryOrderFillsTheOracle(64, 48, t));
}

// The oracle's rows against its own pixel test, so that its two ways of
// filling cannot drift apart.
TEST(TriangleOracle, RowsByBisectionMatchThePixelTest)
{
    SeededRandom seeded("TriangleOracle.Rows");
    std::mt19937& random = seeded.random;
    const int w = 100;
    const int h = 80;
    for (int i = 0; i < 200; ++i) {
        const Triangle t = RandomTriangle(random, w, h, i % 3 == 0);
        CCanvas rows(w, h, background);
        DrawOracle(rows, t);
        CImage pixels(w, h, background.Argb());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (CTriangleOracle::Covers(t.a.first, t.a.second, t.b.first, t.b.second, t.c.first, t.c.second, x, y))
                    pixels.Set(x, y, ink.Argb());
            }
        }
        ASSERT_TRUE(SameImage(rows.Image(), pixels, Name(t) + ".oracle"));
    }
}

namespace {

constexpr CColor twice(0xFF, 0, 0, 0xFF);

struct Mesh {
    std::vector<Triangle> triangles;
    // The convex outline of the union, in order.
    std::vector<Point> outline;
};

// Fills each triangle alone on a blank canvas, in a random order of its
// vertices, and counts per pixel how many triangles stored there. The mesh
// passes when the count is 1 exactly where the oracle fills the outline and 0
// elsewhere; the picture of the counts shows a pixel stored more than once in
// red, one left out in the background colour.
testing::AssertionResult FilledOnce(int w, int h, const Mesh& mesh, const std::string& name, std::mt19937& random)
{
    CCanvas canvas(w, h, background);
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<int> counts(size, 0);
    for (const Triangle& triangle : mesh.triangles) {
        const Triangle t = Ordered(triangle, static_cast<int>(random() % 6));
        Draw(canvas.screen, t, ink);
        if (canvas.GuardChanges() > 0)
            return testing::AssertionFailure() << name << ": " << Name(t) << " stored outside the array";
        for (size_t k = 0; k < size; ++k)
            counts[k] += canvas.screen.Pixels()[k] != background ? 1 : 0;
        canvas.store = canvas.blank;
    }
    CCanvas expected(w, h, background);
    CTriangleOracle::FillConvex(expected.screen.Pixels(), w, h, mesh.outline.data(), mesh.outline.size(), ink);
    CImage actual(w, h, background.Argb());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int n = counts[actual.Offset(x, y)];
            if (n > 0)
                actual.Set(x, y, (n == 1 ? ink : twice).Argb());
        }
    }
    return SameImage(actual, expected.Image(), name);
}

// Cells between the given columns and rows, each cut along a diagonal, the
// diagonals alternating.
Mesh Grid(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys)
{
    Mesh mesh;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const Point p00 = {xs[i], ys[j]};
            const Point p10 = {xs[i + 1], ys[j]};
            const Point p01 = {xs[i], ys[j + 1]};
            const Point p11 = {xs[i + 1], ys[j + 1]};
            if ((i + j) % 2 == 0) {
                mesh.triangles.push_back({p00, p10, p11});
                mesh.triangles.push_back({p00, p11, p01});
            } else {
                mesh.triangles.push_back({p00, p10, p01});
                mesh.triangles.push_back({p10, p11, p01});
            }
        }
    }
    mesh.outline = {{xs.front(), ys.front()}, {xs.back(), ys.front()}, {xs.back(), ys.back()}, {xs.front(), ys.back()}};
    return mesh;
}

Mesh Fan(Point centre, const std::vector<Point>& outline)
{
    Mesh mesh;
    for (size_t i = 0; i < outline.size(); ++i)
        mesh.triangles.push_back({centre, outline[i], outline[(i + 1) % outline.size()]});
    mesh.outline = outline;
    return mesh;
}

// A strip between two parallel lines: the points at steps ks of direction d
// from a along one, and at steps ms from b along the other (each sorted),
// zipped in a random order.
Mesh Strip(Point a, Point b, Point d, const std::vector<int64_t>& ks, const std::vector<int64_t>& ms,
           std::mt19937& random)
{
    const auto along = [d](Point from, int64_t k) {
        return Point{static_cast<int32_t>(from.first + k * d.first), static_cast<int32_t>(from.second + k * d.second)};
    };
    Mesh mesh;
    size_t i = 0;
    size_t j = 0;
    while (i + 1 < ks.size() || j + 1 < ms.size()) {
        const Point p = along(a, ks[i]);
        const Point q = along(b, ms[j]);
        if (j + 1 == ms.size() || (i + 1 < ks.size() && random() % 2 == 0)) {
            mesh.triangles.push_back({p, q, along(a, ks[++i])});
        } else {
            mesh.triangles.push_back({p, q, along(b, ms[++j])});
        }
    }
    mesh.outline = {along(a, ks.front()), along(a, ks.back()), along(b, ms.back()), along(b, ms.front())};
    return mesh;
}

int Turn(Point a, Point b, Point c)
{
    return CTriangleOracle::Turn(a.first, a.second, b.first, b.second, c.first, c.second);
}

// A random triangulation of the convex hull of some points: a fan of the hull,
// split at points inside its triangles, then with diagonals of convex
// quadrilaterals flipped, which makes slivers and vertices of many triangles.
Mesh RandomTriangulation(std::mt19937& random, const std::function<Point()>& hullPoint,
                         const std::function<Point()>& innerPoint)
{
    std::vector<Point> points(12);
    for (Point& p : points)
        p = hullPoint();
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Andrew's monotone chain, leaving out points on the hull's edges.
    std::vector<Point> hull(2 * points.size());
    size_t n = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (n >= 2 && Turn(hull[n - 2], hull[n - 1], points[i]) <= 0)
            --n;
        hull[n++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && Turn(hull[n - 2], hull[n - 1], points[i]) <= 0)
            --n;
        hull[n++] = points[i];
    }
    hull.resize(n - 1);
    Mesh mesh;
    if (hull.size() < 3)
        return mesh;
    for (size_t i = 1; i + 1 < hull.size(); ++i)
        mesh.triangles.push_back({hull[0], hull[i], hull[i + 1]});
    mesh.outline = hull;

    for (int inserted = 0; inserted < 60; ++inserted) {
        const Point p = innerPoint();
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            const Triangle t = mesh.triangles[i];
            const int turn = Turn(t.a, t.b, p);
            if (turn != 0 && Turn(t.b, t.c, p) == turn && Turn(t.c, t.a, p) == turn) {
                mesh.triangles[i] = {t.a, t.b, p};
                mesh.triangles.push_back({t.b, t.c, p});
                mesh.triangles.push_back({t.c, t.a, p});
                break;
            }
        }
    }
    for (int flips = 0; flips < 400; ++flips) {
        const size_t i = random() % mesh.triangles.size();
        const Triangle t = Ordered(mesh.triangles[i], static_cast<int>(random() % 3));
        // The edge from t.a to t.b, opposite t.c, and the triangle across it.
        for (size_t j = 0; j < mesh.triangles.size(); ++j) {
            const Triangle& u = mesh.triangles[j];
            const Point v[3] = {u.a, u.b, u.c};
            const auto has = [&v](Point p) { return std::find(v, v + 3, p) != v + 3; };
            if (j == i || !has(t.a) || !has(t.b))
                continue;
            const Point d = *std::find_if(v, v + 3, [&t](Point p) { return p != t.a && p != t.b; });
            if (Turn(t.a, t.b, t.c) * Turn(t.a, t.b, d) < 0 && Turn(t.c, d, t.a) * Turn(t.c, d, t.b) < 0) {
                mesh.triangles[i] = {t.c, d, t.a};
                mesh.triangles[j] = {t.c, d, t.b};
            }
            break;
        }
    }
    return mesh;
}

} // namespace

TEST_P(TriangleMesh, GridsFanAndStripsFillEachPixelOnce)
{
    SeededRandom seeded("TriangleMesh.Regular");
    std::mt19937& random = seeded.random;
    const int w = 24;
    const int h = 18;
    EXPECT_TRUE(FilledOnce(w, h, Grid({-3, 0, 2, 5, 9, 10, 17, 23, 30}, {-2, 1, 4, 8, 13, 16, 25}), "grid", random));
    EXPECT_TRUE(FilledOnce(w, h, Grid({lowest, -7, 0, 3, 11, 12, 29, highest}, {lowest, -2, 6, 15, 16, highest}),
                           "grid_far", random));
    EXPECT_TRUE(FilledOnce(w, h,
                           Fan({11, 8}, {{25, 8}, {21, 18}, {11, 22}, {1, 18}, {-3, 8}, {1, -2}, {11, -6}, {21, -2}}),
                           "fan", random));

    // Round the ends of int32, with the rays' ends spread along its edges.
    std::vector<Point> square = {{lowest, lowest}, {highest, lowest}, {highest, highest}, {lowest, highest}};
    std::vector<Point> outline;
    std::uniform_int_distribution<int32_t> anyInt(lowest, highest);
    for (size_t side = 0; side < 4; ++side) {
        std::vector<int32_t> cuts(6);
        for (int32_t& cut : cuts)
            cut = anyInt(random);
        std::sort(cuts.begin(), cuts.end(), [side](int32_t p, int32_t q) { return side < 2 ? p < q : p > q; });
        outline.push_back(square[side]);
        for (int32_t cut : cuts)
            outline.push_back(side % 2 == 0 ? Point{cut, square[side].second} : Point{square[side].first, cut});
    }
    EXPECT_TRUE(FilledOnce(w, h, Fan({10, 7}, outline), "fan_far", random));

    EXPECT_TRUE(FilledOnce(w, h, Strip({-4, -2}, {-6, 9}, {3, 1}, {0, 1, 2, 4, 5, 7, 11}, {0, 3, 4, 6, 9, 10}, random),
                           "strip", random));
    std::uniform_int_distribution<int64_t> step(-2000, 2000);
    for (const Point& d : {Point{1000003, 7}, Point{7, 1000003}, Point{-999999, 1000001}}) {
        std::vector<int64_t> ks(40);
        std::vector<int64_t> ms(40);
        for (int64_t& k : ks)
            k = step(random) / (random() % 2 == 0 ? 1 : 100);
        for (int64_t& m : ms)
            m = step(random) / (random() % 2 == 0 ? 1 : 100);
        for (auto* list : {&ks, &ms}) {
            list->push_back(-2000);
            list->push_back(2000);
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        const Point a = {5 - d.second / 200000, 3 + d.first / 200000};
        const Point b = {15, 12};
        EXPECT_TRUE(FilledOnce(w, h, Strip(a, b, d, ks, ms, random),
                               "strip_far_" + std::to_string(d.first) + "_" + std::to_string(d.second), random));
    }
}

TEST_P(TriangleMesh, RandomTriangulationsFillEachPixelOnce)
{
    SeededRandom seeded("TriangleMesh.Random");
    std::mt19937& random = seeded.random;
    const int w = 24;
    const int h = 18;
    std::uniform_int_distribution<int32_t> anyInt(lowest, highest);
    std::uniform_int_distribution<int32_t> xs(-6, 30);
    std::uniform_int_distribution<int32_t> ys(-6, 24);
    const auto near = [&]() { return Point{xs(random), ys(random)}; };
    const auto far = [&]() { return Point{anyInt(random), anyInt(random)}; };
    for (int round = 0; round < 40; ++round) {
        const bool huge = round % 2 == 1;
        const Mesh mesh = RandomTriangulation(random, huge ? std::function<Point()>(far) : near, near);
        ASSERT_TRUE(FilledOnce(
            w, h, mesh, std::string(huge ? "triangulation_far_" : "triangulation_") + std::to_string(round), random));
    }
}

namespace {

// The guide's pictures of the rule: the pixels of an 11 × 8 array as 16 × 16
// squares, each triangle's own colour, pixel centres as dots and the
// triangles' edges drawn through the scaled vertices.
constexpr int scale = 16;
constexpr CColor first(0xFF, 0xA0, 0x40, 0xFF);
constexpr CColor second(0x40, 0x90, 0xFF, 0xFF);
constexpr CColor dot(0x20, 0x20, 0x20, 0xFF);
constexpr CColor edge(0xFF, 0xFF, 0xFF, 0xFF);
const Triangle ruleMesh[] = {{{1, 1}, {9, 2}, {6, 6}}, {{1, 1}, {6, 6}, {1, 6}}};

// Fills the triangle as it would be with every edge's centres in, a fault
// that stores the pixels of a shared edge twice.
void FillClosed(CScreen& screen, const Triangle& t, CColor colour)
{
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const int s[3] = {Turn(t.a, t.b, {x, y}), Turn(t.b, t.c, {x, y}), Turn(t.c, t.a, {x, y})};
            if ((s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0))
                screen.SetPixel(x, y, colour);
        }
    }
}

CImage RulePicture(void (*fill)(CScreen&, const Triangle&, CColor))
{
    const int w = 11;
    const int h = 8;
    const CColor colours[] = {first, second};
    std::vector<int> owners(static_cast<size_t>(w) * h, 0);
    for (int i = 0; i < 2; ++i) {
        CCanvas canvas(w, h, background);
        fill(canvas.screen, ruleMesh[i], colours[i]);
        for (size_t k = 0; k < owners.size(); ++k)
            owners[k] += canvas.screen.Pixels()[k] == colours[i] ? i + 1 : 0;
    }
    CCanvas picture(w * scale, h * scale, background);
    CScreen& screen = picture.screen;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int owner = owners[static_cast<size_t>(x) + static_cast<size_t>(y) * w];
            const CColor colour = owner == 0 ? background : owner == 3 ? twice : colours[owner - 1];
            for (int v = 0; v < scale; ++v) {
                for (int u = 0; u < scale; ++u)
                    screen.SetPixel(x * scale + u, y * scale + v, colour);
            }
            for (int v = scale / 2 - 1; v <= scale / 2; ++v) {
                for (int u = scale / 2 - 1; u <= scale / 2; ++u)
                    screen.SetPixel(x * scale + u, y * scale + v, dot);
            }
        }
    }
    const auto at = [](Point p) { return Point{p.first * scale + scale / 2, p.second * scale + scale / 2}; };
    for (const Triangle& t : ruleMesh) {
        for (const auto& [p, q] : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}})
            screen.Line(at(p).first, at(p).second, at(q).first, at(q).second, edge);
    }
    return picture.Image();
}

void FillTriangle(CScreen& screen, const Triangle& t, CColor colour)
{
    Draw(screen, t, colour);
}

} // namespace

// docs/guide.md shows these; they are made here again and compared with the
// committed files, so they cannot drift from what the fill does.
TEST(TriangleGuide, PicturesAreWhatTheFillsDraw)
{
    struct Picture {
        const char* name;
        CImage image;
    };
    const Picture pictures[] = {
        {"triangle-rule.png", RulePicture(FillTriangle)},
        {"triangle-closed.png", RulePicture(FillClosed)},
    };
    const std::string fresh = "triangle-guide";
    std::filesystem::create_directories(fresh);
    for (const Picture& p : pictures)
        ASSERT_TRUE(p.image.WritePng(fresh + "/" + p.name));
    for (const Picture& p : pictures) {
        const std::string path = fresh + "/" + p.name;
        CImage committed;
        ASSERT_TRUE(committed.ReadPng(std::string(CURVANEL_SOURCE_DIR "/docs/guide/") + p.name))
            << "docs/guide/" << p.name << " is missing; the fresh one is " << path;
        EXPECT_TRUE(SameImage(p.image, committed, fresh + "/" + p.name))
            << "docs/guide/" << p.name << " is not what the fill draws now; if the change is meant, copy " << path
            << " over it";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, TriangleFill, testing::Values(16, 32, 64), WidthName);
INSTANTIATE_TEST_SUITE_P(Widths, TriangleMesh, testing::Values(16, 32, 64), WidthName);
