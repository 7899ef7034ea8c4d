// What the window shows and how the program ends, in a real window on a
// private display. Each behaviour is written once; CTest runs these on every
// display and launcher they apply to (CTestedProgram.h).

#include "EndToEndTest.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CProcess::Clock;

constexpr auto frameDelay = 20ms;

// One look at the window: when the grab began and ended, and how many of the
// figure's segments it showed (-1: not the first k segments for any k).
struct CShot {
    Clock::time_point begun;
    Clock::time_point done;
    int segments;
};

// Grabs the window over and over until it shows the whole figure; every grab
// goes into shots, the last one into picture.
void WatchTheDrawing(CDisplay& display, std::vector<CShot>& shots, CImage& picture)
{
    const auto deadline = Clock::now() + 60s;
    int shown = 0;
    while (Clock::now() < deadline) {
        CShot shot = {Clock::now(), {}, -1};
        ASSERT_TRUE(display.Grab(picture)) << "the window went away";
        shot.done = Clock::now();
        shot.segments = ReferencePrefix(picture);
        shots.push_back(shot);
        shown = std::max(shown, shot.segments);
        if (shot.segments == 360)
            return;
        // Once drawing has begun every picture is part of the figure.
        if (shot.segments < 0 && picture.Count(0xFFFFFFFFU) > 0) {
            ASSERT_TRUE(SameImage(picture, ReferenceFigure(shown + 1), "window_drawing"))
                << "not the first k segments for any k, after " << shown << " were shown";
        }
        std::this_thread::sleep_for(2ms);
    }
    FAIL() << "the figure was not completed within a minute";
}

class FigureTest : public EndToEndTest, public testing::WithParamInterface<const char*> {};

} // namespace

// While the figure is drawn the window shows its first k segments, k growing
// a segment a frame and never faster than one per 20 ms; once it is done,
// exactly the figure, which stays until a close request in the idle phase
// ends the program with status 0. The same with each of SDL's renderers.
TEST_P(FigureTest, GrowsASegmentAFrameThenStaysUntilClosed)
{
    const std::string renderer = GetParam();
    if (renderer != "default" && !Tested().HasRenderer(renderer))
        GTEST_SKIP() << "SDL has no " << renderer << " renderer on this platform";
    CDisplay::Env env;
    if (renderer != "default")
        env["SDL_RENDER_DRIVER"] = renderer;
    ASSERT_NO_FATAL_FAILURE(Launch({}, env));
    std::vector<CShot> shots;
    CImage picture;
    ASSERT_NO_FATAL_FAILURE(WatchTheDrawing(display, shots, picture));
    ASSERT_TRUE(SameImage(picture, ReferenceFigure(), "window_figure_" + renderer));

    // Grabs before the window's first frame may show anything.
    size_t first = 0;
    while (shots[first].segments < 0)
        ++first;
    std::set<int> seen;
    for (size_t i = first; i < shots.size(); ++i) {
        ASSERT_GE(shots[i].segments, 0) << "grab " << i << " is not a prefix of the figure";
        if (i > first) {
            EXPECT_GE(shots[i].segments, shots[i - 1].segments) << "the figure shrank at grab " << i;
        }
        if (shots[i].segments > 0 && shots[i].segments < 360)
            seen.insert(shots[i].segments);
    }
    // A program that drew the figure in a few frames, or showed nothing until
    // the end, shows only a few of the prefixes.
    EXPECT_GE(seen.size(), 20U) << "distinct partial figures seen in " << shots.size() - first << " grabs";

    // A grab that shows k segments began before segment k + 1 reached the
    // screen, and one that shows m was done after segment m did; between the
    // two segments lie m - k - 1 frame delays. A compositor may show a frame
    // up to one frame late, which one frame of slack allows for.
    int fastest = 0;
    size_t from = first;
    size_t to = first;
    for (size_t i = first; i < shots.size(); ++i) {
        for (size_t j = i + 1; j < shots.size(); ++j) {
            const auto allowed = (shots[j].done - shots[i].begun) / frameDelay + 2;
            const int excess = shots[j].segments - shots[i].segments - static_cast<int>(allowed);
            if (excess > fastest) {
                fastest = excess;
                from = i;
                to = j;
            }
        }
    }
    EXPECT_EQ(fastest, 0) << "from a grab showing " << shots[from].segments << " segments to one showing "
                          << shots[to].segments << " "
                          << std::chrono::duration<double>(shots[to].done - shots[from].begun).count()
                          << " s later: faster than a segment per 20 ms";
    std::printf("%s renderer: %zu grabs while drawing, %zu partial figures seen; figure complete %.3f s after start\n",
                renderer.c_str(), shots.size() - first, seen.size(),
                std::chrono::duration<double>(shots.back().done - program.started).count());

    // The idle phase keeps the finished picture on screen.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display.Grab(picture));
    EXPECT_TRUE(SameImage(picture, ReferenceFigure(), "window_idle_" + renderer));
    EXPECT_TRUE(program.Running());

    ASSERT_TRUE(display.RequestClose());
    ExpectCleanExitAfterTheWholeFigure();
}

INSTANTIATE_TEST_SUITE_P(EveryRenderer, FigureTest, testing::Values("default", "software", "opengl", "opengles2"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// A close request while drawing waits in the queue: the figure still gets
// all its frames, then the program ends with status 0. Arguments on the
// command line change nothing.
TEST_F(EndToEndTest, CloseWhileDrawingWaitsForTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(Launch({"--help", "-w", "1", "file.txt"}));
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    ASSERT_TRUE(display.RequestClose());
    WaitForTheFinishedFigure("window_after_close");
    ExpectCleanExitAfterTheWholeFigure();
}

class SignalTest : public EndToEndTest, public testing::WithParamInterface<int> {};

// SDL turns SIGINT and SIGTERM into a quit request, which waits like a close.
TEST_P(SignalTest, WhileDrawingWaitsForTheFigure)
{
    if (!display.SignalsReachTheProgram()) {
        GTEST_SKIP() << "a signal would reach the launcher, not the program: Windows programs have no SIGINT or "
                        "SIGTERM";
    }
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    program.Signal(GetParam());
    WaitForTheFinishedFigure("window_after_signal");
    ExpectCleanExitAfterTheWholeFigure();
}

INSTANTIATE_TEST_SUITE_P(InterruptAndTerminate, SignalTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });
