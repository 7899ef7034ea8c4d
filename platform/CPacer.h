#pragma once

#include "CTimer.h"

#include <cstdint>

// Holds a frame loop to a fixed rate: it keeps the schedule and sleeps until
// the next deadline, on a CTimer started with the schedule, which Clock()
// lends for reading the time since then. The schedule starts at the first
// Wait() after Start(): that moment is deadline 0, the first frame just
// presented, and deadline n is due n periods after it, so the rate never
// drifts with the time a frame takes. However long the first frame took (a
// new window's first Present() can take tens of milliseconds), no deadline is
// lost to it. A loop that falls behind later skips the deadlines it missed
// rather than running them back to back. A frame loop at 60 frames a second:
//
//     CPacer pacer;
//     pacer.Start(1000.0 / 60);
//     while (!events.QuitRequested()) {
//         ...draw, screen.Present()...
//         pacer.Wait();
//         events.Poll();
//     }
class CPacer {
public:
    // Sets the period, periodMs held between a microsecond and a day (not
    // above 0, or NaN, paces nothing), and starts anew: the next Wait() starts
    // the schedule, deadline n at that moment + n * periodMs.
    void Start(double periodMs);
    // Returns at the next deadline, or at once for the latest one passed;
    // returns how many it skipped before that. The first after Start() begins
    // the schedule and returns one period later, at deadline 1.
    uint64_t Wait();

    // Returns the deadlines skipped since Start().
    uint64_t Skipped() const { return skipped; }
    // Returns the number of the deadline the last Wait() returned for: 1 for the first, 0 before it.
    uint64_t Frame() const { return frame; }
    // The clock the schedule is kept on, started by Start() and again by the
    // first Wait(): from then on clock.ElapsedMs() is the time since deadline 0.
    const CTimer& Clock() const { return clock; }

private:
    uint64_t Deadline(uint64_t n) const;
    // Sleeps ms milliseconds from now, learns from the overrun, returns the clock after it.
    uint64_t Sleep(uint64_t ms, uint64_t now);
    // The latest deadline at or before now, from `from` on.
    uint64_t LatestPassed(uint64_t from, uint64_t now) const;

    // Times are its ticks since Start().
    CTimer clock{};
    double periodTicks = 0.0;
    uint64_t msTicks = 1;
    uint64_t frame = 0;
    uint64_t skipped = 0;
    // Whether a Wait() since Start() has begun the schedule.
    bool scheduled = false;
    // What a sleep is cut short by, so that it ends before the deadline
    // despite the sleep overrunning what it was asked for; learnt as it goes.
    uint64_t slack = 0;
};
