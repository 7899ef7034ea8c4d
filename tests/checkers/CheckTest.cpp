// Both checkers against functions with one fault each, planted where learners
// put them. Every case number, pixel and count below was worked out by hand
// from the tables' order and the fault; the texts are what a learner reads.
// Pixel (x, y) has its centre at the point (x, y).
#include "CTestFolder.h"
#include "PlantedDepthFills.h"
#include "PlantedFills.h"
#include "PlantedLines.h"
#include "check/CDepthCheck.h"
#include "check/CLineCheck.h"
#include "check/CTriangleCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// The functions that start a process or close every descriptor, and the
// test's look for processes left behind, need POSIX calls; Windows runs each
// case in the checker's own process and has neither fault to catch.
#ifndef _WIN32
#include <csignal>
#include <unistd.h>
#endif

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t amber = 0xFFFFBF00U;
constexpr uint32_t white = 0xFFFFFFFFU;
constexpr uint32_t grid = 0xFF404040U;

using Check = CCheckOutcome (*)();
using Describe = std::string (*)(const CCheckOutcome&);

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// That the outcome failed on case number (from 1, as the report counts;
// 0 for a case of one's own), and that the report's first line says so.
testing::AssertionResult FailedAt(const CCheckOutcome& o, Describe describe, int number, const std::string& what)
{
    if (o.passed)
        return testing::AssertionFailure() << "passed";
    if (o.index + 1 != number)
        return testing::AssertionFailure() << "failed on case " << o.index + 1 << ": " << o.what;
    const std::string heading = number > 0 ? "Case " + std::to_string(number) + " of " : "The case fails: ";
    const std::string report = describe(o);
    if (report.rfind(heading, 0) != 0 || !Contains(report.substr(0, report.find('\n')), what))
        return testing::AssertionFailure() << report;
    return testing::AssertionSuccess();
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

TEST(Checkers, FindEachPlantedFaultAtItsFirstWrongPixel)
{
    struct Planted {
        const char* fault;
        Check check;
        Describe describe;
        int number;
        const char* shape;
        int x, y;
        uint32_t expected, found;
        int differing;
        const char* hint;
    };
    const Describe line = CLineCheck::Describe;
    const Describe fill = CTriangleCheck::Describe;
    const Planted planted[] = {
        // Ties come first in the line table at (0, 0)-(4, 2), whose ties at
        // steps 1 and 3 go down to (1, 1) and (3, 2); taken the other way,
        // each shows as a pixel one row up, so (1, 0) is the first wrong pixel
        // and four differ. Walked from the wrong end, the ties go the same wrong way.
        {"ties by > 0", [] { return CLineCheck::CheckAll(TieGreaterLine); }, line, 20,
         "the segment from (0, 0) to (4, 2) in an array 8 wide and 6 high, 5 of its pixels in it", 1, 0, black, amber,
         4, "reaches 0"},
        {"from the wrong end", [] { return CLineCheck::CheckAll(WrongEndLine); }, line, 20, "from (0, 0) to (4, 2)", 1,
         0, black, amber, 4, "walked from (x1, y1)"},
        // The first case that has two pixels: its end (1, 0) is missing.
        {"last pixel left out", [] { return CLineCheck::CheckAll(LastLeftOutLine); }, line, 2, "from (0, 0) to (1, 0)",
         1, 0, amber, black, 1, "last end"},
        // Clamped, (3, -4)-(6, 6) becomes (3, 0)-(6, 6), which starts at (3, 0)
        // where the whole segment has (4, 0): x = 3 + round(3 k / 10) at y = k - 4.
        // The straight and the shallow clipped cases before it clamp harmlessly.
        {"ends clamped", [] { return CLineCheck::CheckAll(ClampedEndsLine); }, line, 76, "from (3, -4) to (6, 6)", 3, 0,
         black, amber, 6, "clamped"},
        {"a point for equal ends", [] { return CLineCheck::CheckAll(PointForEqualEnds); }, line, 1,
         "from (2, 3) to (2, 3)", 2, 3, black, amber, 1, "equal ends"},
        {"a colour of its own", [] { return CLineCheck::CheckAll(AlwaysWhite); }, line, 2, "from (0, 0) to (1, 0)", 0,
         0, amber, white, 2, "colour"},

        // Triangle case 4, (2, 2), (3, 2), (2, 3), owns only (2, 2), on its top
        // and its left edge; (3, 2) and (2, 3) end the bottom right edge.
        {"every edge owns its pixels", [] { return CTriangleCheck::CheckAll(EveryEdgeFill); }, fill, 4,
         "the triangle (2, 2), (3, 2), (2, 3) in an array 8 wide and 6 high, 1 of its pixels in it", 3, 2, black, amber,
         2, "bottom or a right edge"},
        {"no edge owns its pixels", [] { return CTriangleCheck::CheckAll(NoEdgeFill); }, fill, 4,
         "the triangle (2, 2), (3, 2), (2, 3)", 2, 2, amber, black, 1, "top or a left edge"},
        // Case 5 is case 4 wound anticlockwise: taken as clockwise, (2, 2)'s
        // edges are a bottom and a right one, and it is left out.
        {"edges as if clockwise", [] { return CTriangleCheck::CheckAll(ClockwiseOnlyFill); }, fill, 5,
         "the triangle (2, 2), (2, 3), (3, 2)", 2, 2, amber, black, 1, "order of the vertices"},
        // Case 16, (3, -5), (12, 3), (2, 6), crosses row 0 from x = 2 + 6/11
        // to x = 8 + 5/8, so (3, 0) is inside; clamped to (3, 0) it is the top
        // vertex, on a right edge, and the clamped triangle lacks 6, 4 and 2
        // pixels of rows 0, 1 and 2.
        {"vertices clamped", [] { return CTriangleCheck::CheckAll(ClampedFill); }, fill, 16,
         "the triangle (3, -5), (12, 3), (2, 6)", 3, 0, amber, black, 12, "clamped"},
        // Case 25: at (0, 2) the edge function of (-10000000, 0) to
        // (10000001, 4) is 20000001 * 2 - 4 * 10000000 = 2, inside; in float
        // 20000001 is 20000000, the function 0, and the edge a right one.
        {"float edge functions", [] { return CTriangleCheck::CheckAll(FloatFill); }, fill, 25,
         "the triangle (-10000000, 0), (10000001, 4), (8, 16)", 0, 2, amber, black, 1, "2^24"},
        // Case 26 turns anticlockwise; at (12, 3) the edge function of
        // (76187476, 114170190) to (-68100225, -102051127) is
        // 16473353804970087 - 16473353804970088 = -1, inside. Beyond 2^53
        // double holds even integers only, both products are ...088, the
        // function 0, and the edge a right one.
        {"double edge functions", [] { return CTriangleCheck::CheckAll(DoubleFill); }, fill, 26,
         "the triangle (76187476, 114170190), (-68100225, -102051127), (-97741155, -73943055)", 12, 3, amber, black, 1,
         "exceed 2^53, where double"},
        // Case 27 covers the whole array, and twice its area, the edge
        // function of its first edge at its third vertex, is (2^32 - 1)^2:
        // past 2^63, it wraps to 1 - 2^33, the wrong turn, and every pixel is out.
        {"int64 edge functions", [] { return CTriangleCheck::CheckAll(Int64Fill); }, fill, 27,
         "the triangle (2147483647, -2147483648), (2147483647, 2147483647), (-2147483648, 2147483647)", 0, 0, amber,
         black, 144, "int64 overflows"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.fault);
        const CCheckOutcome o = p.check();
        ASSERT_TRUE(FailedAt(o, p.describe, p.number, ""));
        EXPECT_EQ(o.strayStores, 0);
        EXPECT_EQ(o.x, p.x);
        EXPECT_EQ(o.y, p.y);
        EXPECT_EQ(o.expectedColour.Argb(), p.expected);
        EXPECT_EQ(o.foundColour.Argb(), p.found);
        EXPECT_EQ(o.differing, p.differing);
        EXPECT_TRUE(Contains(o.hint, p.hint)) << o.hint;
        const std::string report = p.describe(o);
        EXPECT_TRUE(Contains(report, p.shape)) << report;
        EXPECT_TRUE(Contains(report, "first wrong pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"))
            << report;
        EXPECT_TRUE(
            Contains(report, std::to_string(p.differing) + (p.differing == 1 ? " pixel differs" : " pixels differ")))
            << report;
        EXPECT_TRUE(Contains(report, "\n  hint: ")) << report;
    }
}

// A store just outside the array is reported as such, with where it went,
// before anything is said about the pixels.
TEST(Checkers, ReportStoresOutsideTheArrayAndWhere)
{
    struct Stray {
        const char* fault;
        Check check;
        Describe describe;
        int number;
        const char* what;
        int strays;
        long long index;
        const char* where;
    };
    const Stray strays[] = {
        // Unclipped, the first line case across the top edge stores (8, -5)
        // to (8, -1) at pixels[8 - 5 * 16] and the four after it, 16 apart.
        {"a line across the top edge", [] { return CLineCheck::CheckAll(UnclippedLine); }, CLineCheck::Describe, 66,
         "across the top edge, downwards", 5, -72,
         "5 pixels of the guard bands changed, the first at pixels[-72], "
         "which is (8, -5) as x + y * width"},
        // One pixel past the end of the last row, and one before the first.
        {"a line past the last row",
         [] {
             return CLineCheck::Check(UnclippedLine, {14, 8, 16, 8, 16, 9, "past the last row", 2});
         },
         CLineCheck::Describe, 0, "past the last row", 1, 144, "pixels[144], which is (0, 9)"},
        {"a line before the first row",
         [] {
             return CLineCheck::Check(UnclippedLine, {1, 0, -1, 0, 16, 9, "before the first row", 2});
         },
         CLineCheck::Describe, 0, "before the first row", 1, -1, "pixels[-1], which is (15, -1)"},
        // A row below the array, all of it in the band after it.
        {"a line a row below the array",
         [] {
             return CLineCheck::Check(UnclippedLine, {3, 10, 5, 10, 16, 9, "a row below the array", 0});
         },
         CLineCheck::Describe, 0, "a row below the array", 3, 163, "pixels[163], which is (3, 10)"},
        // Unclipped, triangle case 16, (3, -5), (12, 3), (2, 6), stores its rows
        // -4 to -1 before the array: 2 + 3 + 4 + 5 pixels, the first (3, -4) at pixels[3 - 4 * 16].
        {"a triangle across the top edge", [] { return CTriangleCheck::CheckAll(UnclippedFill); },
         CTriangleCheck::Describe, 16, "across the top edge", 14, -61, "pixels[-61], which is (3, -4)"},
    };
    for (const Stray& s : strays) {
        SCOPED_TRACE(s.fault);
        const CCheckOutcome o = s.check();
        ASSERT_TRUE(FailedAt(o, s.describe, s.number, s.what));
        EXPECT_EQ(o.strayStores, s.strays);
        EXPECT_EQ(o.strayIndex, s.index);
        EXPECT_EQ(o.differing, 0);
        EXPECT_TRUE(Contains(o.hint, "clip before storing")) << o.hint;
        EXPECT_TRUE(Contains(s.describe(o), s.where)) << s.describe(o);
    }
}

namespace {

// Where the functions below that start a process write its pid, in the test's own folder.
std::string pidPath;

#ifndef _WIN32
// On the first case with an end off the array, starts a process that sleeps
// for a minute, holding the case's descriptors, and returns without drawing.
void ForkingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (screen.Contains(x0, y0) && screen.Contains(x1, y1)) {
        screen.Line(x0, y0, x1, y1, colour);
        return;
    }
    const pid_t sleeper = fork();
    if (sleeper == 0) {
        sleep(60);
        _exit(0);
    }
    if (std::FILE* pids = std::fopen(pidPath.c_str(), "a")) {
        std::fprintf(pids, "%ld\n", static_cast<long>(sleeper));
        std::fclose(pids);
    }
}

// On the first case with an end off the array, closes every descriptor and
// sleeps for half a minute, then returns without drawing.
void ClosingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (screen.Contains(x0, y0) && screen.Contains(x1, y1)) {
        screen.Line(x0, y0, x1, y1, colour);
        return;
    }
    const long open = sysconf(_SC_OPEN_MAX);
    for (int fd = 0; fd < (open > 0 && open < 65536 ? open : 65536); ++fd)
        close(fd);
    for (int s = 0; s < 30; ++s)
        sleep(1);
}

