// Each case in a child process of its own: whatever the learner's code does
// to its memory, its stack or the process, the checker's own state is out of
// its reach, and a child that crashes or overruns is simply ended.
#include "CCaseRun.h"

#include <sys/mman.h>
#include <sys/wait.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// What the child leaves for the parent ahead of the memory, in the same shared mapping.
struct Report {
    int ending;
    double seconds;
    char detail[240];
};

constexpr int notYet = -1;

void CopyDetail(Report& report, const char* text)
{
    std::strncpy(report.detail, text, sizeof report.detail - 1);
    report.detail[sizeof report.detail - 1] = '\0';
}

} // namespace

const bool CCaseRun::survivesCrashes = true;

CCaseRun::Result CCaseRun::Run(const std::vector<CColor>& memory, const std::function<void(CColor*)>& run,
                               const std::string&)
{
    const size_t bytes = sizeof(Report) + memory.size() * sizeof(CColor);
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Result result;
    if (shared == MAP_FAILED) {
        result.ending = Ending::crashed;
        result.detail = std::string("could not be started: no shared memory (") + std::strerror(errno) + ")";
        return result;
    }
    auto* report = new (shared) Report{notYet, 0, {}};
    auto* words = reinterpret_cast<CColor*>(static_cast<char*>(shared) + sizeof(Report));
    std::copy(memory.begin(), memory.end(), words);

    // The child's end of the pipe closes when it ends, however it ends, which
    // wakes the parent at once rather than at the next tick of a poll.
    int ends[2];
    // Nothing buffered before the fork, so that what the child prints (a
    // learner's own tracing) is flushed once, by the child.
    std::fflush(nullptr);
    const pid_t child = pipe(ends) == 0 ? fork() : -1;
    if (child == 0) {
        close(ends[0]);
        const Result here = RunHere(words, run);
        CopyDetail(*report, here.detail.c_str());
        report->seconds = here.seconds;
        report->ending = static_cast<int>(here.ending);
        // No exit handlers, which belong to the checker.
        std::fflush(nullptr);
        _exit(0);
    }
    if (child < 0) {
        result.ending = Ending::crashed;
        result.detail = std::string("could not be started in a process of its own (") + std::strerror(errno) + ")";
        munmap(shared, bytes);
        return result;
    }
    close(ends[1]);
    pollfd wait = {ends[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimitSeconds);
    bool overran = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overran = true;
            break;
        }
        const int ready = poll(&wait, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0)
            break;
        if (ready < 0 && errno != EINTR)
            break;
    }
    if (overran)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    close(ends[0]);

    result.memory = memory;
    if (overran) {
        result.ending = Ending::timedOut;
    } else if (WIFSIGNALED(status)) {
        result.ending = Ending::crashed;
        const char* name = strsignal(WTERMSIG(status));
        result.detail = "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                        (name != nullptr ? name : "unknown") + ")";
    } else if (report->ending == notYet) {
        // A sanitizer's report, or exit() called by the learner's code.
        result.ending = Ending::crashed;
        result.detail = "ended the program with exit status " + std::to_string(WEXITSTATUS(status));
    } else {
        result.ending = static_cast<Ending>(report->ending);
        result.seconds = report->seconds;
        result.detail = report->detail;
        if (result.ending == Ending::returned)
            std::copy(words, words + memory.size(), result.memory.begin());
    }
    munmap(shared, bytes);
    return result;
}
