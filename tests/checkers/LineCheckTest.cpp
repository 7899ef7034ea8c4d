// The checker against rasterisers with one fault each. Every expected case and
// pixel below was worked out by hand from the table's order and the fault.
#include "CTestFolder.h"
#include "PlantedLines.h"
#include "check/CLineCheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t amber = 0xFFFFBF00U;
constexpr uint32_t white = 0xFFFFFFFFU;

struct Ends {
    int x0, y0, x1, y1, width, height;
};

testing::AssertionResult Failed(const CLineCheck::Outcome& o, const Ends& e)
{
    const CLineCheck::Case& c = o.failed;
    if (o.passed)
        return testing::AssertionFailure() << "passed";
    if (c.x0 != e.x0 || c.y0 != e.y0 || c.x1 != e.x1 || c.y1 != e.y1 || c.width != e.width || c.height != e.height) {
        return testing::AssertionFailure() << "failed on (" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1
                                           << ") in " << c.width << " x " << c.height;
    }
    return testing::AssertionSuccess();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void PointForEqualEnds(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    screen.SetPixel(x0, y0, colour);
    screen.Line(x0, y0, x1, y1, colour);
}

void AlwaysWhite(CScreen& screen, int x0, int y0, int x1, int y1, CColor)
{
    screen.Line(x0, y0, x1, y1, CColor(255, 255, 255, 255));
}

} // namespace

TEST(LineCheck, FindsEachPlantedFaultAtItsFirstWrongPixel)
{
    struct Planted {
        const char* fault;
        CLineCheck::LineFunction line;
        Ends failing;
        int x, y;
        uint32_t expected, found;
        int differing;
        const char* hint;
    };
    // Ties come first in the table at (0, 0)-(4, 2), whose ties at steps 1
    // and 3 go down to (1, 1) and (3, 2); taken the other way, each shows as a
    // pixel one row up, so (1, 0) is the first wrong pixel and four differ.
    // Walked from the wrong end, the same ties go the same wrong way.
    const Planted planted[] = {
        {"ties by > 0", TieGreaterLine, {0, 0, 4, 2, 8, 6}, 1, 0, black, amber, 4, "reaches 0"},
        {"from the wrong end", WrongEndLine, {0, 0, 4, 2, 8, 6}, 1, 0, black, amber, 4, "walked from (x1, y1)"},
        // The first case that has two pixels: its end (1, 0) is missing.
        {"last pixel left out", LastLeftOutLine, {0, 0, 1, 0, 8, 6}, 1, 0, amber, black, 1, "last end"},
        // Clamped, (3, -4)-(6, 6) becomes (3, 0)-(6, 6), which starts at (3, 0)
        // where the whole segment has (4, 0): x = 3 + round(3 k / 10) at y = k - 4.
        // The straight and the shallow clipped cases before it clamp harmlessly.
        {"ends clamped", ClampedEndsLine, {3, -4, 6, 6, 16, 9}, 3, 0, black, amber, 6, "clamped"},
        {"a point for equal ends", PointForEqualEnds, {2, 3, 2, 3, 8, 6}, 2, 3, black, amber, 1, "equal ends"},
        {"a colour of its own", AlwaysWhite, {0, 0, 1, 0, 8, 6}, 0, 0, amber, white, 2, "colour"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.fault);
        const CLineCheck::Outcome o = CLineCheck::CheckAll(p.line);
        ASSERT_TRUE(Failed(o, p.failing));
        EXPECT_EQ(o.strayStores, 0);
        EXPECT_EQ(o.x, p.x);
        EXPECT_EQ(o.y, p.y);
        EXPECT_EQ(o.expectedColour.Argb(), p.expected);
        EXPECT_EQ(o.foundColour.Argb(), p.found);
        EXPECT_EQ(o.differing, p.differing);
        EXPECT_TRUE(Contains(o.hint, p.hint)) << o.hint;
        const std::string report = CLineCheck::Describe(o);
        EXPECT_TRUE(Contains(report, "first wrong pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"))
            << report;
        EXPECT_TRUE(
            Contains(report, std::to_string(p.differing) + (p.differing == 1 ? " pixel differs" : " pixels differ")))
            << report;
    }
}

