#include "platform/CSDL.h"
#include "platform/CTimer.h"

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(CTimer::TicksToMs(c.ticks, c.frequency), c.ms);
    }
}

TEST(Timer, MeasuresAtLeastTheDelay)
{
    CTimer timer;
    timer.Start();
    EXPECT_GE(timer.ElapsedMs(), 0.0F);
    csdl.Delay(30);
    EXPECT_GE(timer.ElapsedMs(), 29.9F);
}