// On the first case with an end off the array, sends itself SIGKILL.
void KilledLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (!screen.Contains(x0, y0) || !screen.Contains(x1, y1))
        kill(getpid(), SIGKILL);
    screen.Line(x0, y0, x1, y1, colour);
}
#endif

// Kept here, where the compiler cannot see that nothing reads them, so that
// the allocations below are made.
std::vector<char*> hoard;

// Allocates and touches 64 MiB after 64 MiB, up to 16 GiB, with new or with
// malloc(), whose result it uses unchecked.
void Hoard(bool withMalloc)
{
    constexpr size_t chunk = size_t{64} << 20;
    for (int i = 0; i < 256; ++i) {
        hoard.push_back(withMalloc ? static_cast<char*>(std::malloc(chunk)) : new char[chunk]);
        for (size_t page = 0; page < chunk; page += 4096)
            hoard.back()[page] = static_cast<char>(i);
    }
}

// On the first case with a vertex off the array, hoards memory (with new or
// with malloc()) before it fills the triangle.
template <bool withMalloc>
void HoardingFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  CColor colour)
{
    if (!screen.Contains(x0, y0) || !screen.Contains(x1, y1) || !screen.Contains(x2, y2))
        Hoard(withMalloc);
    screen.FillTriangle(x0, y0, x1, y1, x2, y2, colour);
}

