// The error line and the exit status of a refused SDL call, from the real
// program and the failure probe built with it, under the launcher CTest names.

#include "CDisplay.h"
#include "CTestedProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

// Each checked call that real SDL can be made to refuse, and each of CScreen's
// calls made in the wrong order or with a wrong size: exactly one line on
// standard output, status 1, and nothing after it. No display is needed to
// fail, so none is given.
TEST(Failure, RefusedCallPrintsOneLineAndExitsOne)
{
    CTestedProgram tested;
    ASSERT_TRUE(tested.Read()) << tested.Error();
    std::string empty = "/tmp/curvanel-nodisplay.XXXXXX";
    ASSERT_NE(mkdtemp(empty.data()), nullptr);
    const CDisplay::Env dummy = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};
    struct Case {
        const char* operation; // the probe's argument; the program itself when null
        CDisplay::Env env;
        const char* line;
        int status = 1;
        // Only when the program runs directly: under a launcher (Wine) the
        // platform's own video driver needs no DISPLAY.
        bool direct = false;
    };
    // No driver asked for, no Wayland display, and this DISPLAY.
    const auto unreachable = [&empty](const char* display) {
        return CDisplay::Env{{"SDL_VIDEODRIVER", std::nullopt},
                             {"DISPLAY", display},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"XDG_RUNTIME_DIR", empty}};
    };
    const char* const fellBack =
        "Error in CSDL::Init : no display was reached, and SDL fell back to its offscreen driver, which shows "
        "nothing\n";
    const Case cases[] = {
        {nullptr, {{"SDL_VIDEODRIVER", "bogus"}}, "Error in CSDL::Init : bogus not available\n"},
        // Asked for Wayland where no compositor listens.
        {nullptr,
         {{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", empty}},
         "Error in CSDL::Init : wayland not available\n"},
        {nullptr,
         {{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", empty}, {"WAYLAND_DISPLAY", "wayland-7"}},
         "Error in CSDL::Init : wayland not available\n"},
        {nullptr,
         {{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", std::nullopt}},
         "Error in CSDL::Init : wayland not available\n"},
        {nullptr,
         {{"SDL_VIDEODRIVER", "dummy"}},
         "Error in CSDL::CreateRenderer : Couldn't find matching render driver\n"},
        // No driver asked for, and no display to reach: a server that is not
        // running, or a DISPLAY that names none.
        {nullptr, unreachable(":65000"), fellBack, 1, true},
        {nullptr, unreachable("nowhere"), fellBack, 1, true},
        {"Init", {{"SDL_VIDEODRIVER", "bogus"}}, "Error in CSDL::Init : bogus not available\n"},
        {"CreateWindow", dummy, "Error in CSDL::CreateWindow : Window is too large.\n"},
        {"CreateRenderer",
         {{"SDL_VIDEODRIVER", "dummy"}},
         "Error in CSDL::CreateRenderer : Couldn't find matching render driver\n"},
        {"CreateTexture", dummy, "Error in CSDL::CreateTexture : Texture dimensions can't be 0\n"},
        {"SetRenderDrawColor", dummy, "Error in CSDL::SetRenderDrawColor : Parameter 'renderer' is invalid\n"},
        {"RenderClear", dummy, "Error in CSDL::RenderClear : Parameter 'renderer' is invalid\n"},
        {"UpdateTexture", dummy, "Error in CSDL::UpdateTexture : Parameter 'pitch' is invalid\n"},
        {"RenderCopy", dummy, "Error in CSDL::RenderCopy : Parameter 'texture' is invalid\n"},
        // The learner's mistakes with the screen are named, before SDL is asked.
        {"InitNegative", dummy, "Error in CScreen::Init : the size must be positive, not -5 x -5\n"},
        {"InitZeroWidth", dummy, "Error in CScreen::Init : the size must be positive, not 0 x 48\n"},
        {"InitZeroHeight", dummy, "Error in CScreen::Init : the size must be positive, not 64 x 0\n"},
        {"InitScaledNegative", dummy,
         "Error in CScreen::Init : the scale must be 1 or more, or CScreen::fitDisplay (0), not -2\n"},
        {"InitScaledZeroWidth", dummy, "Error in CScreen::Init : the size must be positive, not 0 x 48\n"},
        {"InitScaledTooLarge", dummy, "Error in CScreen::Init : 64 x 48 at scale 2000 is larger than any window\n"},
        {"InitScaledTwice", dummy,
         "Error in CScreen::Init : the screen is open already; Close() it before opening another\n"},
        {"InitTwice", dummy,
         "Error in CScreen::Init : the screen is open already; Close() it before opening another\n"},
        {"CreateBufferTwice", dummy,
         "Error in CScreen::CreateBuffer : the array exists already; call CreateBuffer() once after Init()\n"},
        {"LineBeforeCreateBuffer", dummy,
         "Error in CScreen::Line : the screen has no array to draw into; call CreateBuffer() after Init()\n"},
        {"InitOverArray", dummy,
         "Error in CScreen::Init : this screen draws into an array of the caller's and has no window\n"},
        {"CreateBufferOverArray", dummy,
         "Error in CScreen::CreateBuffer : this screen draws into an array of the caller's and has no window\n"},
        {"ArrayTooTall", dummy,
         "Error in CScreen::CScreen : 2 x 1073741825 has a side longer than 2^30 pixels, the most a screen draws "
         "on\n"},
        // Close() ends a screen, so opening it again is no mistake.
        {"InitAfterClose", dummy, "survived\n", 0},
    };
    bool probed = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation != nullptr ? c.operation : "the program");
        if (c.direct && !tested.launcher.empty())
            continue;
        std::vector<std::string> argv = {tested.program};
        if (c.operation != nullptr) {
            if (tested.failprobe.empty())
                continue;
            argv = {tested.failprobe, c.operation};
            probed = true;
        }
        const CDisplay nowhere(tested.display, tested.launcher, tested.emulator);
        CProcess p;
        ASSERT_TRUE(nowhere.Launch(p, argv, c.env));
        ASSERT_TRUE(p.Wait(120s));
        EXPECT_EQ(p.output, tested.Lines(c.line));
        EXPECT_EQ(p.status, c.status);
    }
    rmdir(empty.c_str());
    if (!probed)
        std::printf("no failure probe for this build (CURVANEL_FAILPROBE unset): only the program's own cases ran\n");
}
