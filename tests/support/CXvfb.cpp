#include "CXvfb.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

bool CXvfb::Start()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // -noreset keeps the server up when the program's last client leaves.
    std::vector<std::string> command = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"};
    // A client of the other byte order puts its frames through shared memory
    // as they lie in its memory, which the server reads in its own: such a
    // client's tests ask for a server without it, where the X library swaps.
    const char* noShm = std::getenv("CURVANEL_XVFB_NO_SHM");
    if (noShm != nullptr && std::string(noShm) == "1")
        command.insert(command.end(), {"-extension", "MIT-SHM"});
    const bool started = server.Start(command, {}, fds[1]);
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        return false;
    }
    // The server writes the display number once it is ready for clients.
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 30000) == 1) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return false;
    display = ":" + number;
    return true;
}