// Waits a while for each process whose pid is in the file at path to end, and
// ends those that have not; returns their pids, and sets started to how many there were.
std::string LeftRunning(const std::string& path, int& started)
{
    started = 0;
    std::string left;
#ifndef _WIN32
    std::FILE* pids = std::fopen(path.c_str(), "r");
    if (pids == nullptr)
        return left;
    // Ended, or ended and not yet reaped: a zombie, which is what a process
    // whose parent is gone stays where the first process reaps no one.
    const auto running = [](long pid) {
        if (kill(static_cast<pid_t>(pid), 0) != 0)
            return false;
        char stat[64];
        std::snprintf(stat, sizeof stat, "/proc/%ld/stat", pid);
        std::FILE* in = std::fopen(stat, "r");
        if (in == nullptr)
            return true;
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, in) != nullptr;
        std::fclose(in);
        const char* state = read ? std::strrchr(line, ')') : nullptr;
        return state == nullptr || (state[2] != 'Z' && state[2] != 'X');
    };
    for (long pid; std::fscanf(pids, "%ld", &pid) == 1;) {
        ++started;
        // SIGKILL ends a process soon after it is sent, not at once.
        for (int look = 0; look < 500 && running(pid); ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running(pid)) {
            kill(static_cast<pid_t>(pid), SIGKILL);
            left += " " + std::to_string(pid);
        }
    }
    std::fclose(pids);
