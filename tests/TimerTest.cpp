#include "platform/CSDL.h"
#include "platform/CTimer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

TEST(Timer, TicksToMsRoundsTheDifferenceToFloatBeforeScaling)
{
    struct Case {
        uint64_t ticks;
        uint64_t frequency;
        float ms;
    };
    const Case cases[] = {
        {0, 1000000, 0.0F},
        {20000, 1000000, 20.0F},
        {1, 1000, 1.0F},
        // 2^25 + 1 ticks become 2^25 as a float; at 10 MHz that reads 3355.4432 ms,
        // where the exact difference would round to the float above it.
        {33554433, 10000000, 3355.4432F},
        // Quotients that are no float: the division in double rounds once, to
        // these; dividing in float rounds the product and the frequency first
        // and lands one float higher.
        {4860847, 10000000, 486.084686F},
        {540091, 1000000000, 0.540090978F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(CTimer::TicksToMs(c.ticks, c.frequency), c.ms);
    }
}

// The measured interval lies between what the counter saw around it, read
// here on both sides: it cannot be negative or wrap, nor count from anything
// but Start().
TEST(Timer, ElapsedMsLiesWithinTheCountersOwnReadings)
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto ms = [frequency](uint64_t from, uint64_t to) {
        return static_cast<double>(to - from) * 1000.0 / frequency;
    };
    // Rounding the ticks, then the quotient, to float moves each by at most 2^-24 of itself.
    const double slack = 1.0 + 1e-6;

    CTimer timer;
    const uint64_t beforeStart = SDL_GetPerformanceCounter();
    timer.Start();
    const uint64_t afterStart = SDL_GetPerformanceCounter();
    const float first = timer.ElapsedMs();
    const uint64_t afterFirst = SDL_GetPerformanceCounter();
    EXPECT_LE(first, ms(beforeStart, afterFirst) * slack);

    csdl.Delay(30);
    const uint64_t beforeSecond = SDL_GetPerformanceCounter();
    const float second = timer.ElapsedMs();
    const uint64_t afterSecond = SDL_GetPerformanceCounter();
    EXPECT_GE(second, ms(afterStart, beforeSecond) / slack);
    EXPECT_LE(second, ms(beforeStart, afterSecond) * slack);
    EXPECT_GE(second, 29.9F);
    // No counter gives an hour for a 30 ms sleep, however loaded the machine.
    EXPECT_LT(second, 3600000.0F);
}
