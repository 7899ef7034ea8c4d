#pragma once

#include "CProcess.h"
#include "CSway.h"
#include "CXWindow.h"
#include "CXvfb.h"
#include "graphics/CImage.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A private display for the end-to-end tests, and the way the program under
// test is started on it: a virtual X server (Xvfb) or a headless Wayland
// compositor (sway), the program run directly or under a launcher command
// (the Wine wrapper runs the Windows build), either way perhaps inside an
// emulator that runs it in its own process (qemu-user runs the ARM builds). Every test gets its own, so tests
// side by side never meet; the server is stopped by its pid when this goes.
class CDisplay {
public:
    using Env = std::map<std::string, std::optional<std::string>>;
    enum class Kind { x11, wayland };

    CDisplay(Kind kind, std::vector<std::string> launcher, std::vector<std::string> emulator = {});
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // Returns the kind a name ("x11", "wayland") stands for; false for any other name.
    static bool Parse(const std::string& name, Kind& parsed);

    // Sets the compositor's output to scale real pixels per window unit (Wayland only); call before Start().
    void ScaleOutput(int scale) { sway.outputScale = scale; }
    // Starts the server and waits (bounded) until it takes clients; false with Error() saying why.
    bool Start();
    const std::string& Error() const { return error; }
    // What a program needs to open its window on this display and on no other;
    // before Start(), what keeps it from finding any display.
    Env ClientEnv() const;
    // Starts argv (argv[0] the program) on this display, under the launcher and
    // the emulator if there are; env entries replace the display's own.
    bool Launch(CProcess& program, const std::vector<std::string>& argv, const Env& env = {}) const;
    // Returns whether signals sent to the launched process reach the program itself.
    bool SignalsReachTheProgram() const { return launcher.empty(); }
    // Returns whether XTEST can send input to windows here.
    bool TakesInjectedInput() const { return kind == Kind::x11; }

    // Waits up to timeout for a window titled exactly title; false if none appears.
    bool FindWindow(const std::string& title, std::chrono::milliseconds timeout);
    // Takes a picture of the window found last (on Wayland, of the whole
    // 640×480 output, which holds just that window at (0, 0)); false when it
    // cannot, such as once the window is gone.
    bool Grab(CImage& image);
    // Asks the window found last to close, as its close button does; false if it is gone.
    bool RequestClose();
    // Stops the server by its pid; the destructor does the same.
    void Stop();

    const Kind kind;
    // The launcher command that runs the program (empty: run it directly).
    const std::vector<std::string> launcher;
    // The emulator whose process is the program's (empty: none).
    const std::vector<std::string> emulator;

private:
    CXvfb xvfb;
    CXWindow x;
    CSway sway;
    std::string title;
    std::string error;
    bool started = false;
};
