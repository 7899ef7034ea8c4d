// The depth checker against fills with one fault each, planted where
// learners put them, and its oracle against depths worked out by hand. The
// cases' pixels are those of CTriangleOracle (its own tests hold it to the
// fill rule); which of them a triangle keeps is worked out in the comments.
#include "PlantedDepthFills.h"
#include "check/CDepthCheck.h"
#include "check/CDepthOracle.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t amber = 0xFFFFBF00U;
constexpr uint32_t blue = 0xFF00A0FFU;
constexpr uint32_t green = 0xFF00C850U;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// How many pixels of a w × h array the triangle covers.
int Covered(const CDepthCheck::Triangle& t, int w, int h)
{
    int count = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            count += CTriangleOracle::Covers(t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, x, y) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(DepthCheck, FindsEachPlantedFaultAtItsFirstWrongPixel)
{
    // The front triangle of cases 3 to 7, (2, 1), (10, 2), (4, 7), at depth 1000 or 1500.
    const int front = Covered({{2, 1, 0}, {10, 2, 0}, {4, 7, 0}}, 12, 8);
    struct Planted {
        const char* fault;
        CDepthCheck::ClearFunction clear;
        CDepthCheck::FillFunction fill;
        int number; // the failing case, from 1
        int x, y;
        uint32_t expected, found;
        int differing; // -1: not worked out by hand
        const char* hint;
    };
    const Planted planted[] = {
        // Case 1's triangle (1, 1), (10, 1), (1, 6) has 9 + 8 + 6 + 4 + 2 pixels
        // in rows 1 to 5, none of which passes a test that wants greater than
        // farthest; left uncleared, the buffer's old 2^31 hides case 2's
        // triangle at 3 * 2^30, the same shape, whose first row is row 1.
        {"the test reversed", nullptr, ReversedTestFill, 1, 1, 1, amber, black, 29, "wrong way round"},
        {"no clear", NoClear, OracleDepthFill, 2, 1, 1, amber, black, 29, "previous frame's depths"},
        {"the first row cleared only", FirstRowClear, OracleDepthFill, 2, 1, 1, amber, black, 29,
         "previous frame's depths"},
        // The backdrop at 1500 after the front triangle at 1500 takes the
        // front's pixels too, when equal passes; at 2000, when the front's
        // depths were never stored. Case 7's third triangle, at 2000, takes
        // them where the second, at 3000, failed but stored its depth.
        {"equal depths pass", nullptr, EqualPassesFill, 5, 3, 2, amber, blue, front, "(< not <=)"},
        {"depths never stored", nullptr, DepthNotStoredFill, 4, 3, 2, amber, blue, front, "were not stored"},
        {"depths stored on failure", nullptr, StoredOnFailureFill, 7, 3, 2, amber, green, front, "fails keeps both"},
        // Depth 100 x against the backdrop at 350: at the corner x = 3 gives
        // 350, which no longer passes, in all 8 rows of column 3.
        {"the depth at the corner", nullptr, CornerDepthFill, 8, 3, 0, blue, amber, 8, "corners"},
        // Rotated, the depths 1600, 0, 0 make 1600 - 100 (x + y), below 350
        // where x + y > 12.5: the 15 pixels of the triangle with x + y = 13,
        // 14 or 15 show it, the 32 of columns 0 to 3 do not.
        {"each depth with another's weight", nullptr, WrongWeightsFill, 8, 0, 0, blue, amber, 47,
         "another vertex's weight"},
        // Depth 1000 x / 12 rounds to 167 at x = 2, which does not pass the backdrop at 167.
        {"depths rounded to the nearest", nullptr, NearestDepthFill, 10, 2, 0, blue, amber, 8, "nearest integer"},
        {"depths in float", nullptr, FloatDepthFill, 12, 1, 1, blue, amber, -1, "2^24"},
        {"weights and depths in int64", nullptr, Int64DepthFill, 13, 0, 0, blue, amber, -1, "int64 overflows"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.fault);
        const CDepthCheck::Outcome o = CDepthCheck::CheckAll(p.clear, p.fill);
        ASSERT_FALSE(o.passed);
        EXPECT_EQ(o.index + 1, p.number) << o.what;
        EXPECT_EQ(o.strayStores, 0);
        EXPECT_EQ(o.x, p.x);
        EXPECT_EQ(o.y, p.y);
        EXPECT_EQ(o.expectedColour.Argb(), p.expected);
        EXPECT_EQ(o.foundColour.Argb(), p.found);
        if (p.differing >= 0) {
            EXPECT_EQ(o.differing, p.differing);
        }
        EXPECT_TRUE(Contains(o.hint, p.hint)) << o.hint;
        const std::string report = CDepthCheck::Describe(o);
        EXPECT_EQ(report.rfind("Case " + std::to_string(p.number) + " of 15 fails", 0), 0U) << report;
        EXPECT_TRUE(Contains(report, "first wrong pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"))
            << report;
        // A nearer triangle stores over a farther one's pixels by right.
        EXPECT_FALSE(Contains(report, "stored twice")) << report;
        EXPECT_TRUE(Contains(report, "\n  hint: ")) << report;
    }
}

// The oracle's own fill, the framework's, and a clear of one's own that is
// right: every case passes.
TEST(DepthCheck, PassesEveryCaseWithAFillThatIsRight)
{
    for (const auto& [clearing, fill] :
         {std::pair{CDepthCheck::ClearFunction{nullptr}, CDepthCheck::FillFunction{OracleDepthFill}},
          {nullptr, FrameworkDepthFill},
          {EveryDepthClear, FrameworkDepthFill}}) {
        const CDepthCheck::Outcome o = CDepthCheck::CheckAll(clearing, fill);
        EXPECT_TRUE(o.passed) << CDepthCheck::Describe(o);
        EXPECT_EQ(o.casesPassed, 15);
    }
}

// Depths worked out by hand from the barycentric coordinates.
TEST(DepthOracle, GivesTheDepthsWorkedOutByHand)
{
    using V = CDepthOracle::Vertex;
    struct Point {
        V a, b, c;
        int64_t hx, hy; // in halves of a pixel
        bool nearest;
        uint32_t depth;
    };
    const Point points[] = {
        // Legs 12, depths 0, 1000, 0: 1000 x / 12.
        {{0, 0, 0}, {12, 0, 1000}, {0, 12, 0}, 4, 0, false, 166},
        {{0, 0, 0}, {12, 0, 1000}, {0, 12, 0}, 4, 0, true, 167},
        {{0, 0, 0}, {0, 12, 0}, {12, 0, 1000}, 4, 0, false, 166},
        // At the corner (2.5, 0.5): 2500 / 12 = 208.3.
        {{0, 0, 0}, {12, 0, 1000}, {0, 12, 0}, 5, 1, false, 208},
        // A half rounds up: legs 2, depths 0, 1, 0, at x = 1.
        {{0, 0, 0}, {2, 0, 1}, {0, 2, 0}, 2, 0, false, 0},
        {{0, 0, 0}, {2, 0, 1}, {0, 2, 0}, 2, 0, true, 1},
        // Across the whole int32 range and every depth: the vertices' own
        // depths at the vertices, and at (0, 0), a quarter of the way along
        // one leg and half along the other, sums that pass 2^64.
        {{INT32_MIN, INT32_MIN, 0},
         {INT32_MAX, INT32_MIN, UINT32_MAX},
         {INT32_MIN, INT32_MAX, 0},
         -2 * 2147483648LL,
         -2 * 2147483648LL,
         false,
         0},
        {{INT32_MIN, INT32_MIN, 0},
         {INT32_MAX, INT32_MIN, UINT32_MAX},
         {INT32_MIN, INT32_MAX, 0},
         2 * 2147483647LL,
         -2 * 2147483648LL,
         false,
         UINT32_MAX},
        // x - INT32_MIN = 2^31 of the leg's 2^32 - 1: depth (2^32 - 1) 2^31 / (2^32 - 1).
        {{INT32_MIN, INT32_MIN, 0},
         {INT32_MAX, INT32_MIN, UINT32_MAX},
         {INT32_MIN, INT32_MAX, 0},
         0,
         0,
         false,
         2147483648U},
        // No area: no depth.
        {{1, 1, 5}, {4, 4, 5}, {7, 7, 5}, 8, 8, false, 0},
    };
    for (const Point& p : points) {
        EXPECT_EQ(CDepthOracle::DepthAt(p.a, p.b, p.c, p.hx, p.hy, p.nearest), p.depth)
            << "(" << p.hx << ", " << p.hy << ") / 2 of (" << p.a.x << ", " << p.a.y << "), (" << p.b.x << ", " << p.b.y
            << "), (" << p.c.x << ", " << p.c.y << ")" << (p.nearest ? " to the nearest" : "");
    }
}
