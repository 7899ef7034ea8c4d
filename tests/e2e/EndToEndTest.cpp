#include "EndToEndTest.h"

#include "ImageMatch.h"
#include "ReferenceFigure.h"
#include "Timeouts.h"

#include <algorithm>
#include <string>
#include <thread>

using namespace std::chrono_literals;

const CTestedProgram& Tested()
{
    static const CTestedProgram tested = [] {
        CTestedProgram t;
        t.Read();
        return t;
    }();
    return tested;
}

EndToEndTest::EndToEndTest() : display(Tested().display, Tested().launcher, Tested().emulator) {}

void EndToEndTest::SetUp()
{
    CTestedProgram tested;
    ASSERT_TRUE(tested.Read()) << tested.Error();
    ASSERT_TRUE(display.Start()) << display.Error();
}

void EndToEndTest::Launch(const std::vector<std::string>& arguments, const CDisplay::Env& env)
{
    std::vector<std::string> argv = {Tested().program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(display.Launch(program, argv, env)) << "cannot start " << Tested().program;
    ASSERT_TRUE(display.FindWindow("Curvanel", 60s)) << "no window titled Curvanel; the program said: " << Said();
}

std::string EndToEndTest::Said()
{
    program.Running();
    return program.output;
}

void EndToEndTest::WaitForDrawing()
{
    ASSERT_TRUE(WaitForWhite(grab, 1, 60s)) << "nothing was drawn, or the window went away";
}

void EndToEndTest::WaitForTheFinishedFigure(const std::string& name)
{
    // A program with a quit waiting ends two frames after the figure is done,
    // sooner than one grab can take on a loaded machine (a grim run on
    // Wayland), so sampling it as it runs can miss the figure and find the
    // window gone. Where the pid is the program's, it is stopped for each grab
    // and run between grabs for about half the time its remaining frames need
    // at 20 ms each, less than one frame near the end: each frame's delay
    // then holds a stop, and the finished figure cannot come and go unseen.
    const bool pausing = display.SignalsReachTheProgram();
    const CImage figure = ReferenceFigure();
    CImage picture;
    const auto deadline = CProcess::Clock::now() + Scaled(60s);
    for (;;) {
        const bool paused = pausing && program.Pause();
        if (pausing && !paused) {
            ADD_FAILURE() << "the program ended with status " << program.status
                          << " before it showed the finished figure, having said: " << program.output;
            return;
        }
        const bool grabbed = display.Grab(picture);
        if (paused)
            program.Resume();
        if (!grabbed)
            break;
        if (picture.width == figure.width && picture.pixels == figure.pixels)
            return;
        if (CProcess::Clock::now() >= deadline) {
            // Whether the program is still there tells a stalled display from a program gone.
            const bool running = program.Running();
            ADD_FAILURE() << "the finished figure did not show within a minute; "
                          << SameImage(picture, figure, name).message() << "; the program "
                          << (running ? std::string("is still running")
                                      : "ended with status " + std::to_string(program.status))
                          << ", having said: " << program.output;
            return;
        }
        const int shown = ReferencePrefix(picture);
        const auto run = paused && shown >= 0 ? std::max(10ms, (360 - 5 - shown) * 10ms) : 10ms;
        std::this_thread::sleep_for(run);
    }
    ADD_FAILURE() << "the window went away before it showed the finished figure";
}

void EndToEndTest::ExpectCleanExitAfterTheWholeFigure()
{
    ASSERT_TRUE(program.Wait(60s)) << "still running a minute later";
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.output, "");
    // 360 frames of at least 20 ms.
    EXPECT_GE(program.ended - program.started, 7200ms);
}
