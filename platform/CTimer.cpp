#include "CTimer.h"

#include "CSDL.h"

void CTimer::Start()
{
    start = csdl.GetPerformanceCounter();
}

float CTimer::ElapsedMs() const
{
    // The counter is read before the frequency so the frequency read never
    // delays the end point of the interval.
    const uint64_t ticks = ElapsedTicks();
    return TicksToMs(ticks, csdl.GetPerformanceFrequency());
}

uint64_t CTimer::ElapsedTicks() const
{
    return csdl.GetPerformanceCounter() - start;
}

float CTimer::TicksToMs(uint64_t ticks, uint64_t frequency)
{
    // A float times 1000 fits a double's 53 bits exactly; only the division rounds.
    const double scaled = static_cast<double>(static_cast<float>(ticks)) * 1000.0;
    return static_cast<float>(scaled / static_cast<double>(frequency));
}
