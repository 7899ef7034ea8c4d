#include "CDisplay.h"

#include <utility>

CDisplay::CDisplay(Kind displayKind, std::vector<std::string> launcherCommand, std::vector<std::string> emulatorCommand)
    : kind(displayKind), launcher(std::move(launcherCommand)), emulator(std::move(emulatorCommand))
{
}

bool CDisplay::Parse(const std::string& name, Kind& parsed)
{
    if (name == "x11") {
        parsed = Kind::x11;
        return true;
    }
    if (name == "wayland") {
        parsed = Kind::wayland;
        return true;
    }
    return false;
}

bool CDisplay::Start()
{
    if (kind == Kind::wayland) {
        started = sway.Start();
        error = started ? "" : sway.Error();
        return started;
    }
    if (!xvfb.Start()) {
        error = "Xvfb did not start";
        return false;
    }
    if (!x.Connect(xvfb.Display())) {
        error = "cannot connect to Xvfb on " + xvfb.Display();
        return false;
    }
    started = true;
    return true;
}

CDisplay::Env CDisplay::ClientEnv() const
{
    // SDL's own choice of renderer, and of driver where the display leaves
    // one; the Wayland driver is named, as a Wayland session's launcher does,
    // so that SDL cannot fall back to X11 or show nothing.
    Env env = {{"SDL_RENDER_DRIVER", std::nullopt}};
    if (!started) {
        // No display at all, for a program that must fail before it needs one.
        env["DISPLAY"] = std::nullopt;
        env["WAYLAND_DISPLAY"] = std::nullopt;
    } else if (kind == Kind::wayland) {
        for (const auto& [name, value] : sway.ClientEnv())
            env[name] = value;
        env["SDL_VIDEODRIVER"] = "wayland";
    } else {
        env["DISPLAY"] = xvfb.Display();
        env["WAYLAND_DISPLAY"] = std::nullopt;
        env["SDL_VIDEODRIVER"] = std::nullopt;
    }
    return env;
}

bool CDisplay::Launch(CProcess& program, const std::vector<std::string>& argv, const Env& env) const
{
    Env all = ClientEnv();
    // The GL stack leaks a few blocks from libraries it has unloaded by exit,
    // where no suppression can name them; the in-process tests keep leak
    // checking on for the program's own code.
    all["ASAN_OPTIONS"] = "detect_leaks=0";
    for (const auto& [name, value] : env)
        all[name] = value;
    std::vector<std::string> command = launcher;
    command.insert(command.end(), emulator.begin(), emulator.end());
    command.insert(command.end(), argv.begin(), argv.end());
    return program.Start(command, all);
}

bool CDisplay::FindWindow(const std::string& windowTitle, std::chrono::milliseconds timeout)
{
    title = windowTitle;
    return kind == Kind::wayland ? sway.FindWindow(title, timeout) : x.Find(title, timeout);
}

bool CDisplay::Grab(CImage& image)
{
    return kind == Kind::wayland ? sway.Grab(image) : x.Grab(image);
}

bool CDisplay::RequestClose()
{
    return kind == Kind::wayland ? sway.RequestClose(title) : x.RequestClose();
}

void CDisplay::Stop()
{
    // The X library ends the process when a server it is connected to goes away.
    x.Disconnect();
    xvfb.server.Stop();
    sway.server.Stop();
    started = false;
}
