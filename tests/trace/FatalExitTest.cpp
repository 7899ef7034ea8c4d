// After a refused platform call the program ends at once and releases
// nothing: no SDL call follows the fatal one, at exit or anywhere else. The
// program's own screen and event state run here, the objects app/main.cpp
// runs, in a child process that the refusal ends.

#include "CCallTrace.h"
#include "DummyVideo.h"
#include "app/CProgram.h"
#include "app/ProgramObjects.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Set by the exit handler registered last, which runs first, before any
// static object could be destroyed.
bool exiting = false;

} // namespace

// The texture is taken from under the program once it is set up, so that its
// first upload, in the first frame, is refused, as the regression that freed
// the array at exit needed. Any SDL call at exit ends the child with status 3.
TEST(FatalExitDeathTest, ARefusedUploadReleasesNothing)
{
    EXPECT_EXIT(
        {
            UseDummyVideo();
            callTrace.Reset();
            callTrace.after = [](const std::string& name) {
                if (exiting) {
                    std::fprintf(stderr, "%s at exit\n", name.c_str());
                    std::_Exit(3);
                }
                if (name == "SDL_AddEventWatch")
                    SDL_DestroyTexture(screen->Texture());
            };
            std::atexit([] { exiting = true; });
            CProgram::Main(*screen, *input);
            std::fprintf(stderr, "the upload was not refused\n");
            std::_Exit(4);
        },
        testing::ExitedWithCode(1), "");
}
