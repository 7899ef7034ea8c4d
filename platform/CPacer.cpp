#include "CPacer.h"

#include "CSDL.h"

#include <cmath>

void CPacer::Start(double periodMs)
{
    frame = 0;
    skipped = 0;
    scheduled = false;
    const uint64_t frequency = csdl.GetPerformanceFrequency();
    msTicks = frequency >= 1000 ? frequency / 1000 : 1;
    // !(x > 0) holds for NaN as well. Beyond a day, deadline arithmetic in
    // ticks would leave the range of the counter's integers; below a
    // microsecond, the count of deadlines would outrun it within a lifetime
    // of the program (a period of 1e-300 ms never leaves the first tick).
    constexpr double dayMs = 86400000.0;
    constexpr double microsecondMs = 0.001;
    const double period = !(periodMs > 0.0)          ? 0.0
                          : periodMs < microsecondMs ? microsecondMs
                          : periodMs < dayMs         ? periodMs
                                                     : dayMs;
    periodTicks = period * static_cast<double>(frequency) / 1000.0;
    // A sleep on an idle Linux overruns by well under a tenth of a millisecond;
    // elsewhere it can be a good deal more, which the first sleeps show.
    slack = msTicks;
    clock.Start();
}

uint64_t CPacer::Deadline(uint64_t n) const
{
    // Rounded from the exact product each time, so that no rounding of the
    // period adds up over the frames.
    return static_cast<uint64_t>(std::llround(static_cast<double>(n) * periodTicks));
}

uint64_t CPacer::LatestPassed(uint64_t from, uint64_t now) const
{
    // Deadline(n) <= now while n * periodTicks < now + 1/2, so the division
    // finds the deadline; its rounding can leave it one off either side,
    // which a step settles. No loop here may run with the number of deadlines:
    // at a microsecond's period that is a million a second.
    auto n = static_cast<uint64_t>((static_cast<double>(now) + 0.5) / periodTicks);
    for (int step = 0; step < 2 && n > from && Deadline(n) > now; ++step)
        --n;
    for (int step = 0; step < 2 && Deadline(n + 1) <= now; ++step)
        ++n;
    return n < from ? from : n;
}

uint64_t CPacer::Sleep(uint64_t ms, uint64_t now)
{
    csdl.Delay(static_cast<uint32_t>(ms));
    const uint64_t after = clock.ElapsedTicks();
    const uint64_t asked = ms * msTicks;
    const uint64_t overrun = after - now > asked ? after - now - asked : 0;
    // Grows at once to a quarter above the worst overrun seen, and shrinks
    // slowly, so one quiet sleep does not undo the margin a busy machine needs.
    const uint64_t wanted = overrun + overrun / 4 + msTicks / 10;
    slack = wanted > slack ? wanted : slack - (slack - wanted) / 16;
    const auto cap = static_cast<uint64_t>(periodTicks / 2.0);
    if (slack > cap)
        slack = cap;
    return after;
}

uint64_t CPacer::Wait()
{
    if (periodTicks <= 0.0)
        return 0;
    // The first frame is drawn and presented before this first call, and a
    // new window's first present alone can outlast a period or two: counted
    // from Start(), their deadlines would be lost before the loop began.
    if (!scheduled) {
        clock.Start();
        scheduled = true;
    }
    const uint64_t next = frame + 1;
    const uint64_t deadline = Deadline(next);
    uint64_t now = clock.ElapsedTicks();
    // Whole milliseconds of sleep, SDL's finest, while more than a
    // millisecond beyond the slack is left.
    while (now < deadline && deadline - now > slack + msTicks) {
        const uint64_t ms = (deadline - now - slack) / msTicks;
        now = Sleep(ms, now);
    }
    // The last stretch: Delay(0) gives the processor up for the shortest
    // time the system sleeps (tens of microseconds on Linux) while that cannot
    // overrun the deadline, then a plain spin.
    const uint64_t spinBelow = slack > msTicks / 5 ? slack : msTicks / 5;
    while (now < deadline) {
        now = deadline - now > spinBelow ? Sleep(0, now) : clock.ElapsedTicks();
    }
    const uint64_t reached = LatestPassed(next, now);
    skipped += reached - next;
    frame = reached;
    return reached - next;
}