#else
    (void)path;
#endif
    return left;
}

// A function that does not come back from a case, and what the checker says of it.
struct Unreturned {
    const char* name;
    Check check;
    Describe describe;
    CCaseRun::Ending ending;
    int number;
    const char* what;
    const char* said;
    // Whether the function starts processes, which must all be gone after the case.
    bool starts;
};

// The first case with an end or a vertex off the array; the first whose
// start or first vertex is over 2^30 rows off, 2^35 pixels (128 GiB) before
// the array; the first line whose walk is 2^32 steps long and the first
// triangle whose bounding box is 4 million pixels a side.
const Unreturned unreturned[] = {
    {"LineThrows", [] { return CLineCheck::CheckAll(ThrowingLine); }, CLineCheck::Describe, CCaseRun::Ending::threw, 66,
     "across the top edge, downwards", "\n  the line function threw \"an end is off the array\"\n", false},
    {"LineStoresFarAway", [] { return CLineCheck::CheckAll(FarStoreLine); }, CLineCheck::Describe,
     CCaseRun::Ending::crashed, 106, "a column over the whole int range",
     "  hint: a crash on a case is most often a store far outside the array: clip before storing", false},
    {"LineWalksEveryStep", [] { return CLineCheck::CheckAll(WalkingLine); }, CLineCheck::Describe,
     CCaseRun::Ending::timedOut, 106, "a column over the whole int range",
     "\n  the line function did not return within 2 s and was stopped\n  hint: a walk over every step", false},
    {"LineCallsExit", [] { return CLineCheck::CheckAll(ExitingLine); }, CLineCheck::Describe, CCaseRun::Ending::crashed,
     66, "across the top edge, downwards", "\n  the line function ended the program with exit status 3\n", false},
    {"FillThrows", [] { return CTriangleCheck::CheckAll(ThrowingFill); }, CTriangleCheck::Describe,
     CCaseRun::Ending::threw, 16, "across the top edge", "\n  the fill threw \"a vertex is off the array\"\n", false},
    {"FillStoresFarAway", [] { return CTriangleCheck::CheckAll(FarStoreFill); }, CTriangleCheck::Describe,
     CCaseRun::Ending::crashed, 27, "over the whole int32 range, covering the array",
     "  hint: a crash on a case is most often a store far outside the array: clip before storing", false},
    {"FillVisitsTheWholeBox", [] { return CTriangleCheck::CheckAll(WholeBoxFill); }, CTriangleCheck::Describe,
     CCaseRun::Ending::timedOut, 24, "a million pixels out on every side",
     "\n  the fill did not return within 2 s and was stopped\n  hint: a fill that visits every pixel", false},
    {"FillCallsExit", [] { return CTriangleCheck::CheckAll(ExitingFill); }, CTriangleCheck::Describe,
     CCaseRun::Ending::crashed, 16, "across the top edge", "\n  the fill ended the program with exit status 3\n",
     false},
#ifndef _WIN32
    // The first line case with an end off the array is the column x = 8 from
    // y = -5 down, so (8, 0) is the first pixel it leaves undrawn.
    {"LineStartsASleeperAndReturns", [] { return CLineCheck::CheckAll(ForkingLine); }, CLineCheck::Describe,
     CCaseRun::Ending::returned, 66, "across the top edge, downwards",
     "\n  first wrong pixel (8, 0), rows from the top: expected the line's colour 0xFFFFBF00, found the background "
     "0xFF000000\n",
     true},
    {"LineClosesEveryDescriptorAndSleeps", [] { return CLineCheck::CheckAll(ClosingLine); }, CLineCheck::Describe,
     CCaseRun::Ending::timedOut, 66, "across the top edge, downwards",
     "\n  the line function did not return within 2 s and was stopped\n", false},
    // As the system ends a process that takes too much of its memory.
    {"LineIsKilled", [] { return CLineCheck::CheckAll(KilledLine); }, CLineCheck::Describe,
     CCaseRun::Ending::outOfMemory, 66, "across the top edge, downwards",
     "\n  the line function was killed (signal 9, not by the checker), most often by the system for taking too much "
     "memory\n",
     false},
#endif
    // The depth checker's first case with a vertex off the array, the first
    // with a vertex over 2^30 rows off, the first whose box is 4 million a side.
    {"DepthFillThrows", [] { return CDepthCheck::CheckAll(nullptr, ThrowingDepthFill); }, CDepthCheck::Describe,
     CCaseRun::Ending::threw, 3, "a nearer triangle drawn over a farther one",
     "\n  the fill threw \"a vertex off the array\"\n", false},
    {"DepthFillStoresFarAway", [] { return CDepthCheck::CheckAll(nullptr, FarStoreDepthFill); }, CDepthCheck::Describe,
     CCaseRun::Ending::crashed, 14, "over the whole int32 range",
     "  hint: a crash on a case is most often a store far outside the array: clip before storing", false},
    {"DepthFillVisitsTheWholeBox", [] { return CDepthCheck::CheckAll(nullptr, WholeBoxDepthFill); },
     CDepthCheck::Describe, CCaseRun::Ending::timedOut, 13, "a million pixels out on every side",
     "\n  the fill did not return within 2 s and was stopped\n  hint: a fill that visits every pixel", false},
    {"FillTakesMemoryWithoutBound", [] { return CTriangleCheck::CheckAll(HoardingFill<false>); },
     CTriangleCheck::Describe, CCaseRun::Ending::outOfMemory, 16, "across the top edge",
     "\n  the fill ran out of memory: an allocation failed", false},
    {"FillUsesAFailedMallocUnchecked", [] { return CTriangleCheck::CheckAll(HoardingFill<true>); },
     CTriangleCheck::Describe, CCaseRun::Ending::outOfMemory, 16, "across the top edge",
     "\n  the fill ran out of memory: it was ended by signal 11", false},
};

