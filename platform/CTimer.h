#pragma once

#include <cstdint>

// Wall-clock milliseconds from the high-resolution counter. Start() must run
// before the first ElapsedMs(): nothing else sets the start point.
class CTimer {
public:
    // Records the counter's current value as the start point.
    void Start();
    // Returns the milliseconds since the last Start(), reading the frequency anew.
    float ElapsedMs() const;

    // Converts a tick count to milliseconds: ticks are rounded to float first,
    // so beyond 2^24 ticks only their 24 leading bits count.
    static float TicksToMs(uint64_t ticks, uint64_t frequency);

    uint64_t start;
};
