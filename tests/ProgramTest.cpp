// The program's whole run in this process, CProgram::Main from set-up to its
// return, on a real screen (SDL's dummy video driver with the software
// renderer). It is watched from inside: SDL_PollEvent pushes a sentinel event
// whenever none is queued, and an event watch sees it being pushed, on the
// program's own thread in the middle of an idle frame's poll. There the watch
// can read the screen and the render target safely, and queue the quit that
// ends the run.

#include "DummyVideo.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"
#include "RenderTarget.h"
#include "app/CInput.h"
#include "app/CProgram.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Polls watched before the quit is queued; each checks what the frame before it presented.
constexpr int watchedPolls = 5;
// Painted over the render target after each watched poll; no frame of the program shows it.
constexpr uint32_t paint = 0xFF336699U;

class ProgramTest : public testing::Test {
protected:
    static int Watch(void* self, SDL_Event* event)
    {
        if (event->type == SDL_POLLSENTINEL)
            static_cast<ProgramTest*>(self)->OnPoll();
        return 0;
    }

    void OnPoll()
    {
        polls.push_back(Clock::now());
        const int n = static_cast<int>(polls.size());
        SCOPED_TRACE("poll " + std::to_string(n));
        if (n == 1) {
            ExpectTheProgramsScreen();
        } else if (n <= watchedPolls) {
            EXPECT_TRUE(SameImage(RenderTarget(screen.renderer), CImage::FromScreen(screen), "program_idle"));
        }

        if (n < watchedPolls) {
            // A mark the next idle frame must upload, over a target it must cover.
            screen.SetPixel(10 * n, 10, CColor(0xFF00FF00U + static_cast<uint32_t>(n)));
            PaintRenderTarget(screen.renderer, paint);
        } else if (n == watchedPolls) {
            // Pushed like any other quit, so every watch sees it (this one
            // passes it by); it is queued ahead of the sentinel being pushed.
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            EXPECT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
        } else if (n == watchedPolls + 100) {
            ADD_FAILURE() << "the queued quit was not taken; ending the idle phase by hand";
            input.quit = true;
        }
    }

    // The first idle poll: what the program set up, drew and presented.
    void ExpectTheProgramsScreen()
    {
        EXPECT_EQ(SDL_WasInit(0x21), 0x21U) << "timer (0x01) and video (0x20) started";
        ASSERT_NE(screen.window, nullptr);
        EXPECT_STREQ(SDL_GetWindowTitle(screen.window), "Curvanel");
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(screen.window, &w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        EXPECT_NE(SDL_GetWindowFlags(screen.window) & 0x4U, 0U) << "SDL_WINDOW_SHOWN";

        Uint32 format = 0;
        int access = -1;
        ASSERT_EQ(SDL_QueryTexture(screen.texture, &format, &access, &w, &h), 0) << SDL_GetError();
        EXPECT_EQ(format, 0x16362004U) << "SDL_PIXELFORMAT_ARGB8888, " << SDL_GetPixelFormatName(format);
        EXPECT_EQ(access, 0) << "SDL_TEXTUREACCESS_STATIC";
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);

        // The whole figure on opaque black: the array was cleared before the
        // drawing, which went to its end, and the last frame showed it.
        ASSERT_NE(screen.pixels, nullptr);
        const CImage figure = ReferenceFigure();
        EXPECT_TRUE(SameImage(CImage::FromScreen(screen), figure, "program_array"));
        EXPECT_TRUE(SameImage(RenderTarget(screen.renderer), figure, "program_target"));
    }

    CScreen screen;
    CInput input;
    std::vector<Clock::time_point> polls;
};

} // namespace

// Set-up, the drawing phase, idle frames that each present the array and wait
// their 20 ms, the quit, Close and the status: the whole sequence, seen from
// inside the process.
TEST_F(ProgramTest, MainRunsTheWholeSequence)
{
    UseDummyVideo();
    ASSERT_EQ(SDL_WasInit(0), 0U);
    // Registered before SDL starts; SDL_Quit drops it with the event queue.
    SDL_AddEventWatch(Watch, this);

    const auto start = Clock::now();
    const int status = CProgram::Main(screen, input);
    const auto end = Clock::now();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(SDL_WasInit(0), 0U) << "Close shuts every subsystem down";
    if (SDL_WasInit(0) != 0) {
        SDL_DelEventWatch(Watch, this);
        SDL_Quit();
    }
    ASSERT_EQ(polls.size(), static_cast<size_t>(watchedPolls)) << "the poll after the quit ends the idle phase";
    EXPECT_TRUE(input.QuitRequested());

    // 360 drawing frames and the first idle frame, each with its 20 ms delay,
    // come before the first poll; every later poll is another frame on.
    EXPECT_GE(polls.front() - start, milliseconds(361 * 20));
    for (size_t i = 1; i < polls.size(); ++i)
        EXPECT_GE(polls[i] - polls[i - 1], milliseconds(20)) << "idle frame " << i + 1;
    EXPECT_GE(end, polls.back());
}
