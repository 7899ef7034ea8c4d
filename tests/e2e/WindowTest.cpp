// What the window shows and how the program ends, in a real window on a
// private display. Each behaviour is written once; CTest runs these on every
// display and launcher they apply to (CTestedProgram.h).

#include "EndToEndTest.h"
#include "FigureGrowth.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"
#include "Timeouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CProcess::Clock;

// Grabs the window over and over until it shows the whole figure; every grab
// goes into looks, timed from the program's start, the last one into picture.
void WatchTheDrawing(CDisplay& display, Clock::time_point started, std::vector<CLook>& looks, CImage& picture)
{
    const auto since = [started] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    const auto deadline = Clock::now() + Scaled(60s);
    int shown = 0;
    while (Clock::now() < deadline) {
        const auto begun = Clock::now();
        CLook look = {since(), 0, -1};
        ASSERT_TRUE(display.Grab(picture)) << "the window went away";
        look.done = since();
        look.segments = ReferencePrefix(picture);
        // A frame the X library sends in parts (without shared memory) can be
        // grabbed half-copied: the figure shown until then is what it saw.
        if (look.segments < 0)
            look.segments = ReferenceTornPrefix(picture);
        looks.push_back(look);
        shown = std::max(shown, look.segments);
        if (look.segments == 360)
            return;
        // Once drawing has begun every picture is part of the figure.
        if (look.segments < 0 && picture.Count(0xFFFFFFFFU) > 0) {
            ASSERT_TRUE(SameImage(picture, ReferenceFigure(shown + 1), "window_drawing"))
                << "not the first k segments for any k, after " << shown << " were shown";
        }
        // Two looks a 20 ms frame see each partial figure the program shows;
        // looking more often only takes the processors from it and its display.
        std::this_thread::sleep_until(begun + 10ms);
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
    std::vector<CLook> looks;
    CImage picture;
    ASSERT_NO_FATAL_FAILURE(WatchTheDrawing(display, program.started, looks, picture));
    ASSERT_TRUE(SameImage(picture, ReferenceFigure(), "window_figure_" + renderer));
    // A program that drew the figure in a few frames, or showed nothing until
    // the end, shows only a few of the partial figures.
    EXPECT_EQ(FigureGrowthFault(looks, 20), "");
    std::printf("%s renderer: %zu grabs while drawing; figure complete %.0f ms after start\n", renderer.c_str(),
                looks.size(), looks.back().done);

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
