// The real program under floods of input far beyond what SDL's queue holds,
// sent through XTEST: a close or SIGTERM behind the flood still ends it, and
// its memory stays within SDL's queue.

#include "EndToEndTest.h"
#include "Timeouts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Paced floods: far faster than the program could ever take them one per
// frame, slow enough for its per-frame pump to keep the X library's queue
// short even when the program shares a loaded core (the sanitized build, or
// a 2-core machine running other tests and builds). Without that pump the X
// library's queue grows by about 0.9 KB for each of these motions: 90 MB for
// 100,000, beyond the limit below.
constexpr long floodRate = 25000;
constexpr long floodMotions = 100000;
// Where the program runs some times slower (under an emulator, by
// CURVANEL_TIMEOUT_SCALE), its floods come as many times slower, with as many
// motions: still hundreds of times faster than one a frame and as far beyond
// SDL's queue, but not piling up faster than such a program can pump them.
// At the native pace under qemu on 2 cores, beside three other tests, the
// growth reached 73 MB.
long FloodRate()
{
    return floodRate * 1000 / Scaled(1000ms).count();
}
// Under qemu-user the process measured is qemu running the program, so the
// growth includes the code qemu translates for the paths the flood takes:
// about 21 MB on arm64, within the same limit.
constexpr long rssGrowthLimitKb = 64L * 1024;
// Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB,
// which a flood fills; without it the sanitized build's memory is the program's.
// Leak checks are off for the GL stack's blocks, as in the end-to-end tests.
constexpr const char* asanOptions = "detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0";

// A field of /proc/<pid>/status in kB, or -1 once the process is gone.
long StatusKb(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = field + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

class FloodTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        if (!display.TakesInjectedInput())
            GTEST_SKIP() << "no way to inject input on this display: XTEST is X11's";
        if (!display.SignalsReachTheProgram())
            GTEST_SKIP() << "under a launcher the process started is the launcher, whose memory is not the program's";
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_FALSE(Tested().flood.empty()) << "CURVANEL_FLOOD names no flood tool; ctest sets it";
        ASSERT_NO_FATAL_FAILURE(Launch({}, {{"ASAN_OPTIONS", asanOptions}}));
    }

    // Waits until the window shows at least white pixels of the figure.
    void WaitForWhite(int white)
    {
        ASSERT_TRUE(::WaitForWhite(grab, white, 60s))
            << "the figure did not reach " << white << " white pixels, or the window went away";
    }
    // The whole figure is 1708 white pixels; a little after it shows, the
    // program is in its idle phase.
    void WaitForIdle()
    {
        ASSERT_NO_FATAL_FAILURE(WaitForWhite(1708));
        std::this_thread::sleep_for(500ms);
        rssBefore = StatusKb(program.pid, "VmRSS");
        ASSERT_GT(rssBefore, 0);
    }

    void StartFlood(const std::vector<std::string>& actions)
    {
        std::vector<std::string> argv = {Tested().flood, "--title", "Curvanel"};
        argv.insert(argv.end(), actions.begin(), actions.end());
        ASSERT_TRUE(flood.Start(argv, display.ClientEnv()));
    }

    // Waits up to timeout for the program's exit, sampling its peak memory
    // on the way; the last sample is taken within 20 ms of the exit.
    bool WaitForExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = CProcess::Clock::now() + Scaled(timeout);
        while (program.Running()) {
            const long hwm = StatusKb(program.pid, "VmHWM");
            if (hwm > peak)
                peak = hwm;
            if (CProcess::Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return program.Wait(0ms);
    }

    void ExpectCleanExitWithBoundedMemory(CProcess::Clock::time_point requested)
    {
        ASSERT_TRUE(WaitForExit(30s)) << "the program ignored the request (RSS now " << StatusKb(program.pid, "VmRSS")
                                      << " kB)";
        EXPECT_EQ(program.status, 0);
        EXPECT_EQ(program.output, "");
        std::printf("exit %.3f s after the request; peak RSS %ld kB, %ld kB above the %ld kB before the flood\n",
                    std::chrono::duration<double>(program.ended - requested).count(), peak, peak - rssBefore,
                    rssBefore);
        EXPECT_LT(peak - rssBefore, rssGrowthLimitKb);
    }

    CProcess flood;
    long rssBefore = 0;
    long peak = 0;
};

} // namespace

// The close comes right behind the flood, in the same stream.
TEST_F(FloodTest, CloseBehindAFloodBeyondSDLsQueueEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(WaitForIdle());
    StartFlood({"rate", std::to_string(FloodRate()), "motion", std::to_string(floodMotions), "close"});
    ASSERT_TRUE(flood.Wait(60s));
    ASSERT_EQ(flood.status, 0) << flood.output;
    std::printf("%s", flood.output.c_str());
    ExpectCleanExitWithBoundedMemory(flood.ended);
}

// SIGTERM while the flood still runs, once it has sent far more than SDL holds.
TEST_F(FloodTest, TerminateDuringAFloodBeyondSDLsQueueEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(WaitForIdle());
    StartFlood({"rate", std::to_string(FloodRate()), "motion", std::to_string(2 * floodMotions)});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 * floodMotions / FloodRate()));
    ASSERT_TRUE(flood.Running()) << "the flood ended before the signal";
    const auto requested = CProcess::Clock::now();
    program.Signal(SIGTERM);
    ExpectCleanExitWithBoundedMemory(requested);
}

// A flood while the figure is drawn, closed at its end: the drawing phase
// takes no events, yet what arrives meanwhile does not pile up.
TEST_F(FloodTest, FloodWhileDrawingNeitherLosesTheCloseNorPilesUp)
{
    ASSERT_NO_FATAL_FAILURE(WaitForWhite(1));
    rssBefore = StatusKb(program.pid, "VmRSS");
    StartFlood({"rate", std::to_string(FloodRate()), "motion", std::to_string(floodMotions), "close"});
    ASSERT_TRUE(flood.Wait(60s));
    ASSERT_EQ(flood.status, 0) << flood.output;
    ExpectCleanExitWithBoundedMemory(flood.ended);
    EXPECT_GE(program.ended - program.started, 7200ms) << "the figure takes 360 frames of at least 20 ms";
}

// Below what SDL holds nothing is dropped, so the close waits its turn: one
// frame of at least 20 ms for each motion ahead of it.
TEST_F(FloodTest, CloseBehindAFewHundredMotionsWaitsForThem)
{
    ASSERT_NO_FATAL_FAILURE(WaitForIdle());
    StartFlood({"motion", "300", "close"});
    ASSERT_TRUE(flood.Wait(60s));
    ASSERT_EQ(flood.status, 0) << flood.output;
    ASSERT_TRUE(WaitForExit(60s)) << "still running a minute after the close";
    EXPECT_EQ(program.status, 0);
    EXPECT_GE(program.ended - flood.ended, 300 * 20ms);
}
