/*
 * Runs a table of child processes that are each expected to fail, and checks what they print and
 * how they exit. Each row picks a program, an optional argument and an environment. The loop
 * starts the process, waits for it to end, then compares its output and status with the row.
 */
#include "CProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace {

using Env = std::map<std::string, std::optional<std::string>>;

// Names a usable video driver, so rows sharing it get past Init and the expected line names the
// later operation instead.
const Env dummy = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};

} // namespace

// Each checked call that real SDL can be made to refuse: exactly one line on
// standard output, status 1, and nothing after it.
TEST(Failure, RefusedCallPrintsOneLineAndExitsOne)
{
    struct Case {
        const char* program;
        const char* operation; // probe argument; the whole program when null
        Env env;
        const char* line;
    };
    const Case cases[] = {
        {CURVANEL_BINARY, nullptr, {{"SDL_VIDEODRIVER", "bogus"}}, "Error in CSDL::Init : bogus not available\n"},
        {CURVANEL_BINARY,
         nullptr,
         {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", std::nullopt}},
         "Error in CSDL::CreateRenderer : Couldn't find matching render driver\n"},
        {CURVANEL_FAILPROBE, "Init", {{"SDL_VIDEODRIVER", "bogus"}}, "Error in CSDL::Init : bogus not available\n"},
        {CURVANEL_FAILPROBE, "CreateWindow", dummy, "Error in CSDL::CreateWindow : Window is too large.\n"},
        {CURVANEL_FAILPROBE,
         "CreateRenderer",
         {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", std::nullopt}},
         "Error in CSDL::CreateRenderer : Couldn't find matching render driver\n"},
        {CURVANEL_FAILPROBE, "CreateTexture", dummy, "Error in CSDL::CreateTexture : Texture dimensions can't be 0\n"},
        {CURVANEL_FAILPROBE, "SetRenderDrawColor", dummy,
         "Error in CSDL::SetRenderDrawColor : Parameter 'renderer' is invalid\n"},
        {CURVANEL_FAILPROBE, "RenderClear", dummy, "Error in CSDL::RenderClear : Parameter 'renderer' is invalid\n"},
        {CURVANEL_FAILPROBE, "UpdateTexture", dummy, "Error in CSDL::UpdateTexture : Parameter 'pitch' is invalid\n"},
        {CURVANEL_FAILPROBE, "RenderCopy", dummy, "Error in CSDL::RenderCopy : Parameter 'texture' is invalid\n"},
    };
    for (const Case& c : cases) {
        // The first two rows have a null operation, so both are traced as "curvanel".
        SCOPED_TRACE(c.operation != nullptr ? c.operation : "curvanel");
        std::vector<std::string> argv = {c.program};
        // Building a std::string from a null pointer is undefined, so such rows pass the program
        // name alone.
        if (c.operation != nullptr)
            argv.emplace_back(c.operation);
        CProcess p;
        // A failed ASSERT leaves the test at once, skipping the remaining rows, while a failed
        // EXPECT below lets the loop go on.
        ASSERT_TRUE(p.Start(argv, c.env));
        ASSERT_TRUE(p.Wait(std::chrono::seconds(60)));
        EXPECT_EQ(p.output, c.line);
        EXPECT_EQ(p.status, 1);
    }
}
