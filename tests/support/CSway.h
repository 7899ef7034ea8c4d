#pragma once

#include "CProcess.h"
#include "graphics/CImage.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

// A private headless Wayland compositor (sway) for tests: one 640×480 output
// on black, no borders, no cursor, every window floating at its own size. It
// runs in a runtime directory of its own, as an unprivileged user when the
// test runs as root (sway refuses root), so tests side by side never meet.
class CSway {
public:
    CSway() = default;
    CSway(const CSway&) = delete;
    CSway& operator=(const CSway&) = delete;
    // Stops the compositor by its pid and removes its runtime directory.
    ~CSway();

    // Starts it and waits (bounded) until it serves clients; returns false with Error() saying why.
    bool Start();
    const std::string& Error() const { return error; }
    // What a client needs to reach this compositor and no other display.
    std::map<std::string, std::optional<std::string>> ClientEnv() const;

    // Returns true once a window whose title is exactly title (plain text, no regular expression) is mapped,
    // waiting up to timeout (Scaled).
    bool FindWindow(const std::string& title, std::chrono::milliseconds timeout);
    // Takes a screenshot of the whole output; returns false if grim failed.
    bool Grab(CImage& image);
    // Asks the windows titled exactly title to close, as their close button would; false if none matched.
    bool RequestClose(const std::string& title);
    // The compositor's log so far, for failure messages.
    std::string Log() const;

    CProcess server;
    // Real pixels per window unit on the output, set before Start(): 2 makes
    // the 640 × 480 output a 320 × 240 one to its clients, which draw at double density.
    int outputScale = 1;

private:
    // Runs a tool with the client environment, bounded; returns true on exit status 0.
    bool Run(const std::vector<std::string>& argv, std::string& out);
    bool Fail(const std::string& why);
    bool Msg(const std::string& command);

    std::string dir;
    std::string display;
    std::string ipcSocket;
    std::string error;
};
