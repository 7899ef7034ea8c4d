#pragma once

#include "CProcess.h"

#include <string>

// A private virtual X display. Xvfb picks a free display number itself
// (-displayfd), so tests running side by side never collide.
class CXvfb {
public:
    // Starts the server and waits until it accepts clients; returns false if it did not come up.
    bool Start();
    // Returns the DISPLAY value, such as ":3".
    const std::string& Display() const { return display; }

    // Ended by its pid, with SIGTERM, when this object goes.
    CProcess server;

private:
    std::string display;
};
