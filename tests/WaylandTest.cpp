// The real program as a native Wayland client, in a private headless compositor.

#include "CProcess.h"
#include "CSway.h"
#include "ImageMatch.h"
#include "PictureWait.h"
#include "ReferenceFigure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class WaylandTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sway.Start()) << sway.Error(); }

    // Starts the program on the compositor; renderer names SDL's render driver, or nullptr for SDL's choice.
    void Launch(const char* renderer = nullptr)
    {
        auto env = sway.ClientEnv();
        env["SDL_VIDEODRIVER"] = "wayland";
        env["SDL_RENDER_DRIVER"] = renderer != nullptr ? std::optional<std::string>(renderer) : std::nullopt;
        // As in the X11 end-to-end tests: the GL stack leaks from libraries
        // it has unloaded by exit, where no suppression can name them.
        env["ASAN_OPTIONS"] = "detect_leaks=0";
        ASSERT_TRUE(program.Start({CURVANEL_BINARY}, env));
        ASSERT_TRUE(sway.FindWindow("Curvanel", 60s))
            << "no window titled Curvanel; program output: " << program.output << "\ncompositor log:\n"
            << sway.Log();
    }

    // Waits until the first segment shows, so the program is past its set-up
    // and in the drawing phase.
    void WaitForDrawing() { ASSERT_TRUE(WaitForWhite(grab, 1, 60s)) << "nothing was drawn, or no screenshot"; }

    void ExpectCleanExitAfterTheWholeFigure()
    {
        ASSERT_TRUE(program.Wait(60s)) << "still running";
        EXPECT_EQ(program.status, 0);
        EXPECT_EQ(program.output, "");
        const auto lived = std::chrono::duration_cast<std::chrono::milliseconds>(program.ended - program.started);
        EXPECT_GE(lived.count(), 7200) << "ms from start to exit; 360 frames of at least 20 ms";
    }

    CSway sway;
    CProcess program;
    const Grabber grab = [this](CImage& picture) { return sway.Grab(picture); };
};

class WaylandRendererTest : public WaylandTest, public testing::WithParamInterface<const char*> {};

} // namespace

// Once the figure is done the output shows exactly the figure, whichever of
// SDL's renderers draws it, and it stays until a close request, which ends the
// program with status 0.
TEST_P(WaylandRendererTest, WindowShowsTheFigureThenClosesOnRequest)
{
    ASSERT_NO_FATAL_FAILURE(Launch(GetParam()));
    const CImage expected = ReferenceFigure();
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    const auto firstSegment = CProcess::Clock::now();
    CImage picture;
    ASSERT_TRUE(WaitForPicture(grab, expected, picture, 60s)) << "no screenshot";
    const auto lastSegment = CProcess::Clock::now();
    const std::string name = std::string("wayland_") + (GetParam() != nullptr ? GetParam() : "default");
    ASSERT_TRUE(SameImage(picture, expected, name + "_figure"));
    std::printf("figure complete %.3f s after start, frames 1 to 360 over %.3f s\n",
                std::chrono::duration<double>(lastSegment - program.started).count(),
                std::chrono::duration<double>(lastSegment - firstSegment).count());

    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(sway.Grab(picture));
    EXPECT_TRUE(SameImage(picture, expected, name + "_idle"));
    EXPECT_TRUE(program.Running());

    ASSERT_TRUE(sway.RequestClose("Curvanel"));
    ExpectCleanExitAfterTheWholeFigure();
}

INSTANTIATE_TEST_SUITE_P(Renderers, WaylandRendererTest, testing::Values(nullptr, "opengl", "opengles2", "software"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param != nullptr ? param.param : "default");
                         });

// A close request while drawing waits in the queue: the figure still gets all its frames.
TEST_F(WaylandTest, CloseWhileDrawingWaitsForTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    ASSERT_TRUE(sway.RequestClose("Curvanel"));
    ExpectCleanExitAfterTheWholeFigure();
}

TEST_F(WaylandTest, InterruptWhileDrawingWaitsForTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(WaitForDrawing());
    program.Signal(SIGINT);
    ExpectCleanExitAfterTheWholeFigure();
}

// Asked for Wayland where no compositor listens, SDL refuses at once: one line, status 1.
TEST(WaylandAbsent, NoCompositorPrintsTheErrorAndExitsOne)
{
    std::string empty = "/tmp/curvanel-nowayland.XXXXXX";
    ASSERT_NE(mkdtemp(empty.data()), nullptr);
    struct Case {
        const char* what;
        std::optional<std::string> runtimeDir;
        std::optional<std::string> display;
    };
    const Case cases[] = {
        {"default socket name", empty, std::nullopt},
        {"named socket", empty, "wayland-7"},
        {"no runtime directory", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProcess p;
        ASSERT_TRUE(p.Start({CURVANEL_BINARY}, {{"SDL_VIDEODRIVER", "wayland"},
                                                {"XDG_RUNTIME_DIR", c.runtimeDir},
                                                {"WAYLAND_DISPLAY", c.display},
                                                {"DISPLAY", std::nullopt}}));
        ASSERT_TRUE(p.Wait(60s));
        EXPECT_EQ(p.output, "Error in CSDL::Init : wayland not available\n");
        EXPECT_EQ(p.status, 1);
    }
    rmdir(empty.c_str());
}