TEST(LineCheck, TheProjectsOwnRasteriserPassesEveryCase)
{
    const CLineCheck::Outcome o = CLineCheck::CheckAll(ScreenLine);
    EXPECT_TRUE(o.passed) << CLineCheck::Describe(o);
    EXPECT_EQ(o.casesPassed, static_cast<int>(CLineCheck::Cases().size()));
}

// A store just outside the array is reported as such, with where it went,
// before anything is said about the pixels.
TEST(LineCheck, ReportsStoresOutsideTheArrayAndWhere)
{
    // Unclipped, the first case across the top edge stores (8, -5) to (8, -1)
    // at pixels[8 - 5 * 16] and the four after it, 16 apart.
    const CLineCheck::Outcome top = CLineCheck::CheckAll(UnclippedLine);
    ASSERT_TRUE(Failed(top, {8, -5, 8, 5, 16, 9}));
    EXPECT_EQ(top.strayStores, 5);
    EXPECT_EQ(top.strayIndex, -72);
    EXPECT_EQ(top.differing, 0);
    EXPECT_TRUE(Contains(top.hint, "clip before storing")) << top.hint;
    EXPECT_TRUE(Contains(CLineCheck::Describe(top), "pixels[-72], which is (8, -5)")) << CLineCheck::Describe(top);

    // One pixel past the end of the last row, and one before the first.
    struct Stray {
        CLineCheck::Case c;
        long long index;
        const char* where;
    };
    const Stray strays[] = {
        {{14, 8, 16, 8, 16, 9, "past the last row", 2}, 144, "pixels[144], which is (0, 9)"},
        {{1, 0, -1, 0, 16, 9, "before the first row", 2}, -1, "pixels[-1], which is (15, -1)"},
    };
    for (const Stray& s : strays) {
        const CLineCheck::Outcome o = CLineCheck::Check(UnclippedLine, s.c);
        EXPECT_FALSE(o.passed) << s.c.what;
        EXPECT_EQ(o.strayStores, 1) << s.c.what;
        EXPECT_EQ(o.strayIndex, s.index) << s.c.what;
        EXPECT_EQ(o.differing, 0) << s.c.what;
        EXPECT_TRUE(Contains(CLineCheck::Describe(o), s.where)) << CLineCheck::Describe(o);
    }
}

namespace {

// Runs Main with a file of its own for the report; returns the exit status, the report in report.
int RunMain(int argc, char* argv[], CLineCheck::LineFunction line, std::string& report)
{
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return -1;
    const int status = CLineCheck::Main(argc, argv, line, out);
    std::rewind(out);
    report.clear();
    for (int c; (c = std::fgetc(out)) != EOF;)
        report += static_cast<char>(c);
    std::fclose(out);
    return status;
}

} // namespace

// What a learner runs: the report, the pictures in the folder named, and the exit status.
TEST(LineCheck, MainReportsWritesThePicturesAndExitsWithTheVerdict)
{
    const CTestFolder own;
    std::string folder = own.Path("pictures");
    char program[] = "check";
    char* failing[] = {program, folder.data(), nullptr};
    std::string report;
    EXPECT_EQ(RunMain(2, failing, TieGreaterLine, report), 1);
    EXPECT_TRUE(Contains(report, "from (0, 0) to (4, 2) in an array 8 wide and 6 high")) << report;
    EXPECT_TRUE(Contains(report, "first wrong pixel (1, 0)")) << report;
    EXPECT_TRUE(Contains(report, folder + "/line.actual.png")) << report;

    // 16 screen pixels to an array pixel, the last row and column of each
    // square a grey grid line: square (1, 0) is amber in what was drawn and
    // black in what was expected, square (1, 1) the other way round.
    CImage actual;
    CImage expected;
    ASSERT_TRUE(actual.ReadPng(folder + "/line.actual.png"));
    ASSERT_TRUE(expected.ReadPng(folder + "/line.expected.png"));
    EXPECT_EQ(actual.width, 128);
    EXPECT_EQ(actual.height, 96);
    EXPECT_EQ(actual.At(16, 0), amber);
    EXPECT_EQ(actual.At(30, 14), amber);
    EXPECT_EQ(actual.At(31, 14), 0xFF404040U);
    EXPECT_EQ(actual.At(24, 24), black);
    EXPECT_EQ(expected.At(24, 8), black);
    EXPECT_EQ(expected.At(16, 16), amber);

    char* passing[] = {program, nullptr};
    EXPECT_EQ(RunMain(1, passing, ScreenLine, report), 0);
    EXPECT_TRUE(Contains(report, " cases pass.")) << report;

    char extra[] = "more";
    char* misused[] = {program, folder.data(), extra, nullptr};
    EXPECT_EQ(RunMain(3, misused, ScreenLine, report), 1);
    EXPECT_TRUE(Contains(report, "usage: check [FOLDER]")) << report;
}