class Unreturning : public testing::TestWithParam<Unreturned> {};

void PrintTo(const Unreturned& u, std::ostream* out)
{
    *out << u.name;
}

} // namespace

// A function that throws, crashes, runs past the time limit, runs out of
// memory or ends the program on a case fails that case, and the report names
// it with what happened; one that returns is judged on its pixels, whatever
// it left running, and nothing it started outlives the case.
TEST_P(Unreturning, FailsTheCaseAndSaysHow)
{
    const Unreturned& u = GetParam();
    if (u.ending != CCaseRun::Ending::threw && !CCaseRun::survivesCrashes)
        GTEST_SKIP() << "here the checker cannot go on after it (CheckersDeathTest)";
    if (Contains(u.said, "ran out of memory") && !CCaseRun::BoundsMemory())
        GTEST_SKIP() << "a case's memory is not bounded here";
    const CTestFolder own;
    pidPath = own.Path("pids");
    const CCheckOutcome o = u.check();
    int started = 0;
    EXPECT_EQ(LeftRunning(pidPath, started), "") << "processes the function started outlived the case";
    EXPECT_EQ(started > 0, u.starts);
    ASSERT_TRUE(FailedAt(o, u.describe, u.number, u.what));
    EXPECT_EQ(o.ending, u.ending) << u.describe(o);
    EXPECT_TRUE(Contains(u.describe(o), u.said)) << u.describe(o);
}

