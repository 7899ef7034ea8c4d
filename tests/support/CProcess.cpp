/*
 * Starts a child by fork and exec, collects its output through a non-blocking pipe and records how
 * it ended. Wait polls Running, which drains the pipe and then tries to reap. Whichever call
 * collects the exit goes through Ended, which sets pid to -1, and the other methods take that to
 * mean there is no child to act on.
 */
#include "CProcess.h"
#include "Timeouts.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

CProcess::~CProcess()
{
    Stop();
    if (outFd != -1)
        close(outFd);
}

void CProcess::Stop()
{
    // kill treats 0 and negative pids as groups of processes, so it must not be reached without a
    // child.
    if (pid <= 0)
        return;
    // A polite end first: Xvfb removes its socket and lock file on SIGTERM.
    // A child a test left paused acts on it only once continued.
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    if (!Wait(std::chrono::seconds(5))) {
        kill(pid, SIGKILL);
        // SIGKILL cannot be ignored, so this blocking wait is short; it keeps the child from
        // staying a zombie.
        Reap(0);
    }
}

bool CProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                     int extraFd, bool capture)
{
    // Build everything before fork: between fork and exec the child may only
    // make async-signal-safe calls.
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // A variable named in env is dropped here whether it is replaced or removed; the next loop
        // adds back those with a value.
        if (env.count(name) == 0)
            envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) {
        if (value)
            envStrings.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    envp.reserve(envStrings.size() + 1);
    // envp points into these strings, so envStrings must not change from here until exec.
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    argp.reserve(args.size() + 1);
    for (std::string& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy dup2 makes as standard
    // output does not inherit the flag.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    started = Clock::now();
    pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (capture)
            dup2(fds[1], STDOUT_FILENO);
        if (extraFd != -1)
            fcntl(extraFd, F_SETFD, 0);
        execvpe(argp[0], argp.data(), envp.data());
        // Reached only if exec failed. Start has still returned true in the parent, so a missing
        // program shows up as status 127.
        _exit(127);
    }
    close(fds[1]);
    if (!capture) {
        close(fds[0]);
        return true;
    }
    outFd = fds[0];
    fcntl(outFd, F_SETFL, O_NONBLOCK);
    return true;
}

void CProcess::Drain()
{
    if (outFd == -1)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(outFd, buffer, sizeof buffer);
        // 0 means the pipe is closed, -1 usually that nothing is waiting yet.
        if (n <= 0)
            return;
        output.append(buffer, static_cast<size_t>(n));
    }
}

bool CProcess::Reap(int options)
{
    int raw = 0;
    const pid_t r = waitpid(pid, &raw, options);
    if (r != pid)
        return false;
    Ended(raw);
    return true;
}

void CProcess::Ended(int raw)
{
    ended = Clock::now();
    // Exit code 3 gives 3; death by SIGKILL gives -9.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    pid = -1;
}

bool CProcess::Pause()
{
    if (pid <= 0)
        return false;
    kill(pid, SIGSTOP);
    int raw = 0;
    // WUNTRACED makes waitpid report a stop as well as an exit. An exit reported here is already
    // reaped, so it must be recorded now.
    if (waitpid(pid, &raw, WUNTRACED) != pid)
        return false;
    if (WIFSTOPPED(raw))
        return true;
    Ended(raw);
    return false;
}

void CProcess::Resume() const
{
    if (pid > 0)
        kill(pid, SIGCONT);
}

bool CProcess::Running()
{
    if (pid <= 0)
        return false;
    // Draining on each poll keeps a talkative child from blocking on a full pipe and never
    // exiting.
    Drain();
    return !Reap(WNOHANG);
}

bool CProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + Scaled(timeout);
    while (Running()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up what the child wrote between the last drain and its exit.
    Drain();
    return true;
}

void CProcess::Signal(int sig) const
{
    if (pid > 0)
        kill(pid, sig);
}
