#include "EndToEndTest.h"

#include "ImageMatch.h"
#include "ReferenceFigure.h"
#include "Timeouts.h"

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
    const CImage figure = ReferenceFigure();
    CImage picture;
    const auto deadline = CProcess::Clock::now() + Scaled(60s);
    while (display.Grab(picture)) {
        if (picture.width == figure.width && picture.argb == figure.argb)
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
        std::this_thread::sleep_for(10ms);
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
