// Each case in a child process of its own: whatever the learner's code does
// to its memory, its stack or the process, the checker's own state is out of
// its reach, and a child that crashes or overruns is simply ended.
#include "CCaseRun.h"

#include <sys/mman.h>
#include <sys/wait.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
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
                               const std::string&, std::FILE* out)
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
    std::fflush(out);
    const pid_t child = pipe(ends) == 0 ? fork() : -1;
    if (child == 0) {
        close(ends[0]);
        try {
            const auto start = std::chrono::steady_clock::now();
            run(words);
            report->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            report->ending = static_cast<int>(Ending::returned);
        } catch (const std::exception& e) {
            CopyDetail(*report, e.what());
            report->ending = static_cast<int>(Ending::threw);
        } catch (...) {
            CopyDetail(*report, "something that is not a std::exception");
            report->ending = static_cast<int>(Ending::threw);
        }
        // No exit handlers and no flushing of the stdio buffers the child inherited.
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
