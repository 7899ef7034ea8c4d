// The real program in a real window, on a private virtual X display.

#include "CProcess.h"
#include "CXWindow.h"
#include "CXvfb.h"
#include "ImageMatch.h"
#include "PictureWait.h"
#include "ReferenceFigure.h"
#ifdef CURVANEL_WINE_PREFIX
#include "CWine.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto drawingPhase = 7200ms; // 360 frames of at least 20 ms
constexpr auto frameDelay = 20ms;

// One look at the window: when the grab began and ended, and how many of the
// figure's segments it showed (-1: not a prefix of the figure).
struct CShot {
    CProcess::Clock::time_point begun;
    CProcess::Clock::time_point done;
    int segments;
};

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
        ASSERT_TRUE(x.Connect(xvfb.Display()));
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(x.Find("Curvanel", 60s)) << "no window titled Curvanel";
    }

#ifdef CURVANEL_WINE_PREFIX
    // The Windows build, under Wine on this display, in a session of its own.
    bool StartProgram()
    {
        return wine.Start(program, argv,
                          {{"DISPLAY", xvfb.Display()},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           { "SDL_RENDER_DRIVER",
                             std::nullopt }});
    }
#else
    bool StartProgram()
    {
        // The GL stack leaks a few blocks from libraries it has unloaded by
        // exit, where no suppression can name them; the in-process tests keep
        // leak checking on for the program's own code.
        return program.Start(argv, {{"DISPLAY", xvfb.Display()},
                                    {"ASAN_OPTIONS", "detect_leaks=0"},
                                    {"SDL_VIDEODRIVER", std::nullopt},
                                    {"SDL_RENDER_DRIVER", std::nullopt},
                                    {"WAYLAND_DISPLAY", std::nullopt}});
    }
#endif

    // Waits until the first segment shows, so the program is past its set-up
    // and in the drawing phase.
    void WaitForDrawing()
    {
        ASSERT_TRUE(WaitForWhite([this](CImage& picture) { return x.Grab(picture); }, 1, 60s))
            << "nothing was drawn, or the window went away";
    }

    // Grabs the window over and over until it shows the whole figure; the
    // last grab is left in picture.
    void WatchTheDrawing(std::vector<CShot>& shots, CImage& picture)
    {
        const auto deadline = CProcess::Clock::now() + 60s;
        while (CProcess::Clock::now() < deadline) {
            CShot shot = {CProcess::Clock::now(), {}, -1};
            ASSERT_TRUE(x.Grab(picture)) << "the window went away";
            shot.done = CProcess::Clock::now();
            shot.segments = ReferencePrefix(picture);
            shots.push_back(shot);
            if (shot.segments == 360)
                return;
            // Once drawing has begun every picture is part of the figure.
            if (shot.segments < 0 && picture.Count(0xFFFFFFFFU) > 0) {
                int shown = 0;
                for (const CShot& s : shots)
                    shown = std::max(shown, s.segments);
                ASSERT_TRUE(SameImage(picture, ReferenceFigure(shown + 1), "window_drawing"))
                    << "not the first k segments for any k, after " << shown << " were shown";
            }
            std::this_thread::sleep_for(2ms);
        }
        FAIL() << "the figure was not completed";
    }

    void ExpectCleanExitAfterTheWholeFigure()
    {
        ASSERT_TRUE(program.Wait(60s)) << "still running";
        EXPECT_EQ(program.status, 0);
        EXPECT_EQ(program.output, "");
        EXPECT_GE(program.ended - program.started, drawingPhase);
    }

    std::vector<std::string> argv = {CURVANEL_BINARY};
    CXvfb xvfb;
    CXWindow x;
#ifdef CURVANEL_WINE_PREFIX
    CWine wine{CURVANEL_WINE_PREFIX};
#endif
    CProcess program;
};

class EndToEndWithArgumentsTest : public EndToEndTest {
protected:
    EndToEndWithArgumentsTest() { argv = {CURVANEL_BINARY, "--help", "-w", "1", "file.txt"}; }
};

} // namespace

// While the figure is drawn the window shows its first k segments, k growing
// one frame at a time; once it is done, exactly the figure, which stays until
// a close request, and that ends the program with status 0.
TEST_F(EndToEndTest, WindowShowsTheFigureGrowThenClosesOnRequest)
{
    std::vector<CShot> shots;
    CImage picture;
    ASSERT_NO_FATAL_FAILURE(WatchTheDrawing(shots, picture));
    ASSERT_TRUE(SameImage(picture, ReferenceFigure(), "window_figure"));

    // Until the first segment shows, the window may still be being set up.
    size_t first = 0;
    while (shots[first].segments < 1)
        ++first;
    std::set<int> seen;
    for (size_t i = first; i < shots.size(); ++i) {
        if (i > first) {
            EXPECT_GE(shots[i].segments, shots[i - 1].segments) << "grab " << i;
        }
        if (shots[i].segments < 360)
            seen.insert(shots[i].segments);
    }
    // A program that drew the figure in a few frames, or showed nothing until
    // the end, shows only a few of the prefixes.
    EXPECT_GE(seen.size(), 20U) << "distinct partial figures seen in " << shots.size() - first << " grabs";

    // A grab that shows k segments came before segment k + 1 was presented,
    // so from it to the grab that first showed all 360 the program spent at
    // least the 359 - k frame delays in between. The earliest such grab is the
    // last one before the first segment, if there was one.
    const CShot& from = first > 0 && shots[first - 1].segments == 0 ? shots[first - 1] : shots[first];
    const auto drawn = shots.back().done - from.begun;
    EXPECT_GE(drawn, (359 - from.segments) * frameDelay) << "from a grab showing " << from.segments << " segments";
    std::printf("%zu grabs while drawing, %zu partial figures seen; %d to 360 segments shown within %.3f s (floor "
                "%.3f s); figure complete %.3f s after start\n",
                shots.size() - first, seen.size(), from.segments, std::chrono::duration<double>(drawn).count(),
                0.02 * (359 - from.segments),
                std::chrono::duration<double>(shots.back().done - program.started).count());

    // The finished picture is kept on screen by the idle phase.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.Grab(picture));
    EXPECT_TRUE(SameImage(picture, ReferenceFigure(), "window_idle"));
    EXPECT_TRUE(program.Running());

    ASSERT_TRUE(x.RequestClose());
    ExpectCleanExitAfterTheWholeFigure();
}

// A close request while drawing waits in the queue: the figure still gets all
// its frames. Arguments on the command line change nothing.
TEST_F(EndToEndWithArgumentsTest, CloseWhileDrawingWaitsForTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    ASSERT_TRUE(x.RequestClose());
    ExpectCleanExitAfterTheWholeFigure();
}

TEST_F(EndToEndTest, InterruptWhileDrawingWaitsForTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    program.Signal(SIGINT);
    ExpectCleanExitAfterTheWholeFigure();
}
