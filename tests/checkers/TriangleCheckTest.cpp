// The triangle checker against fills with one fault each. Every expected case
// and pixel below was worked out by hand from the table's order and the fault.
// Pixel (x, y) has its centre at the point (x, y).
#include "CTestFolder.h"
#include "PlantedFills.h"
#include "check/CTriangleCheck.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t amber = 0xFFFFBF00U;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Case numbers as the report gives them, from 1.
testing::AssertionResult FailedAt(const CTriangleCheck::Outcome& o, int number)
{
    if (o.passed)
        return testing::AssertionFailure() << "passed";
    if (o.index + 1 != number)
        return testing::AssertionFailure() << "failed on case " << o.index + 1 << ": " << o.failed.what;
    if (!Contains(CTriangleCheck::Describe(o), "Case " + std::to_string(number) + " of "))
        return testing::AssertionFailure() << CTriangleCheck::Describe(o);
    return testing::AssertionSuccess();
}

} // namespace

TEST(TriangleCheck, FindsEachPlantedFaultAtItsFirstWrongPixel)
{
    struct Planted {
        const char* fault;
        CTriangleCheck::FillFunction fill;
        int number;
        int x, y;
        uint32_t expected, found;
        int differing;
        const char* hint;
    };
    const Planted planted[] = {
        // Case 4, (2, 2), (3, 2), (2, 3), owns only (2, 2), on its top and its
        // left edge; (3, 2) and (2, 3) end the bottom right edge.
        {"every edge owns its pixels", EveryEdgeFill, 4, 3, 2, black, amber, 2, "bottom or a right edge"},
        {"no edge owns its pixels", NoEdgeFill, 4, 2, 2, amber, black, 1, "top or a left edge"},
        // Case 5 is case 4 wound anticlockwise: taken as clockwise, (2, 2)'s
        // edges are a bottom and a right one, and it is left out.
        {"edges as if clockwise", ClockwiseOnlyFill, 5, 2, 2, amber, black, 1, "order of the vertices"},
        // Case 16, (3, -5), (12, 3), (2, 6), crosses row 0 from x = 2 + 6/11
        // to x = 8 + 5/8, so (3, 0) is inside; clamped to (3, 0) it is the top
        // vertex, on a right edge, and the clamped triangle lacks 6, 4 and 2
        // pixels of rows 0, 1 and 2.
        {"vertices clamped", ClampedFill, 16, 3, 0, amber, black, 12, "clamped"},
        // Case 25: at (0, 2) the edge function of (-10000000, 0) to
        // (10000001, 4) is 20000001 * 2 - 4 * 10000000 = 2, inside; in float
        // 20000001 is 20000000, the function 0, and the edge a right one.
        {"float edge functions", FloatFill, 25, 0, 2, amber, black, 1, "2^24"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.fault);
        const CTriangleCheck::Outcome o = CTriangleCheck::CheckAll(p.fill);
        ASSERT_TRUE(FailedAt(o, p.number));
        EXPECT_EQ(o.strayStores, 0);
        EXPECT_EQ(o.x, p.x);
        EXPECT_EQ(o.y, p.y);
        EXPECT_EQ(o.expectedColour.Argb(), p.expected);
        EXPECT_EQ(o.foundColour.Argb(), p.found);
        EXPECT_EQ(o.differing, p.differing);
        EXPECT_TRUE(Contains(o.hint, p.hint)) << o.hint;
        const std::string report = CTriangleCheck::Describe(o);
        EXPECT_TRUE(Contains(report, "first wrong pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"))
            << report;
    }
}

// The table's counts were worked out apart from the oracle; the oracle's fill
// and the project's own pass every case, the meshes with a colour for each triangle.
TEST(TriangleCheck, TheOracleAndTheProjectsFillPassEveryCaseOfTheTable)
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
    for (const CTriangleCheck::FillFunction fill : {OracleFill, ScreenFill}) {
        const CTriangleCheck::Outcome o = CTriangleCheck::CheckAll(fill);
        EXPECT_TRUE(o.passed) << CTriangleCheck::Describe(o);
        EXPECT_EQ(o.casesPassed, static_cast<int>(CTriangleCheck::Cases().size()));
        EXPECT_TRUE(o.warnings.empty()) << CTriangleCheck::Describe(o);
    }
}

