// Each case in a child process of its own: whatever the learner's code does
// to its memory, its stack or the process, the checker's own state is out of
// its reach, and a child that crashes or overruns is simply ended. The child
// leads a process group of its own, and the whole group is ended with the
// case, so that processes the learner's code starts go with it.
#include "CCaseRun.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// AddressSanitizer reserves terabytes of address space for its shadow memory
// and maps more of it as the program runs, and it ends the program on a
// failed allocation rather than returning null: under it the bound would
// stop the sanitizer rather than the learner's code, so it is not set there.
#if defined(__SANITIZE_ADDRESS__)
#define CURVANEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURVANEL_ASAN 1
#endif
#endif

namespace {

// What the child leaves for the parent ahead of the memory, in the same shared mapping.
struct Report {
    int ending;
    double seconds;
    char detail[240];
    // The child's resident memory when the call began, in KiB, where its memory is bounded.
    long long startKiB;
};

constexpr int notYet = -1;

// How often the parent looks at the child while the pipe cannot wake it: once
// it has closed, and while a process the child started holds it open.
constexpr int tickMs = 20;

void CopyDetail(Report& report, const char* text)
{
    std::strncpy(report.detail, text, sizeof report.detail - 1);
    report.detail[sizeof report.detail - 1] = '\0';
}

// Bounds the child's address space at what it holds now, the checker's own
// and the case's memory, and CCaseRun::memoryBoundMiB more; returns the
// memory it has resident now, in KiB (0 where it is not bounded). Only Linux
// tells a process its own size (and macOS does not enforce the limit).
long long BoundMemory()
{
#if defined(__linux__) && !defined(CURVANEL_ASAN)
    if (!CCaseRun::BoundsMemory())
        return 0;
    const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statm < 0)
        return 0;
    char text[128] = {};
    const ssize_t got = read(statm, text, sizeof text - 1);
    close(statm);
    char* end = text;
    // The address space, then what of it is resident, in pages.
    const unsigned long long pages = got > 0 ? std::strtoull(text, &end, 10) : 0;
    const unsigned long long resident = got > 0 ? std::strtoull(end, nullptr, 10) : 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    rlimit limit{};
    if (pages == 0 || pageBytes <= 0 || getrlimit(RLIMIT_AS, &limit) != 0)
        return 0;
    const rlim_t wanted =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(pageBytes) + rlim_t{CCaseRun::memoryBoundMiB} * 1024 * 1024;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 0;
    }
    return static_cast<long long>(resident * static_cast<unsigned long long>(pageBytes) / 1024);
#else
    return 0;
#endif
}

// Whether the child has ended, without reaping it: until it is reaped its
// pid, and with it the id of its process group, cannot go to another process.
bool Ended(pid_t child)
{
    for (;;) {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
            return info.si_pid == child;
        // ECHILD: the child is gone already, reaped where SIGCHLD is ignored.
        if (errno != EINTR)
            return true;
    }
}

} // namespace

const bool CCaseRun::survivesCrashes = true;

