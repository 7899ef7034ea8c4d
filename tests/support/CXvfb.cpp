#include "CXvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

bool CXvfb::Start()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // -noreset keeps the server up when the program's last client leaves.
    const bool started = server.Start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"},
        {}, fds[1]);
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
