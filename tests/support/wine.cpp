// curvanel-wine PREFIX init|remove|run PROGRAM [ARGUMENT...]: the test run's
// Wine prefix. init makes it afresh, remove ends whatever still runs on it
// and deletes it, run runs a Windows program there in a session of its own,
// passes its standard output and exit status on, and ends the session. As
// `PREFIX run` it is the cross-built tree's CMAKE_CROSSCOMPILING_EMULATOR and
// the end-to-end tests' launcher; SIGTERM or SIGINT ends the session at once.

#include "CProcess.h"
#include "CWine.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: curvanel-wine PREFIX init|remove|run PROGRAM [ARGUMENT...]\n");
    return 2;
}

int Run(const CWine& wine, const std::vector<std::string>& argv)
{
    CProcess program;
    if (!wine.Start(program, argv)) {
        std::fprintf(stderr, "curvanel-wine: cannot start wine\n");
        return 1;
    }
    // Passes the output on as it comes, so a slow test shows where it is.
    const auto deadline = CProcess::Clock::now() + std::chrono::minutes(10);
    size_t shown = 0;
    bool ended = false;
    while (!ended && stopRequested == 0 && CProcess::Clock::now() < deadline) {
        ended = !program.Running();
        std::fwrite(program.output.data() + shown, 1, program.output.size() - shown, stdout);
        std::fflush(stdout);
        shown = program.output.size();
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended || !program.Wait(std::chrono::seconds(0))) {
        if (stopRequested == 0)
            std::fprintf(stderr, "curvanel-wine: %s still running after 10 minutes\n", argv[0].c_str());
        wine.End();
        return 1;
    }
    std::fwrite(program.output.data() + shown, 1, program.output.size() - shown, stdout);
    if (!wine.End()) {
        std::fprintf(stderr, "curvanel-wine: Wine processes left on %s\n", wine.prefix.c_str());
        return 1;
    }
    return program.status;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Usage();
    const std::string prefix = std::filesystem::absolute(argv[1]).string();
    const std::string command = argv[2];
    if (command == "init" && argc == 3) {
        std::string log;
        if (CWine::CreatePrefix(prefix, log))
            return 0;
        std::fprintf(stderr, "curvanel-wine: could not make the prefix %s: %s\n", prefix.c_str(), log.c_str());
        return 1;
    }
    if (command == "remove" && argc == 3) {
        const CWine wine(prefix);
        const bool ended = wine.End();
        std::error_code error;
        std::filesystem::remove_all(prefix, error);
        if (ended && !error)
            return 0;
        std::fprintf(stderr, "curvanel-wine: %s\n", ended ? error.message().c_str() : "Wine processes left");
        return 1;
    }
    if (command == "run" && argc >= 4) {
        std::signal(SIGTERM, RequestStop);
        std::signal(SIGINT, RequestStop);
        return Run(CWine(prefix), std::vector<std::string>(argv + 3, argv + argc));
    }
    return Usage();
}