bool CCaseRun::BoundsMemory()
{
#if defined(__linux__) && !defined(CURVANEL_ASAN)
    // An emulator of another architecture's Linux (qemu-user) takes the limit
    // and ignores it, as it must for its own memory: a soft limit set a page
    // lower, and put back, reads back as set where it holds.
    static const bool bounds = [] {
        rlimit was{};
        if (getrlimit(RLIMIT_AS, &was) != 0)
            return false;
        rlimit trial = was;
        trial.rlim_cur = was.rlim_cur == RLIM_INFINITY ? RLIM_INFINITY / 2 : was.rlim_cur - 4096;
        rlimit read{};
        const bool held =
            setrlimit(RLIMIT_AS, &trial) == 0 && getrlimit(RLIMIT_AS, &read) == 0 && read.rlim_cur == trial.rlim_cur;
        setrlimit(RLIMIT_AS, &was);
        return held;
    }();
    return bounds;
#else
    return false;
#endif
}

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
    auto* report = new (shared) Report{notYet, 0, {}, 0};
    auto* words = reinterpret_cast<CColor*>(static_cast<char*>(shared) + sizeof(Report));
    std::copy(memory.begin(), memory.end(), words);

    // The child's end of the pipe closes when it ends, however it ends, which
    // wakes the parent at once rather than at the next tick.
    int ends[2];
    // Nothing buffered before the fork, so that what the child prints (a
    // learner's own tracing) is flushed once, by the child.
    std::fflush(nullptr);
    // Found out here, once, rather than in each child.
    (void)BoundsMemory();
    const pid_t parent = getpid();
    const pid_t child = pipe(ends) == 0 ? fork() : -1;
    if (child == 0) {
        setpgid(0, 0);
#ifdef __linux__
        // Ended with the checker, should it be stopped (Ctrl+C) during the case.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
#endif
        close(ends[0]);
        report->startKiB = BoundMemory();
        const Result here = RunHere(words, run);
        CopyDetail(*report, here.detail.c_str());
        report->seconds = here.seconds;
        report->ending = static_cast<int>(here.ending);
        // No exit handlers, which belong to the checker.
        std::fflush(nullptr);
        _exit(0);
    }
    (void)parent;
    if (child < 0) {
        result.ending = Ending::crashed;
        result.detail = std::string("could not be started in a process of its own (") + std::strerror(errno) + ")";
        munmap(shared, bytes);
        return result;
    }
    // In the parent as well, so that the group is there before it is ended.
    setpgid(child, child);
    close(ends[1]);

    // The deadline covers the whole case: the pipe tells only that the child's
    // descriptors closed, which it can do without ending, and which a process
    // it started can keep from happening; how the child itself ended decides.
    pollfd pipeEnd = {ends[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimitSeconds);
    bool overran = false;
    bool hungUp = false;
    while (!Ended(child)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overran = true;
            break;
        }
        // Right after the pipe closes the child is about to end: look again soon.
        const int wait = static_cast<int>(std::min<long long>(left.count() + 1, hungUp ? 1 : tickMs));
        if (poll(&pipeEnd, 1, wait) > 0 && (pipeEnd.revents & (POLLIN | POLLHUP)) != 0) {
            char drained[64];
            if (read(ends[0], drained, sizeof drained) <= 0) {
                hungUp = true;
                // Left out of later polls, which then only wait.
                pipeEnd.fd = -1;
            }
        }
    }
    // The whole group, whatever happened, while the child's pid still holds its id.
    kill(-child, SIGKILL);
    if (overran)
        kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A child that ended of itself just as the time ran out is judged by how it ended.
    overran = overran && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // Most often a failed allocation's null pointer, used: a crash after the
    // child took most of its bound, though what it asked for last is not known.
    const long long tookKiB = usage.ru_maxrss - report->startKiB;
    const bool nearBound = report->startKiB > 0 && tookKiB > 1024LL * memoryBoundMiB / 2;
    close(ends[0]);

    result.memory = memory;
    if (overran) {
        result.ending = Ending::timedOut;
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        // Not by the checker, which has not stopped it: most often the
        // system's, which kills the largest process when memory runs out.
        result.ending = Ending::outOfMemory;
        result.detail = "was killed (signal 9, not by the checker), most often by the system for taking too much "
                        "memory";
    } else if (WIFSIGNALED(status)) {
        result.ending = nearBound ? Ending::outOfMemory : Ending::crashed;
        const char* name = strsignal(WTERMSIG(status));
        result.detail = "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                        (name != nullptr ? name : "unknown") + ")";
        if (nearBound) {
            result.detail = "ran out of memory: it " + result.detail + " having taken " +
                            std::to_string(tookKiB / 1024) + " MiB of the " + std::to_string(memoryBoundMiB) +
                            " a case may take, most often on using the null pointer of an allocation that failed";
        }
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
