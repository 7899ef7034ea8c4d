#pragma once

#include "CProcess.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Windows programs under Wine for tests, on a prefix the test run owns. A
// prefix has one wineserver, and Wine's helper processes (services.exe,
// winedevice.exe, explorer.exe and others) leave the process tree, so the
// processes of a session are found by the prefix in their environment and
// ended by their pids.
class CWine {
public:
    using Env = std::map<std::string, std::optional<std::string>>;

    explicit CWine(std::string path);
    CWine(const CWine&) = delete;
    CWine& operator=(const CWine&) = delete;
    // Ends the session, so no test leaves a Wine process behind.
    ~CWine();

    // Makes a fresh prefix in a session of its own, which has ended when it
    // returns true; on false, log says what went wrong.
    static bool CreatePrefix(const std::string& prefix, std::string& log);

    // Starts the Windows program argv[0] with its arguments, as CProcess::Start does.
    bool Start(CProcess& process, const std::vector<std::string>& argv, const Env& env = {}) const;
    // Returns the pids of the live processes on this prefix, the wineserver included.
    std::vector<pid_t> Processes() const;
    // Stops every process on this prefix (SIGTERM, then SIGKILL after 2 s) and
    // waits up to 7 s in all until they are gone; returns false if any is left.
    bool End() const;
    // Waits up to timeout until every process on this prefix has ended by itself.
    bool Quiet(std::chrono::milliseconds timeout) const;

    std::string prefix;
};
