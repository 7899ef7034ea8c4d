// Counts every heap allocation of the process: operator new, replaced for the
// whole test binary (CountingNew.h), and SDL's own, through SDL_SetMemoryFunctions, which
// has to come before SDL allocates anything. A frame of either phase should
// allocate nothing, so that its cost stays the same from the first to the last.
//
// SDL's allocations count on the thread that runs the frames only. The Windows
// build of SDL, under Wine, has a thread of its own that now and then makes a
// few small allocations of its own accord (three, in about one run in twelve),
// whatever the frames do; the program runs on one thread, and that is the
// thread whose frames must not allocate.
#include "CountingNew.h"
#include "DummyVideo.h"
#include "app/CFigure.h"
#include "app/CInput.h"
#include "app/CProgram.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long> sdlCalls{0};
// The thread whose SDL allocations count; 0 until the test names its own.
std::atomic<SDL_threadID> framesThread{0};

void CountSdl()
{
    if (SDL_ThreadID() == framesThread)
        ++sdlCalls;
}

void* CountedMalloc(size_t size)
{
    CountSdl();
    return std::malloc(size);
}

void* CountedCalloc(size_t count, size_t size)
{
    CountSdl();
    return std::calloc(count, size);
}

void* CountedRealloc(void* p, size_t size)
{
    CountSdl();
    return std::realloc(p, size);
}

void Free(void* p)
{
    std::free(p);
}

} // namespace

TEST(Allocation, NoFrameOfEitherPhaseAllocates)
{
    framesThread = SDL_ThreadID();
    ASSERT_EQ(SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, Free), 0);
    CScreen screen;
    CInput input;
    OpenProgramScreen(screen);
    // SDL sets up its render queue on the first copy. Its event queue keeps
    // the entries it has once allocated, and a poll adds a sentinel entry of
    // its own, so a queue that has once held a few more events than the idle
    // phase will see allocates no more. Both are set-up, not frames.
    screen.Present();
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(SDL_PushEvent(&motion), 1);
    input.Poll();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    const long newBefore = newCalls;
    const long sdlBefore = sdlCalls;
    CFigure figure;
    for (int k = 1; k <= CFigure::segments; ++k) {
        figure.Step(screen, k);
        screen.Present();
        input.Delay(0);
    }
    const long newDrawing = newCalls - newBefore;
    const long sdlDrawing = sdlCalls - sdlBefore;
    const int frames = CProgram::Idle(screen, input);
    // Read before any assertion, which allocates its message.
    const long newIdle = newCalls - newBefore - newDrawing;
    const long sdlIdle = sdlCalls - sdlBefore - sdlDrawing;
    screen.Close();

    EXPECT_EQ(newDrawing, 0) << "operator new in the drawing phase";
    EXPECT_EQ(sdlDrawing, 0) << "SDL allocations in the drawing phase";
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(newIdle, 0) << "operator new in the idle phase";
    EXPECT_EQ(sdlIdle, 0) << "SDL allocations in the idle phase";
}
