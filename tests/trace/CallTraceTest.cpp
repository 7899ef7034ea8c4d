// Every call the program makes to SDL, with its arguments, in order, recorded
// by the wraps the linker puts around each function the facade calls
// (SdlWraps.cpp), against the whole trace written out here call by call from
// what the program is meant to do. The program runs for real on SDL's dummy
// video driver with the software renderer; only SDL_Delay returns at once.

#include "CCallTrace.h"
#include "DummyVideo.h"
#include "app/CInput.h"
#include "app/CProgram.h"
#include "graphics/CScreen.h"
#include "platform/CTimer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The run from SDL_Init to SDL_Quit. The idle phase takes one event a frame:
// first the dummy driver's window event 1 (SDL_WINDOWEVENT_SHOWN), which
// SDL_CreateWindow queued, then the key, motion and user events the test
// queues once the watch is in place, then the quit behind them: four events
// ahead of the quit, so five idle frames. The quit went past the watch when
// it was queued, so every idle poll also asks whether one is still queued.
Trace ExpectedMainTrace()
{
    Trace trace = {
        "SDL_Init(0x21)",
        // The dummy driver was asked for, so it stands.
        "SDL_GetHint(\"SDL_VIDEODRIVER\") -> \"dummy\"",
        "SDL_CreateWindow(\"Curvanel\", 0x1FFF0000, 0x1FFF0000, 640, 480, 0x4) -> window",
        "SDL_CreateRenderer(window, -1, 0x2) -> renderer",
        "SDL_CreateTexture(renderer, 0x16362004, 0, 640, 480) -> texture",
        "SDL_AddEventWatch(filter, input)",
    };
    const auto frame = [&trace](int segmentsShown) {
        trace.push_back("SDL_UpdateTexture(texture, NULL, figure prefix " + std::to_string(segmentsShown) + ", 2560)");
        trace.emplace_back("SDL_RenderCopy(renderer, texture, NULL, NULL)");
        trace.emplace_back("SDL_RenderPresent(renderer)");
        trace.emplace_back("SDL_Delay(20)");
        trace.emplace_back("SDL_PumpEvents()");
    };
    for (int k = 1; k <= 360; ++k)
        frame(k);
    const char* const taken[] = {
        "1, type 0x200, window event 1", "1, type 0x300", "1, type 0x400", "1, type 0x8000", "1, type 0x100",
    };
    for (const char* event : taken) {
        frame(360);
        trace.push_back(std::string("SDL_PollEvent(event) -> ") + event);
        trace.emplace_back(std::string("SDL_HasEvent(0x100) -> ") + (event == taken[4] ? "SDL_FALSE" : "SDL_TRUE"));
    }
    trace.emplace_back("SDL_DestroyTexture(texture)");
    trace.emplace_back("SDL_DestroyRenderer(renderer)");
    trace.emplace_back("SDL_DestroyWindow(window)");
    trace.emplace_back("SDL_Quit()");
    return trace;
}

// Queues an event of this type, all else zero.
void Push(uint32_t type)
{
    SDL_Event event = {};
    event.type = type;
    EXPECT_EQ(SDL_PushEvent(&event), 1) << "event type " << type;
}

} // namespace

TEST(CallTrace, MainMakesTheseCallsAndNoOthers)
{
    UseDummyVideo();
    CScreen screen;
    CInput input;
    callTrace.Reset();
    callTrace.Name(&input.quits, "input");
    // The events go in once the program's watch is in place, so that it sees
    // the quit; a hundred polls with no quit taken end the run rather than hang it.
    int polls = 0;
    callTrace.after = [&input, &polls](const std::string& name) {
        if (name == "SDL_AddEventWatch") {
            Push(SDL_KEYDOWN);
            Push(SDL_MOUSEMOTION);
            Push(SDL_USEREVENT);
            Push(SDL_QUIT);
        } else if (name == "SDL_PollEvent" && ++polls == 100) {
            ADD_FAILURE() << "the queued quit was not taken; ending the idle phase by hand";
            input.quit = true;
        }
    };

    const int status = CProgram::Main(screen, input);
    callTrace.after = nullptr;

    EXPECT_EQ(status, 0);
    const std::string diff = CCallTrace::Diff(ExpectedMainTrace(), callTrace.calls);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The counter is read before the frequency, the frequency at every reading,
// and the interval is taken in 64 bits: values are the counter's as SDL would
// return them, scripted, and the milliseconds are worked out by hand.
TEST(CallTrace, TimerReadsTheCounterThenTheFrequencyInSixtyFourBits)
{
    struct Reading {
        uint64_t counter;
        uint64_t frequency;
        float ms;
    };
    struct Case {
        const char* what;
        uint64_t start;
        std::vector<Reading> readings;
    };
    const Case cases[] = {
        // 10^10 ticks = 9765625 * 2^10, exact as a float: 10 s. Kept to 32
        // bits they would be 1410065408 ticks, 1410.065 ms.
        {"an interval of more than 2^32 ticks", 5000000000, {{15000000000, 1000000000, 10000.0F}}},
        // From 3 * 2^32 - 8 * 10^6 to 3 * 2^32 + 12 * 10^6: 2 * 10^7 ticks,
        // 20 ms, across a point where the low 32 bits wrap.
        {"counter values past 2^32, a small interval", 12876901888, {{12896901888, 1000000000, 20.0F}}},
        // From 2^40: 3 * 10^7 ticks at 1 GHz, 30 ms; then 5 * 10^7 ticks at a
        // frequency that reads 10 MHz by now, 5000 ms.
        {"the frequency read anew",
         1099511627776,
         {{1099541627776, 1000000000, 30.0F}, {1099561627776, 10000000, 5000.0F}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        callTrace.Reset();
        Trace expected = {"SDL_GetPerformanceCounter() -> " + std::to_string(c.start)};
        callTrace.counters.push_back(c.start);
        for (const Reading& r : c.readings) {
            callTrace.counters.push_back(r.counter);
            callTrace.frequencies.push_back(r.frequency);
            expected.push_back("SDL_GetPerformanceCounter() -> " + std::to_string(r.counter));
            expected.push_back("SDL_GetPerformanceFrequency() -> " + std::to_string(r.frequency));
        }

        CTimer timer;
        timer.Start();
        for (const Reading& r : c.readings) {
            const float ms = timer.ElapsedMs();
            EXPECT_EQ(ms, r.ms) << "at counter " << r.counter << ": " << std::setprecision(10) << ms << " ms";
        }

        const std::string diff = CCallTrace::Diff(expected, callTrace.calls);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    callTrace.Reset();
}
