/*
 * Runs a private, headless sway for one test and drives it from outside through the command-line
 * tools swaymsg and grim. Start() makes a runtime directory, launches the compositor there and
 * polls until it answers; the socket names found on the way are what ClientEnv() and later
 * commands depend on, so a successful Start() must come first. Msg() and Grab() both go through
 * Run(), which starts one short-lived tool per request. The directory holds the config, log and
 * sockets, and lasts until the destructor.
 */
#include "CSway.h"
#include "Timeouts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Fixed size and black from the first frame; floating windows keep the size
// they ask for, so the screenshot shows the window's own 640×480 at (0, 0).
constexpr const char* config = "xwayland disable\n"
                               "output * resolution 640x480 position 0 0 bg #000000 solid_color\n"
                               "default_border none\n"
                               "default_floating_border none\n"
                               "for_window [title=\".*\"] floating enable\n"
                               "seat * hide_cursor 1\n";

// Bounds both the wait for sway to come up and each single tool run.
constexpr auto toolTimeout = 30s;

// Empty PATH entries are skipped, so "/usr/bin::/bin" tests two directories; an unset PATH finds
// nothing.
bool OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    std::string d;
    while (std::getline(dirs, d, ':')) {
        if (!d.empty() && access((std::filesystem::path(d) / name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Reads grim's binary PPM (P6, maxval 255) as opaque ARGB.
bool ParsePpm(const std::string& data, CImage& image)
{
    std::istringstream in(data);
    std::string magic;
    int w = 0;
    int h = 0;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    // The get() consumes the single whitespace byte that ends the header, so tellg() then gives
    // the first pixel byte. For "P6\n640 480\n255\n" that is offset 15.
    if (!in || magic != "P6" || maxval != 255 || w <= 0 || h <= 0 || in.get() == EOF)
        return false;
    const auto offset = static_cast<size_t>(in.tellg());
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Exactly three bytes a pixel must follow: 640×480 needs 921600, so a truncated picture is
    // refused before image is touched.
    if (data.size() - offset != pixels * 3)
        return false;
    image = CImage(w, h, 0);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + offset);
    for (size_t i = 0; i < pixels; ++i, p += 3)
        image.pixels[i] = CColor(p[0], p[1], p[2]);
    return true;
}

} // namespace

CSway::~CSway()
{
    // The server goes first, because its log and sockets live in the directory removed next.
    server.Stop();
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

// Callers return its result directly. A message containing Log() is built before the server is
// stopped here.
bool CSway::Fail(const std::string& why)
{
    error = why;
    server.Stop();
    return false;
}

bool CSway::Start()
{
    // Checked up front because sh would start even without sway, and the lack would show only as
    // an early exit.
    for (const char* tool : {"sway", "swaymsg", "grim"}) {
        if (!OnPath(tool))
            return Fail(std::string(tool) + " is not installed (Debian: apt-get install sway grim)");
    }
    std::vector<std::string> argv;
    const passwd* user = nullptr;
    if (geteuid() == 0) {
        user = getpwnam("nobody");
        if (user == nullptr)
            return Fail("sway refuses to run as root, and there is no user \"nobody\" to run it as");
        if (!OnPath("setpriv"))
            return Fail("setpriv (util-linux) is needed to run sway as \"nobody\"");
        argv = {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
                "--clear-groups"};
    }

    // Under /tmp, not TMPDIR: the compositor's user must be able to reach it.
    std::string pattern = "/tmp/curvanel-sway.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return Fail("cannot create a runtime directory under /tmp");
    dir = pattern;
    {
        // The enclosing block closes the file, flushing it, before sway is started to read it.
        std::ofstream file(dir + "/config");
        file << config;
        // A density above 1, as a high-density screen has: 640 × 480 pixels, fewer window units.
        if (outputScale != 1)
            file << "output * scale " << outputScale << "\n";
        if (!file)
            return Fail("cannot write " + dir + "/config");
    }
    // mkdtemp makes the directory with mode 0700, so without the change of owner "nobody" could
    // neither enter it nor create sockets there.
    if (user != nullptr && chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0)
        return Fail("cannot give " + dir + " to \"nobody\"");

    // The shell only sends sway's log to a file, then becomes setpriv, which
    // becomes sway: the pid stays the compositor's own.
    argv.insert(argv.begin(), {"sh", "-c", "exec \"$@\" 2>\"$0\"", dir + "/log"});
    argv.insert(argv.end(), {"sway", "-c", dir + "/config"});
    if (!server.Start(argv, {{"XDG_RUNTIME_DIR", dir},
                             {"HOME", dir},
                             {"WLR_BACKENDS", "headless"},
                             {"WLR_LIBINPUT_NO_DEVICES", "1"},
                             {"WLR_RENDERER", "pixman"},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"DISPLAY", std::nullopt},
                             {"SWAYSOCK", std::nullopt}}))
        return Fail("cannot start sway");

    // Both sockets appear before sway runs its event loop; an answer on the
    // IPC socket means it is serving clients, with its output in place.
    const auto deadline = CProcess::Clock::now() + toolTimeout;
    for (;;) {
        // Tested before the deadline, so a crash is reported at once, with its log, instead of
        // after 30 s.
        if (!server.Running())
            return Fail("sway exited with status " + std::to_string(server.status) + ":\n" + Log());
        if (CProcess::Clock::now() >= deadline)
            return Fail("sway did not come up within 30 s:\n" + Log());
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            const std::string name = entry.path().filename();
            // Skips regular files such as the lock file beside the Wayland socket, whose name has
            // the same prefix.
            if (!entry.is_socket(ignored))
                continue;
            if (name.rfind("wayland-", 0) == 0) {
                // Only the name is kept, as clients look it up under XDG_RUNTIME_DIR; swaymsg -s
                // takes the full path.
                display = name;
            } else if (name.rfind("sway-ipc.", 0) == 0) {
                ipcSocket = entry.path();
            }
        }
        std::string outputs;
        if (!display.empty() && !ipcSocket.empty() && Run({"swaymsg", "-s", ipcSocket, "-t", "get_outputs"}, outputs))
            return true;
        std::this_thread::sleep_for(10ms);
    }
}

std::map<std::string, std::optional<std::string>> CSway::ClientEnv() const
{
    return {{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", display}, {"DISPLAY", std::nullopt}};
}

// Succeeds only on exit status 0. A tool that outlasts the timeout is stopped by CProcess's
// destructor, and out then stays unchanged.
bool CSway::Run(const std::vector<std::string>& argv, std::string& out)
{
    CProcess tool;
    if (!tool.Start(argv, ClientEnv()) || !tool.Wait(toolTimeout))
        return false;
    out = std::move(tool.output);
    return tool.status == 0;
}

bool CSway::Msg(const std::string& command)
{
    std::string reply;
    return Run({"swaymsg", "-s", ipcSocket, command}, reply);
}

bool CSway::FindWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    // A command with criteria fails while no window matches them.
    const auto deadline = CProcess::Clock::now() + Scaled(timeout);
    // nop changes nothing, so its success says only that a window matches. At least one attempt is
    // made even with a zero timeout.
    while (!Msg("[title=\"^" + title + "$\"] nop")) {
        if (CProcess::Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool CSway::Grab(CImage& image)
{
    std::string ppm;
    return Run({"grim", "-t", "ppm", "-"}, ppm) && ParsePpm(ppm, image);
}

// True means sway accepted the command; the window may still be open, since the program decides
// how to answer.
bool CSway::RequestClose(const std::string& title)
{
    // sway's kill sends the window xdg_toplevel's close event, nothing harder.
    return Msg("[title=\"^" + title + "$\"] kill");
}

// Gives an empty string if the log does not exist yet.
std::string CSway::Log() const
{
    std::ifstream file(dir + "/log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
