// The pacer against a counter this file drives: each read of the counter
// costs readCost ticks, each SDL_Delay(ms) takes ms plus an overrun, and the
// frame's own work moves the clock by hand. Where Wait() returns is the last
// counter value it read.
#include "CCallTrace.h"

#include "platform/CPacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace {

class CScriptedClock {
public:
    CScriptedClock(uint64_t frequency_, uint64_t readCost_, uint64_t overrun_)
        : frequency(frequency_), readCost(readCost_), overrun(overrun_)
    {
        callTrace.Reset();
        Hand();
        callTrace.after = [this](const std::string& name) {
            if (name == "SDL_GetPerformanceCounter") {
                lastRead = now;
                ++reads;
                now += readCost;
            } else if (name == "SDL_Delay") {
                const std::string& call = callTrace.calls.back();
                const uint64_t ms = std::stoull(call.substr(call.find('(') + 1));
                now += ms * frequency / 1000 + overrun;
                if (ms > 0)
                    slept += ms * frequency / 1000 + overrun;
                ++delays;
            }
            // The lines would pile up over thousands of frames.
            callTrace.calls.clear();
            Hand();
        };
    }
    CScriptedClock(const CScriptedClock&) = delete;
    CScriptedClock& operator=(const CScriptedClock&) = delete;
    ~CScriptedClock() { callTrace.Reset(); }

    // The frame's work: time passes without the pacer.
    void Work(uint64_t ticks)
    {
        now += ticks;
        Hand();
    }

    const uint64_t frequency;
    const uint64_t readCost;
    const uint64_t overrun;
    uint64_t now = 1'000'000'007;
    uint64_t lastRead = 0;
    uint64_t reads = 0;
    uint64_t delays = 0;
    uint64_t slept = 0; // in sleeps of a millisecond or more

private:
    // What the next reads see.
    void Hand()
    {
        callTrace.counters = {now};
        callTrace.frequencies = {frequency};
    }
};

} // namespace

// At 16.667 ms on the 3.579545 MHz counter of older PCs a period is
// 59661.276... ticks: a pacer that rounded it to whole ticks, or added each
// period to the last deadline it reached, would be 27 ticks off within 100
// frames. Deadline n here is the exact n * 16667 * 3579545 / 10^6 ticks.
TEST(Pacer, ReturnsAtEachDeadlineWithoutDrift)
{
    struct Case {
        uint64_t frequency;
        uint64_t overrun; // of each sleep, in ticks
        uint64_t work;    // of each frame, in ticks
    };
    const Case cases[] = {
        {3579545, 215, 10000},         // 60 us overrun, 2.8 ms of work
        {1000000000, 1200000, 0},      // 1.2 ms overrun, no work
        {1000000000, 60000, 16000000}, // work that leaves less than a millisecond to wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frequency " + std::to_string(c.frequency) + ", overrun " + std::to_string(c.overrun));
        CScriptedClock clock(c.frequency, c.frequency / 100000, c.overrun); // 10 us a read
        CPacer pacer;
        pacer.Start(16.667);
        uint64_t start = 0;
        for (uint64_t n = 1; n <= 2000; ++n) {
            clock.Work(c.work);
            const uint64_t readsBefore = clock.reads;
            const uint64_t sleptBefore = clock.slept;
            const uint64_t arrived = clock.now;
            // The first Wait() reads the counter as deadline 0 before anything else.
            if (n == 1)
                start = arrived;
            ASSERT_EQ(pacer.Wait(), 0U) << "frame " << n;
            const uint64_t due = start + (n * 16667 * c.frequency + 500000) / 1000000;
            // After the first few sleeps the pacer knows the overrun and is never late.
            const uint64_t late = n <= 3 ? c.overrun : 0;
            ASSERT_GE(clock.lastRead, due) << "frame " << n;
            ASSERT_LE(clock.lastRead, due + clock.readCost + late) << "frame " << n;
            ASSERT_EQ(pacer.Frame(), n);
            // Whole-millisecond sleeps through all but the last millisecond
            // of the wait and a margin for their overrun; the rest in short
            // sleeps and, at the end, on the counter.
            const uint64_t waited = clock.lastRead - arrived;
            const uint64_t fine = waited - (clock.slept - sleptBefore);
            // Until the pacer has seen a sleep or two, it may keep back a millisecond more.
            const uint64_t unknown = n <= 3 ? c.frequency / 1000 : 0;
            ASSERT_LE(fine, c.frequency / 1000 + 2 * c.overrun + c.frequency / 5000 + unknown)
                << "frame " << n << ": " << fine << " ticks of " << waited << " not in whole-millisecond sleeps";
            ASSERT_LE(clock.reads - readsBefore, 2 + 2 * c.frequency / 1000 / clock.readCost) << "frame " << n;
        }
        EXPECT_EQ(pacer.Skipped(), 0U);
    }
}

