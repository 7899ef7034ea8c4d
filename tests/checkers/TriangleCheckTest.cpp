// What only the triangle checker has: a table whose counts were worked out
// apart from the oracle, and meshes, whose triangles are looked at one by one.
#include "PlantedFills.h"
#include "check/CTriangleCheck.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t amber = 0xFFFFBF00U;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(TriangleCheck, TheOracleFillsThePixelsOfTheTableCountedApartFromIt)
{
    for (const CTriangleCheck::Case& c : CTriangleCheck::Cases()) {
        std::vector<CColor> pixels(static_cast<size_t>(c.width * c.height), CTriangleCheck::background);
        for (const CTriangleCheck::Triangle& t : c.triangles) {
            CTriangleOracle::Fill(pixels.data(), c.width, c.height, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                                  CTriangleCheck::ink);
        }
        int filled = 0;
        for (const CColor& p : pixels)
            filled += p != CTriangleCheck::background ? 1 : 0;
        EXPECT_EQ(filled, c.visible) << c.what;
    }
}

// The square (1, 1)-(5, 5) of two triangles shares the diagonal (5, 1)-(1, 5)
// and its five pixels, which the second triangle owns (a left edge of it).
// Filling every edge, the first triangle has them too, and (5, 1) of its
// right edge, the first wrong pixel in row order; the second fills all five again.
TEST(TriangleCheck, AMeshShowsThePixelsStoredTwice)
{
    const CTriangleCheck::Case square = {
        {{1, 1, 5, 1, 1, 5}, {5, 1, 5, 5, 1, 5}}, 8, 6, "a square of two triangles", 16};
    const CTriangleCheck::Outcome o = CTriangleCheck::Check(EveryEdgeFill, square);
    ASSERT_FALSE(o.passed);
    EXPECT_EQ(o.call, 0);
    EXPECT_EQ(o.x, 5);
    EXPECT_EQ(o.y, 1);
    EXPECT_EQ(o.expectedColour.Argb(), black);
    EXPECT_EQ(o.foundColour.Argb(), amber);
    EXPECT_EQ(o.storedTwice, 5);
    const std::string report = CTriangleCheck::Describe(o);
    EXPECT_TRUE(Contains(report,
                         "The case fails: a square of two triangles\n  a mesh of 2 triangles in an array 8 wide "
                         "and 6 high, 16 pixels in all\n  after triangle 1 of 2, (1, 1), (5, 1), (1, 5):\n"))
        << report;
    EXPECT_TRUE(Contains(report, "found triangle 1's colour 0xFFFFBF00")) << report;
    EXPECT_TRUE(Contains(report, "  5 pixels were stored twice: filled by one triangle of the mesh, then again by a "
                                 "later one\n"))
        << report;
}

// A fill right but for its edge functions in double is wrong on the cases
// where products beyond 2^53 that differ by a little round to one number: the
// two with a pixel centre a hair from an edge, by the one pixel there, and on
// no other case. The second, found by a random search, had got past a table
// without the first; of its products at (6, 7), 2^62.7 with 687 between them,
// double keeps the leading 53 bits, the same for both.
TEST(TriangleCheck, DoubleEdgeFunctionsFailTheCasesAHairFromAnEdgeOnly)
{
    std::string wrong;
    const std::vector<CTriangleCheck::Case>& cases = CTriangleCheck::Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const CTriangleCheck::Outcome o = CTriangleCheck::Check(DoubleFill, cases[i]);
        if (o.passed)
            continue;
        const bool named = Contains(o.hint, "2^53") && Contains(o.hint, "double");
        wrong += "case " + std::to_string(i + 1) + ": (" + std::to_string(o.x) + ", " + std::to_string(o.y) + "), " +
                 std::to_string(o.differing) + " differing, " + (named ? "double named" : "hint: " + o.hint) + "\n";
    }
    EXPECT_EQ(wrong, "case 26: (12, 3), 1 differing, double named\n"
                     "case 30: (6, 7), 1 differing, double named\n");
}

namespace {

// Returns gcd(a, b) >= 0, and u, v with a * u + b * v = gcd(a, b).
long long Euclid(long long a, long long b, long long& u, long long& v)
{
    if (b == 0) {
        u = a < 0 ? -1 : 1;
        v = 0;
        return std::llabs(a);
    }
    long long u1 = 0;
    long long v1 = 0;
    const long long g = Euclid(b, a % b, u1, v1);
    u = v1;
    v = u1 - a / b * v1;
    return g;
}

// How many of tries triangles a fill gets wrong on a 16 × 9 array, each with
// its vertices within ±bound and an edge a hair from a pixel centre: its edge
// function there 1 or -1, the two products close to each other and as large
// as the bound lets them be. The hardest triangles for a fill that rounds.
int WrongFills(CTriangleCheck::FillFunction fill, long long bound, int tries, uint64_t seed)
{
    constexpr int width = 16;
    constexpr int height = 9;
    std::mt19937_64 random(seed);
    const auto coordinate = [&] {
        return static_cast<long long>(random() % static_cast<uint64_t>(2 * bound + 1)) - bound;
    };
    int wrong = 0;
    for (int i = 0; i < tries; ++i) {
        const long long px = static_cast<long long>(random() % width);
        const long long py = static_cast<long long>(random() % height);
        const long long ax = coordinate();
        const long long ay = coordinate();
        const long long cx = coordinate();
        const long long cy = coordinate();
        const long long k = (random() & 1) != 0 ? 1 : -1;
        // The edge function of a to a + d at p is qy * dx - qx * dy, q = p - a;
        // k when dx = k u + s qx and dy = -k v + s qy, s about 2 so that b
        // lies about as far the other side of p.
        const long long qx = px - ax;
        const long long qy = py - ay;
        long long u = 0;
        long long v = 0;
        if (qx == 0 || Euclid(qy, qx, u, v) != 1)
            continue;
        const long long s = 2 - k * u / qx;
        const long long bx = ax + k * u + s * qx;
        const long long by = ay - k * v + s * qy;
        if (std::llabs(bx) > bound || std::llabs(by) > bound)
            continue;
        const auto i32 = [](long long c) { return static_cast<int32_t>(c); };
        std::vector<CColor> filled(static_cast<size_t>(width * height), CTriangleCheck::background);
        std::vector<CColor> expected = filled;
        CScreen screen(filled.data(), width, height);
        fill(screen, i32(ax), i32(ay), i32(bx), i32(by), i32(cx), i32(cy), CTriangleCheck::ink);
        CTriangleOracle::Fill(expected.data(), width, height, i32(ax), i32(ay), i32(bx), i32(by), i32(cx), i32(cy),
                              CTriangleCheck::ink);
        wrong += filled != expected ? 1 : 0;
    }
    return wrong;
}

} // namespace

// The guide's bounds on the coordinates within which each number type holds
// the edge functions exactly: none of the hardest triangles within them goes
// wrong, and some a little beyond do.
TEST(TriangleCheck, EdgeFunctionsAreExactWithinTheGuidesBoundsOnly)
{
    struct Bound {
        const char* type;
        CTriangleCheck::FillFunction fill;
        long long exactWithin, wrongWithin;
    };
    const Bound bounds[] = {
        {"float", FloatFill, 1LL << 11, 1LL << 12},
        {"double", DoubleFill, 1LL << 25, 1LL << 27},
        {"int64", Int64Fill, (1LL << 30) - 1, INT32_MAX},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.type);
        EXPECT_EQ(WrongFills(b.fill, b.exactWithin, 20000, 1), 0);
        EXPECT_GT(WrongFills(b.fill, b.wrongWithin, 2000, 2), 0);
    }
}