INSTANTIATE_TEST_SUITE_P(Checkers, Unreturning, testing::ValuesIn(unreturned),
                         [](const testing::TestParamInfo<Unreturned>& row) { return row.param.name; });

#if GTEST_HAS_DEATH_TEST
// Where a crash or a call past the time limit cannot be carried on from, the
// checker names the case before it ends.
TEST(CheckersDeathTest, NameTheCaseTheyCannotGoOnFrom)
{
    if (CCaseRun::survivesCrashes)
        GTEST_SKIP() << "here the checkers go on after both, as Checkers/Unreturning shows";
    for (const Unreturned& u : unreturned) {
        SCOPED_TRACE(u.name);
        const bool ends = u.ending == CCaseRun::Ending::crashed || u.ending == CCaseRun::Ending::timedOut;
        if (ends && !Contains(u.said, "exit status")) {
            EXPECT_EXIT(u.check(), testing::ExitedWithCode(1), std::string("The case fails: ") + u.what);
        }
    }
}
#endif

namespace {

using Main = int (*)(int argc, char* argv[], std::FILE* out);

// Runs main with a file of its own for the report; returns the exit status, the report in report.
int RunMain(Main main, std::vector<std::string> args, std::string& report)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return -1;
    const int status = main(static_cast<int>(args.size()), argv.data(), out);
    std::rewind(out);
    report.clear();
    for (int c; (c = std::fgetc(out)) != EOF;)
        report += static_cast<char>(c);
    std::fclose(out);
    return status;
}

} // namespace

