#pragma once

#include <cstdint>

// How long since a start point, on the high-resolution counter: the one
// clock of the framework, which CPacer keeps its schedule on too. Start() must
// run before the first reading: nothing else sets the start point.
class CTimer {
public:
    // Records the counter's current value as the start point.
    void Start();
    // Returns the milliseconds since the last Start(), reading the frequency anew.
    float ElapsedMs() const;
    // Returns the counter's ticks since the last Start(), exact (wrapping with the counter).
    uint64_t ElapsedTicks() const;

    // Converts a tick count to milliseconds: ticks are rounded to float first,
    // so beyond 2^24 ticks only their 24 leading bits count.
    static float TicksToMs(uint64_t ticks, uint64_t frequency);

    uint64_t start;
};
