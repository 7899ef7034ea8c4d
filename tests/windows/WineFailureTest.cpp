// The Windows build's error line under Wine: written in text mode, so the
// line ends in CR LF there.

#include "CProcess.h"
#include "CWine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// Refused at once (SDL_Init), and refused with a window and renderer open.
// Under Wine with a display, SDL's dummy driver has a Direct3D 11 renderer,
// so the renderer is not refused there as it is on Linux.
TEST(WineFailure, RefusedCallPrintsOneLineAndExitsOne)
{
    struct Case {
        std::vector<std::string> argv;
        CWine::Env env;
        const char* line;
    };
    const Case cases[] = {
        {{CURVANEL_BINARY}, {{"SDL_VIDEODRIVER", "bogus"}}, "Error in CSDL::Init : bogus not available\r\n"},
        {{CURVANEL_FAILPROBE, "CreateTexture"},
         {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}, {"WINEPATH", CURVANEL_WINDOWS_DLLS}},
         "Error in CSDL::CreateTexture : Texture dimensions can't be 0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.back());
        CWine wine(CURVANEL_WINE_PREFIX);
        CProcess p;
        ASSERT_TRUE(wine.Start(p, c.argv, c.env));
        ASSERT_TRUE(p.Wait(std::chrono::seconds(120)));
        EXPECT_EQ(p.output, c.line);
        EXPECT_EQ(p.status, 1);
        EXPECT_TRUE(wine.End());
    }
}