// What a learner runs: the report, the pictures in the folder named, and the exit status.
TEST(Checkers, MainReportsWritesThePicturesAndExitsWithTheVerdict)
{
    // A square of the pictures, 16 screen pixels to an array pixel, the last
    // row and column of each square a grey grid line.
    struct Square {
        int x, y;
        uint32_t expected, actual;
    };
    struct Program {
        const char* checker;
        Main failing, passing;
        const char* name;
        int width, height; // of the pictures
        const char* report;
        Square squares[2];
        const char* passed;
    };
    const Program programs[] = {
        // (1, 0) is amber in what was drawn and black in what was expected, (1, 1) the other way round.
        {"line",
         [](int argc, char* argv[], std::FILE* out) { return CLineCheck::Main(argc, argv, TieGreaterLine, out); },
         [](int argc, char* argv[], std::FILE* out) { return CLineCheck::Main(argc, argv, ScreenLine, out); },
         "line",
         128,
         96,
         "Case 20 of 112 fails (the 19 before it pass): half-way ties, shallow, right and down\n"
         "  the segment from (0, 0) to (4, 2) in an array 8 wide and 6 high, 5 of its pixels in it\n"
         "  first wrong pixel (1, 0), rows from the top: expected the background 0xFF000000, found the line's colour "
         "0xFFFFBF00\n  4 pixels differ from the oracle's\n",
         {{1, 0, black, amber}, {1, 1, amber, black}},
         "All 112 cases pass.\n"},
        // (3, 2) is amber in what was filled and black in what was expected, (2, 2) amber in both.
        {"triangle",
         [](int argc, char* argv[], std::FILE* out) { return CTriangleCheck::Main(argc, argv, EveryEdgeFill, out); },
         [](int argc, char* argv[], std::FILE* out) { return CTriangleCheck::Main(argc, argv, OracleFill, out); },
         "triangle",
         128,
         96,
         "Case 4 of 33 fails (the 3 before it pass): the smallest triangle: one pixel, at its top left vertex\n"
         "  the triangle (2, 2), (3, 2), (2, 3) in an array 8 wide and 6 high, 1 of its pixels in it\n"
         "  first wrong pixel (3, 2), rows from the top: expected the background 0xFF000000, found the triangle's "
         "colour 0xFFFFBF00\n  2 pixels differ from the oracle's\n",
         {{3, 2, black, amber}, {2, 2, amber, amber}},
         "All 33 cases pass.\n"},
        // Case 1's triangle at depth 100 has (1, 1) at its top left vertex, which a reversed test leaves out.
        {"depth",
         [](int argc, char* argv[], std::FILE* out) { return CDepthCheck::Main(argc, argv, ReversedTestFill, out); },
         [](int argc, char* argv[], std::FILE* out) {
             return CDepthCheck::Main(argc, argv, EveryDepthClear, FrameworkDepthFill, out);
         },
         "depth",
         192,
         128,
         "Case 1 of 15 fails: one triangle, nearer than the buffer's old depths\n"
         "  the triangle (1, 1, z 100), (10, 1, z 100), (1, 6, z 100) in an array 12 wide and 8 high, 29 of its "
         "pixels in it\n  first wrong pixel (1, 1), rows from the top: expected the triangle's colour 0xFFFFBF00, "
         "found the background 0xFF000000\n  29 pixels differ from the oracle's\n",
         {{1, 1, amber, black}, {0, 0, black, black}},
         "All 15 cases pass.\n"},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.checker);
        const CTestFolder own;
        const std::string folder = own.Path("pictures");
        const std::string stem = folder + "/" + p.name;
        std::string report;
        EXPECT_EQ(RunMain(p.failing, {"check", folder}, report), 1);
        EXPECT_EQ(report.rfind(p.report, 0), 0U) << report;
        std::string pictures = "  pictures: ";
        pictures.append(stem)
            .append(".expected.png and ")
            .append(stem)
            .append(".actual.png, each pixel drawn 16 x 16\n");
        EXPECT_TRUE(Contains(report, pictures)) << report;
        CImage actual;
        CImage expected;
        ASSERT_TRUE(actual.ReadPng(stem + ".actual.png"));
        ASSERT_TRUE(expected.ReadPng(stem + ".expected.png"));
        EXPECT_EQ(actual.width, p.width);
        EXPECT_EQ(actual.height, p.height);
        for (const Square& s : p.squares) {
            EXPECT_EQ(expected.At(16 * s.x + 4, 16 * s.y + 4), s.expected) << s.x << ", " << s.y;
            EXPECT_EQ(actual.At(16 * s.x + 4, 16 * s.y + 4), s.actual) << s.x << ", " << s.y;
            EXPECT_EQ(actual.At(16 * s.x + 15, 16 * s.y + 4), grid) << s.x << ", " << s.y;
        }

        EXPECT_EQ(RunMain(p.passing, {"check"}, report), 0);
        EXPECT_TRUE(Contains(report, p.passed)) << report;

        EXPECT_EQ(RunMain(p.passing, {"check", folder, "more"}, report), 1);
        EXPECT_EQ(report.rfind("usage: check [FOLDER]\nchecks a ", 0), 0U) << report;
        EXPECT_TRUE(Contains(report, "FOLDER/" + std::string(p.name) + ".expected.png")) << report;

        // Rather than the pictures written at the top of the disk.
        EXPECT_EQ(RunMain(p.failing, {"check", ""}, report), 1);
        EXPECT_TRUE(Contains(report, "empty name")) << report;
        EXPECT_FALSE(Contains(report, "Case ")) << report;
    }
}

namespace {

// Where the tracing functions below write a line for each of their calls, as
// a learner's own tracing would.
std::string tracePath;

void Trace()
{
    if (std::FILE* trace = std::fopen(tracePath.c_str(), "a")) {
        std::fputs("called\n", trace);
        std::fclose(trace);
    }
}

void TracingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    Trace();
    screen.Line(x0, y0, x1, y1, colour);
}

void TracingFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    Trace();
    screen.FillTriangle(x0, y0, x1, y1, x2, y2, colour);
}

} // namespace

