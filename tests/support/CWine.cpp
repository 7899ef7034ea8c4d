#include "CWine.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A process that has exited but not been reaped is gone for our purposes:
// helpers that left the process tree may wait for a reaper that never comes.
bool Alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool HasEntry(pid_t pid, const std::string& entry)
{
    std::ifstream environ("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string variable;
    while (std::getline(environ, variable, '\0')) {
        if (variable == entry)
            return true;
    }
    return false;
}

} // namespace

CWine::CWine(std::string path) : prefix(std::move(path)) {}

CWine::~CWine()
{
    End();
}

bool CWine::Start(CProcess& process, const std::vector<std::string>& argv, const Env& env) const
{
    std::vector<std::string> command = {"wine"};
    command.insert(command.end(), argv.begin(), argv.end());
    // Wine's own chatter off; no offer to install its .NET and HTML engines,
    // which would wait for a click.
    Env all = {{"WINEPREFIX", prefix}, {"WINEDEBUG", "-all"}, {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
    for (const auto& [name, value] : env)
        all[name] = value;
    return process.Start(command, all);
}

std::vector<pid_t> CWine::Processes() const
{
    const std::string entry = "WINEPREFIX=" + prefix;
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return pids;
    while (const dirent* d = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == getpid())
            continue;
        if (HasEntry(static_cast<pid_t>(pid), entry) && Alive(static_cast<pid_t>(pid)))
            pids.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
    return pids;
}

bool CWine::Quiet(std::chrono::milliseconds timeout) const
{
    const auto deadline = CProcess::Clock::now() + timeout;
    while (!Processes().empty()) {
        if (CProcess::Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool CWine::End() const
{
    // A winedevice.exe may outlive its wineserver and ignore SIGTERM.
    for (const auto& [sig, grace] : {std::pair{SIGTERM, 2}, std::pair{SIGKILL, 5}}) {
        for (const pid_t pid : Processes())
            kill(pid, sig);
        if (Quiet(std::chrono::seconds(grace)))
            return true;
    }
    return false;
}

bool CWine::CreatePrefix(const std::string& prefix, std::string& log)
{
    CWine wine(prefix);
    if (!wine.End()) {
        log = "processes left on the old prefix";
        return false;
    }
    std::error_code error;
    std::filesystem::remove_all(prefix, error);
    if (error) {
        log = "could not remove the old prefix: " + error.message();
        return false;
    }
    // A program started in the session that made the prefix may find its
    // window refused, so this session ends before anything else runs.
    CProcess boot;
    if (!wine.Start(boot, {"wineboot", "--init"}, {{"DISPLAY", std::nullopt}})) {
        log = "could not start wineboot";
        return false;
    }
    if (!boot.Wait(std::chrono::minutes(3))) {
        log = "wineboot --init still running after 3 minutes";
        return false;
    }
    log = boot.output;
    if (boot.status != 0) {
        log += "wineboot --init exited with status " + std::to_string(boot.status);
        return false;
    }
    // The server writes the registry out as it leaves; give it the time.
    const bool quiet = wine.Quiet(std::chrono::seconds(30));
    if (!wine.End()) {
        log += "processes of the prefix's session would not end";
        return false;
    }
    if (!std::filesystem::exists(prefix + "/system.reg")) {
        log += quiet ? "no registry in the new prefix" : "no registry in the new prefix (its session was ended)";
        return false;
    }
    return true;
}
