// Frame periods of a loop held by CPacer against the loop a learner writes
// without it, a plain SDL_Delay of the period rounded to whole milliseconds
// (CEvents::Delay), on an otherwise idle loop. Periods are measured on
// std::chrono::steady_clock, not on the counter the pacer reads; the CPU is
// the process's own user and system time. Prints "key value" lines:
//
//   curvanel_pacer PERIOD_MS FRAMES [pacer|delay|both]
#include "platform/CPacer.h"
#include "platform/CSDL.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Runs frames periods of the loop, one Wait (or Delay) each, and prints their statistics under name.
template <typename Wait>
void Measure(const char* name, double periodMs, int frames, Wait wait)
{
    std::vector<double> periods;
    periods.reserve(static_cast<size_t>(frames));
    const double cpuBefore = CpuSeconds();
    const Clock::time_point first = Clock::now();
    Clock::time_point last = first;
    uint64_t skipped = 0;
    for (int i = 0; i < frames; ++i) {
        skipped += wait();
        const Clock::time_point now = Clock::now();
        periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double wallS = std::chrono::duration<double>(last - first).count();
    const double cpuS = CpuSeconds() - cpuBefore;
    // The first period runs from before the schedule began.
    std::vector<double> sorted(periods.begin() + (frames > 1 ? 1 : 0), periods.end());
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (const double p : sorted)
        sum += p;
    const double mean = sum / static_cast<double>(sorted.size());
    const auto at = [&sorted](double q) {
        return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    std::printf("%s.period_ms %.4f\n", name, periodMs);
    std::printf("%s.frames %d\n", name, frames);
    std::printf("%s.mean_ms %.4f\n", name, mean);
    std::printf("%s.mean_error_percent %.3f\n", name, (mean - periodMs) / periodMs * 100.0);
    std::printf("%s.p5_ms %.4f\n", name, at(0.05));
    std::printf("%s.p50_ms %.4f\n", name, at(0.5));
    std::printf("%s.p95_ms %.4f\n", name, at(0.95));
    std::printf("%s.p99_ms %.4f\n", name, at(0.99));
    std::printf("%s.max_ms %.4f\n", name, sorted.back());
    std::printf("%s.skipped %llu\n", name, static_cast<unsigned long long>(skipped));
    std::printf("%s.cpu_percent_of_a_core %.3f\n", name, cpuS / wallS * 100.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::printf("usage: curvanel_pacer PERIOD_MS FRAMES [pacer|delay|both]\n");
        return 2;
    }
    const double periodMs = std::atof(argv[1]);
    const int frames = std::atoi(argv[2]);
    const char* which = argc > 3 ? argv[3] : "both";
    if (!(periodMs > 0.0) || frames < 2) {
        std::printf("a period above 0 and at least 2 frames\n");
        return 2;
    }
    const bool both = std::strcmp(which, "both") == 0;
    if (both || std::strcmp(which, "pacer") == 0) {
        CPacer pacer;
        pacer.Start(periodMs);
        Measure("pacer", periodMs, frames, [&pacer] { return pacer.Wait(); });
    }
    if (both || std::strcmp(which, "delay") == 0) {
        const auto ms = static_cast<uint32_t>(std::lround(periodMs));
        Measure("delay", periodMs, frames, [ms] {
            csdl.Delay(ms);
            return uint64_t{0};
        });
    }
    return 0;
}
