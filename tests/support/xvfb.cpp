// curvanel-xvfb COMMAND [ARGUMENT...]: runs a command on a private virtual X
// display, with DISPLAY set to it, and passes its exit status on; the server
// is stopped by its pid when the command ends, or when this tool is told to
// stop. The scripts' one way to a display where there is none.

#include "CProcess.h"
#include "CXvfb.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: curvanel-xvfb COMMAND [ARGUMENT...]\n");
        return 2;
    }
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    CXvfb xvfb;
    if (!xvfb.Start()) {
        std::fprintf(stderr, "curvanel-xvfb: Xvfb did not start\n");
        return 1;
    }
    CProcess command;
    // The command's output goes straight to ours.
    if (!command.Start(std::vector<std::string>(argv + 1, argv + argc), {{"DISPLAY", xvfb.Display()}}, -1, false)) {
        std::fprintf(stderr, "curvanel-xvfb: cannot start %s\n", argv[1]);
        return 1;
    }
    while (command.Running() && stopRequested == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (stopRequested != 0) {
        command.Stop();
        return 1;
    }
    command.Wait(std::chrono::milliseconds(0));
    return command.status;
}