// Unclipped, case 16, (3, -5), (12, 3), (2, 6), stores its rows -4 to -1
// before the array: 2 + 3 + 4 + 5 pixels, the first (3, -4) at pixels[3 - 4 * 16].
TEST(TriangleCheck, ReportsStoresOutsideTheArrayAndWhere)
{
    const CTriangleCheck::Outcome o = CTriangleCheck::CheckAll(UnclippedFill);
    ASSERT_TRUE(FailedAt(o, 16));
    EXPECT_EQ(o.strayStores, 14);
    EXPECT_EQ(o.strayIndex, -61);
    EXPECT_EQ(o.differing, 0);
    EXPECT_TRUE(Contains(o.hint, "clip before storing")) << o.hint;
    EXPECT_TRUE(Contains(CTriangleCheck::Describe(o), "pixels[-61], which is (3, -4)")) << CTriangleCheck::Describe(o);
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
    EXPECT_EQ(o.triangle, 0);
    EXPECT_EQ(o.x, 5);
    EXPECT_EQ(o.y, 1);
    EXPECT_EQ(o.expectedColour.Argb(), black);
    EXPECT_EQ(o.foundColour.Argb(), amber);
    EXPECT_EQ(o.storedTwice, 5);
    const std::string report = CTriangleCheck::Describe(o);
    EXPECT_TRUE(Contains(report, "after triangle 1 of 2, (1, 1), (5, 1), (1, 5)")) << report;
    EXPECT_TRUE(Contains(report, "5 pixels were stored twice")) << report;
}

// A fill that does not come back from a case is reported with that case.
TEST(TriangleCheck, ReportsTheCaseAFillThrowsOnCrashesOnOrNeverFinishes)
{
    struct Planted {
        const char* fault;
        CTriangleCheck::FillFunction fill;
        CCaseRun::Ending ending;
        int number;
        const char* report;
    };
    // The first case with a vertex off the array; the first whose first
    // vertex is over 2^30 rows off; the first whose bounding box is 4 million
    // pixels a side.
    const Planted planted[] = {
        {"throws", ThrowingFill, CCaseRun::Ending::threw, 16, "threw \"a vertex is off the array\""},
        {"stores far away", FarStoreFill, CCaseRun::Ending::crashed, 26, "clip before storing"},
        {"visits the whole box", WholeBoxFill, CCaseRun::Ending::timedOut, 24, "did not return within 2 s"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.fault);
        if (p.ending != CCaseRun::Ending::threw && !CCaseRun::survivesCrashes)
            continue;
        const CTriangleCheck::Outcome o = CTriangleCheck::CheckAll(p.fill);
        ASSERT_TRUE(FailedAt(o, p.number));
        EXPECT_EQ(o.ending, p.ending);
        EXPECT_TRUE(Contains(CTriangleCheck::Describe(o), p.report)) << CTriangleCheck::Describe(o);
        // The box of case 23 is 4000 pixels a side, 16 million for the oracle's 144.
        if (p.fill == WholeBoxFill) {
            ASSERT_EQ(o.warnings.size(), 1U);
            EXPECT_TRUE(Contains(o.warnings[0], "case 23 ")) << o.warnings[0];
        }
    }
}

TEST(TriangleCheck, MainReportsWritesThePicturesAndExitsWithTheVerdict)
{
    const CTestFolder own;
    const std::string folder = own.Path("pictures");
    char program[] = "check";
    char* failing[] = {program, const_cast<char*>(folder.c_str()), nullptr};
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(CTriangleCheck::Main(2, failing, EveryEdgeFill, out), 1);
    char* passing[] = {program, nullptr};
    EXPECT_EQ(CTriangleCheck::Main(1, passing, OracleFill, out), 0);
    std::rewind(out);
    std::string report;
    for (int c; (c = std::fgetc(out)) != EOF;)
        report += static_cast<char>(c);
    std::fclose(out);
    EXPECT_TRUE(Contains(report, "Case 4 of ")) << report;
    EXPECT_TRUE(Contains(report, folder + "/triangle.actual.png")) << report;
    EXPECT_TRUE(Contains(report, " cases pass.")) << report;

    // 16 screen pixels to an array pixel: square (3, 2) is amber in what was
    // filled and black in what was expected, square (2, 2) amber in both.
    CImage actual;
    CImage expected;
    ASSERT_TRUE(actual.ReadPng(folder + "/triangle.actual.png"));
    ASSERT_TRUE(expected.ReadPng(folder + "/triangle.expected.png"));
    EXPECT_EQ(actual.width, 128);
    EXPECT_EQ(actual.height, 96);
    EXPECT_EQ(actual.At(3 * 16 + 4, 2 * 16 + 4), amber);
    EXPECT_EQ(expected.At(3 * 16 + 4, 2 * 16 + 4), black);
    EXPECT_EQ(actual.At(2 * 16 + 4, 2 * 16 + 4), amber);
    EXPECT_EQ(expected.At(2 * 16 + 4, 2 * 16 + 4), amber);
}
