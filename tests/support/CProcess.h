#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A child process for tests: started with a changed environment, its standard
// output collected, ended only by its own exit or a signal sent to its pid.
class CProcess {
public:
    using Clock = std::chrono::steady_clock;

    CProcess() = default;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;
    // Stops the child if it is still running, so no test leaves one behind.
    ~CProcess();

    // Starts argv[0] (found on PATH) with the parent's environment, where each
    // entry of env replaces its variable, or removes it when unset. Standard
    // output goes to a pipe that Wait() drains into output, unless capture is
    // false, when it stays the parent's; extraFd, if not -1, is kept open in
    // the child under the same number.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env = {},
               int extraFd = -1, bool capture = true);
    // Waits up to timeout (Scaled) for the exit; returns false if the child is still running.
    bool Wait(std::chrono::milliseconds timeout);
    // Returns true while the child has not exited.
    bool Running();
    void Signal(int sig) const;
    // Stops the child (SIGSTOP) and returns true once it is stopped; false if it has exited (status is then set).
    bool Pause();
    // Lets a paused child run on (SIGCONT).
    void Resume() const;
    // Asks the child to end (SIGTERM), and kills it if it has not within five seconds.
    void Stop();

    pid_t pid = -1;
    Clock::time_point started;
    Clock::time_point ended;
    // Valid after Wait() returned true: the exit code, or -signal when killed by one.
    int status = 0;
    std::string output;

private:
    void Drain();
    bool Reap(int options);
    void Ended(int raw);

    int outFd = -1;
};