// A case calls the learner's function once for each segment or triangle it
// draws, and no more: what the function prints, or does beside the array,
// shows once for each.
TEST(Checkers, CallTheFunctionOnceForEachSegmentOrTriangleOfACase)
{
    struct Traced {
        const char* name;
        Check check;
        int calls;
    };
    const Traced traced[] = {
        {"a segment",
         [] {
             return CLineCheck::Check(TracingLine, {0, 0, 4, 2, 8, 6, "a segment", 5});
         },
         1},
        {"a triangle",
         [] {
             return CTriangleCheck::Check(TracingFill, {{{1, 1, 6, 1, 1, 4}}, 8, 6, "a triangle", 11});
         },
         1},
        {"a mesh of two triangles",
         [] {
             return CTriangleCheck::Check(TracingFill,
                                          {{{1, 1, 5, 1, 1, 5}, {5, 1, 5, 5, 1, 5}}, 8, 6, "a square", 16});
         },
         2},
    };
    for (const Traced& t : traced) {
        SCOPED_TRACE(t.name);
        const CTestFolder own;
        tracePath = own.Path("trace");
        EXPECT_TRUE(t.check().passed);
        std::string trace;
        if (std::FILE* in = std::fopen(tracePath.c_str(), "r")) {
            for (int c; (c = std::fgetc(in)) != EOF;)
                trace += static_cast<char>(c);
            std::fclose(in);
        }
        std::string once;
        for (int i = 0; i < t.calls; ++i)
            once += "called\n";
        EXPECT_EQ(trace, once);
    }
}

// The projects' own rasterisers, and the triangle oracle's fill, pass every case.
TEST(Checkers, PassEveryCaseWithTheProjectsOwnRasterisers)
{
    struct Right {
        const char* name;
        Check check;
        Describe describe;
        size_t cases;
    };
    const Right rights[] = {
        {"CScreen::Line", [] { return CLineCheck::CheckAll(ScreenLine); }, CLineCheck::Describe,
         CLineCheck::Cases().size()},
        {"CScreen::FillTriangle", [] { return CTriangleCheck::CheckAll(ScreenFill); }, CTriangleCheck::Describe,
         CTriangleCheck::Cases().size()},
        {"CTriangleOracle::Fill", [] { return CTriangleCheck::CheckAll(OracleFill); }, CTriangleCheck::Describe,
         CTriangleCheck::Cases().size()},
    };
    for (const Right& r : rights) {
        SCOPED_TRACE(r.name);
        const CCheckOutcome o = r.check();
        EXPECT_TRUE(o.passed) << r.describe(o);
        EXPECT_EQ(o.casesPassed, static_cast<int>(r.cases));
    }
}

// Right but slow: the line walked over every one of the million-pixel case's
// 2 million steps for 16 pixels shown, the triangle's box of 4000 pixels a
// side (16 million for the oracle's 144), each warned of beside the verdict;
// and nothing said of fast ones.
TEST(Checkers, WarnOfACaseFarSlowerThanTheOracleOnly)
{
    if (!CCaseRun::survivesCrashes)
        GTEST_SKIP() << "the slow functions' calls after their slow cases cannot be stopped on this platform";
    struct Timed {
        const char* name;
        Check check;
        Describe describe;
        const char* warned;
        const char* what;
    };
    const Timed timed[] = {
        {"a walk over every step", [] { return CLineCheck::CheckAll(WalkingLine); }, CLineCheck::Describe,
         "  warning: case 105 took ", "a million pixels out on both sides"},
        {"a visit to every pixel of the box", [] { return CTriangleCheck::CheckAll(WholeBoxFill); },
         CTriangleCheck::Describe, "  warning: case 23 took ", "a thousand pixels out on every side"},
        {"CScreen::Line", [] { return CLineCheck::CheckAll(ScreenLine); }, CLineCheck::Describe, nullptr, nullptr},
        {"CScreen::FillTriangle", [] { return CTriangleCheck::CheckAll(ScreenFill); }, CTriangleCheck::Describe,
         nullptr, nullptr},
        {"CTriangleOracle::Fill", [] { return CTriangleCheck::CheckAll(OracleFill); }, CTriangleCheck::Describe,
         nullptr, nullptr},
    };
    for (const Timed& t : timed) {
        SCOPED_TRACE(t.name);
        const CCheckOutcome o = t.check();
        ASSERT_EQ(o.warnings.size(), t.warned != nullptr ? 1U : 0U) << t.describe(o);
        if (t.warned != nullptr) {
            EXPECT_TRUE(Contains(t.describe(o), t.warned)) << t.describe(o);
            EXPECT_TRUE(Contains(o.warnings[0], t.what)) << o.warnings[0];
        }
    }
}
