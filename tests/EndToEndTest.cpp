// The real program in a real window, on a private virtual X display.

#include "CProcess.h"
#include "CXWindow.h"
#include "CXvfb.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"
#ifdef CURVANEL_WINE_PREFIX
#include "CWine.h"
#endif
#include "app/CFigure.h"
#include "app/CProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto drawingPhase = 7200ms; // 360 frames of at least 20 ms

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
        ASSERT_TRUE(x.Connect(xvfb.Display()));
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(x.Find(CProgram::title, 60s)) << "no window titled " << CProgram::title;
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
        CImage picture;
        const auto deadline = CProcess::Clock::now() + 60s;
        while (CProcess::Clock::now() < deadline) {
            ASSERT_TRUE(x.Grab(picture)) << "the window went away";
            if (picture.Count(CFigure::stroke.Argb()) > 0)
                return;
            std::this_thread::sleep_for(20ms);
        }
        FAIL() << "nothing was drawn";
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

// What the window shows once the figure is done is exactly the figure, and it
// stays until a close request, which ends the program with status 0.
TEST_F(EndToEndTest, WindowShowsTheFigureThenClosesOnRequest)
{
    const CImage expected = ReferenceFigure();
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    const auto firstSegment = CProcess::Clock::now();
    CImage picture;
    const auto deadline = firstSegment + 60s;
    while (CProcess::Clock::now() < deadline) {
        ASSERT_TRUE(x.Grab(picture)) << "the window went away";
        if (picture.argb == expected.argb)
            break;
        std::this_thread::sleep_for(10ms);
    }
    const auto lastSegment = CProcess::Clock::now();
    ASSERT_TRUE(SameImage(picture, expected, "window_figure"));
    // From the first segment on screen to the last: 359 frames, each at least
    // 20 ms, measured to within a poll.
    std::printf("frames 1 to 360 shown over %.3f s (floor 7.180 s); figure complete %.3f s after start\n",
                std::chrono::duration<double>(lastSegment - firstSegment).count(),
                std::chrono::duration<double>(lastSegment - program.started).count());

    // The finished picture is kept on screen by the idle phase.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.Grab(picture));
    EXPECT_TRUE(SameImage(picture, expected, "window_idle"));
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

#ifndef CURVANEL_WINE_PREFIX
// Windows programs have no SIGINT: Ctrl+C reaches them as a console event.
TEST_F(EndToEndTest, InterruptWhileDrawingWaitsForTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    program.Signal(SIGINT);
    ExpectCleanExitAfterTheWholeFigure();
}
#endif