// A line function that does not come back from a case is reported with that
// case, and the checker ends with its verdict.
TEST(LineCheck, ReportsTheCaseAFunctionThrowsOnCrashesOnOrNeverFinishes)
{
    struct Planted {
        const char* fault;
        CLineCheck::LineFunction line;
        CCaseRun::Ending ending;
        Ends failing;
        const char* report;
    };
    // The first case with an end off the array; the first with an end over
    // 2^30 rows off, whose start is 2^35 pixels (128 GiB) before the array;
    // and the first whose walk is 2^32 steps long.
    const Planted planted[] = {
        {"throws", ThrowingLine, CCaseRun::Ending::threw, {8, -5, 8, 5, 16, 9}, "threw \"an end is off the array\""},
        {"stores far away", FarStoreLine, CCaseRun::Ending::crashed, {7, INT_MIN, 7, INT_MAX, 16, 9}, "clip"},
        {"walks every step",
         WalkingLine,
         CCaseRun::Ending::timedOut,
         {7, INT_MIN, 7, INT_MAX, 16, 9},
         "did not return within 2 s"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.fault);
        if (p.ending != CCaseRun::Ending::threw && !CCaseRun::survivesCrashes)
            continue;
        const CLineCheck::Outcome o = CLineCheck::CheckAll(p.line);
        ASSERT_TRUE(Failed(o, p.failing));
        EXPECT_EQ(o.ending, p.ending);
        const std::string report = CLineCheck::Describe(o);
        EXPECT_TRUE(Contains(report, "the segment from (" + std::to_string(p.failing.x0) + ", " +
                                         std::to_string(p.failing.y0) + ")"))
            << report;
        EXPECT_TRUE(Contains(report, p.report)) << report;
    }
}

// Right but slow: the million-pixel case, 2 million steps for 16 pixels shown,
// gets a warning beside the verdict.
TEST(LineCheck, WarnsOfACaseThatTakesFarLongerThanTheOracle)
{
    if (!CCaseRun::survivesCrashes)
        GTEST_SKIP() << "the walk over 2^32 steps after it cannot be stopped on this platform";
    const CLineCheck::Outcome o = CLineCheck::CheckAll(WalkingLine);
    ASSERT_FALSE(o.passed);
    ASSERT_EQ(o.warnings.size(), 1U);
    EXPECT_TRUE(Contains(o.warnings[0], "a million pixels out on both sides")) << o.warnings[0];
    EXPECT_TRUE(Contains(CLineCheck::Describe(o), "  warning: case ")) << CLineCheck::Describe(o);

    const CLineCheck::Outcome fast = CLineCheck::CheckAll(ScreenLine);
    EXPECT_TRUE(fast.warnings.empty()) << CLineCheck::Describe(fast);
}

TEST(LineCheck, MainRefusesAnEmptyFolderForThePictures)
{
    char program[] = "check";
    char empty[] = "";
    char* args[] = {program, empty, nullptr};
    std::string report;
    EXPECT_EQ(RunMain(2, args, TieGreaterLine, report), 1);
    EXPECT_TRUE(Contains(report, "empty name")) << report;
    EXPECT_FALSE(Contains(report, "Case ")) << report;
}

#if GTEST_HAS_DEATH_TEST
// Where a crash or a call past the time limit cannot be carried on from, the
// checker names the case before it ends.
TEST(LineCheckDeathTest, NamesTheCaseItCannotGoOnFrom)
{
    if (CCaseRun::survivesCrashes)
        GTEST_SKIP() << "here the checker goes on after both, as the tests above show";
    EXPECT_EXIT(CLineCheck::CheckAll(FarStoreLine), testing::ExitedWithCode(1),
                "The case fails: a column over the whole int range");
    EXPECT_EXIT(CLineCheck::CheckAll(WalkingLine), testing::ExitedWithCode(1),
                "The case fails: a column over the whole int range");
}
#endif