// After a frame that overran, the pacer returns at once for the latest passed
// deadline, counts the earlier ones as skipped, and then keeps the old schedule:
// no run of frames to catch up.
TEST(Pacer, SkipsTheDeadlinesAStallMissed)
{
    struct Case {
        uint64_t stallUs; // work after the first deadline
        uint64_t skipped;
        uint64_t returnsAtUs; // from deadline 0
    };
    const Case cases[] = {
        {19990, 0, 40000},   // just in time: waits for deadline 2
        {20000, 0, 40000},   // reaches deadline 2 exactly
        {25000, 0, 45000},   // late for deadline 2, none skipped
        {39999, 0, 59999},   // almost at deadline 3
        {40000, 1, 60000},   // deadline 2 skipped, 3 on the dot
        {205000, 9, 225000}, // deadlines 2 to 10 skipped, 11 returned at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a stall of " + std::to_string(c.stallUs) + " us");
        CScriptedClock clock(1000000, 1, 50);
        CPacer pacer;
        pacer.Start(20.0);
        const uint64_t start = clock.now; // deadline 0, as the first Wait() reads it
        ASSERT_EQ(pacer.Wait(), 0U);
        clock.Work(c.stallUs - 1);
        EXPECT_EQ(pacer.Wait(), c.skipped);
        EXPECT_GE(clock.lastRead - start, c.returnsAtUs);
        EXPECT_LE(clock.lastRead - start, c.returnsAtUs + 1);
        EXPECT_EQ(pacer.Skipped(), c.skipped);
        const uint64_t frame = pacer.Frame();
        EXPECT_EQ(frame, 2 + c.skipped);
        // The next frame is on the old schedule.
        EXPECT_EQ(pacer.Wait(), 0U);
        EXPECT_EQ(clock.lastRead - start, (frame + 1) * 20000);
        EXPECT_EQ(pacer.Skipped(), c.skipped);
    }
}

// The first frame is drawn and presented before the first Wait(), and a new
// window's first present takes 27-60 ms: none of that costs a deadline. The
// first Wait() returns one period after it was called, the schedule follows
// from there, and Start() again begins a new one at the next Wait().
TEST(Pacer, StartsTheScheduleAtTheFirstWait)
{
    for (const uint64_t firstFrameUs : {uint64_t{0}, uint64_t{27000}, uint64_t{60000}, uint64_t{1000000}}) {
        SCOPED_TRACE("a first frame of " + std::to_string(firstFrameUs) + " us");
        CScriptedClock clock(1000000, 1, 50);
        CPacer pacer;
        pacer.Start(20.0);
        clock.Work(firstFrameUs);
        const uint64_t start = clock.now;
        EXPECT_EQ(pacer.Wait(), 0U);
        EXPECT_GE(clock.lastRead - start, 20000U);
        EXPECT_LE(clock.lastRead - start, 20001U);
        EXPECT_EQ(pacer.Frame(), 1U);
        EXPECT_EQ(pacer.Wait(), 0U);
        EXPECT_EQ(clock.lastRead - start, 40000U);
        EXPECT_EQ(pacer.Skipped(), 0U);
        // A second run of the loop, after a pause of its own.
        clock.Work(firstFrameUs + 5000);
        pacer.Start(20.0);
        clock.Work(firstFrameUs);
        const uint64_t restart = clock.now;
        EXPECT_EQ(pacer.Wait(), 0U);
        EXPECT_LE(clock.lastRead - restart, 20001U);
        EXPECT_EQ(pacer.Frame(), 1U);
        EXPECT_EQ(pacer.Skipped(), 0U);
    }
}

// A period that is not above zero, and a pacer never started, return at once.
TEST(Pacer, PacesNothingWithoutAPositivePeriod)
{
    for (const double period : {0.0, -16.0, std::nan("")}) {
        SCOPED_TRACE(period);
        CScriptedClock clock(1000000, 1, 50);
        CPacer pacer;
        pacer.Start(period);
        const uint64_t delays = clock.delays;
        const uint64_t before = clock.now;
        EXPECT_EQ(pacer.Wait(), 0U);
        EXPECT_EQ(clock.delays, delays);
        EXPECT_LE(clock.now - before, 1U);
    }
    CScriptedClock clock(1000000, 1, 50);
    CPacer idle;
    EXPECT_EQ(idle.Wait(), 0U);
    EXPECT_EQ(clock.delays, 0U);
}

// However long the period asked for, the schedule stays in the counter's
// range: a day at most.
TEST(Pacer, HoldsAPeriodOfADayAtMost)
{
    for (const double period : {86400000.0, 1e300, HUGE_VAL}) {
        SCOPED_TRACE(period);
        CScriptedClock clock(1000000, 1, 50);
        CPacer pacer;
        pacer.Start(period);
        const uint64_t start = clock.now;
        EXPECT_EQ(pacer.Wait(), 0U);
        EXPECT_GE(clock.lastRead - start, 86400000000U);
        EXPECT_LE(clock.lastRead - start, 86400000001U);
    }
}

// However short the period asked for, Wait() returns: the schedule holds a
// microsecond at least, so a millisecond's work passes 1000 deadlines, the
// last of which Wait() returns for at once.
TEST(Pacer, HoldsAPeriodOfAMicrosecondAtLeast)
{
    for (const double period : {1e-3, 1e-6, 1e-12, 1e-300, 5e-324}) {
        SCOPED_TRACE(period);
        CScriptedClock clock(1000000000, 1, 50);
        CPacer pacer;
        pacer.Start(period);
        ASSERT_EQ(pacer.Wait(), 0U);
        clock.Work(1000000);
        auto wait = std::async(std::launch::async, [&pacer] { return pacer.Wait(); });
        // Only turns a hang into a failure; a sound pacer is done at once.
        if (wait.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "Wait() did not return";
            std::fflush(nullptr);
            std::_Exit(1);
        }
        EXPECT_EQ(wait.get(), 999U);
        EXPECT_EQ(pacer.Frame(), 1001U);
    }
}
