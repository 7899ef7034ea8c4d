// curvanel-flood: floods a window on an X display with input through the XTEST
// extension, as fast as the server takes it, and can ask the window to close
// in the same stream. Actions run in the order given:
//   rate R     paces the floods after it at R events a second (0: as fast as
//              the server takes them, the default)
//   motion N   N pointer motions inside the window, each to a new position
//   keys N     N presses and releases of one key
//   close      WM_DELETE_WINDOW, behind everything sent before it
//   resize W H resizes the window, as a window manager would
//   sync       waits until the server has handled everything sent so far
//   sleep MS   waits MS milliseconds
// Prints one line per flood: how many events, over how long.

#include "CXWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int Usage()
{
    std::fprintf(stderr, "usage: curvanel-flood --title TITLE ACTION...\n"
                         "  actions, in order: rate R | motion N | keys N | close | resize W H | sync | sleep MS\n");
    return 2;
}

// Sends count events with send(k), flushed every millisecond's worth when paced;
// returns as soon as the last is sent, so what follows comes right behind it.
template <typename Send>
void Flood(Display* d, long count, long rate, Send send)
{
    const auto start = Clock::now();
    const long chunk = rate > 0 ? std::max(1L, rate / 1000) : count;
    for (long k = 0; k < count; ++k) {
        send(k);
        if (rate > 0 && (k + 1) % chunk == 0 && k + 1 < count) {
            XFlush(d);
            std::this_thread::sleep_until(start + std::chrono::microseconds((k + 1) * 1000000 / rate));
        }
    }
    XFlush(d);
}

void Report(const char* what, long count, Clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s: %ld events in %.3f s (%.0f/s)\n", what, count, seconds,
                seconds > 0 ? static_cast<double>(count) / seconds : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || std::string(argv[1]) != "--title")
        return Usage();
    const std::string title = argv[2];
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr)
        return Usage();

    CXWindow x;
    if (!x.Connect(name)) {
        std::fprintf(stderr, "curvanel-flood: cannot open display %s\n", name);
        return 1;
    }
    Display* d = x.Connection();
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(d, &event, &error, &major, &minor) == 0) {
        std::fprintf(stderr, "curvanel-flood: the display has no XTEST extension\n");
        return 1;
    }
    if (!x.Find(title, std::chrono::seconds(60))) {
        std::fprintf(stderr, "curvanel-flood: no window titled \"%s\" appeared\n", title.c_str());
        return 1;
    }
    // Motion goes to the window under the pointer; keys too, with no window
    // manager to move the focus away from the pointer's window.
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(d, x.window, DefaultRootWindow(d), 0, 0, &left, &top, &child);
    const int screen = DefaultScreen(d);
    const auto key = XKeysymToKeycode(d, XK_a);
    // Xlib caches atoms, so once interned here the close costs no round trip
    // and lands in the stream right behind the flood.
    XInternAtom(d, "WM_PROTOCOLS", False);
    XInternAtom(d, "WM_DELETE_WINDOW", False);

    long rate = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string action = argv[i];
        const bool counted = action == "motion" || action == "keys" || action == "sleep" || action == "rate";
        if (counted && i + 1 >= argc)
            return Usage();
        const long n = counted ? std::strtol(argv[++i], nullptr, 10) : 0;
        const auto start = Clock::now();
        if (action == "rate") {
            rate = n;
        } else if (action == "motion") {
            Flood(d, n, rate, [&](long k) {
                XTestFakeMotionEvent(d, screen, left + 100 + static_cast<int>(k % 2), top + 100, CurrentTime);
            });
            Report("motion", n, start);
        } else if (action == "keys") {
            // A press and its release count as two events.
            Flood(d, 2 * n, rate, [&](long k) { XTestFakeKeyEvent(d, key, k % 2 == 0 ? True : False, CurrentTime); });
            Report("keys", 2 * n, start);
        } else if (action == "close") {
            if (!x.RequestClose()) {
                std::fprintf(stderr, "curvanel-flood: the window went away before the close request\n");
                return 1;
            }
        } else if (action == "resize") {
            if (i + 2 >= argc)
                return Usage();
            const auto w = static_cast<unsigned int>(std::strtoul(argv[i + 1], nullptr, 10));
            const auto h = static_cast<unsigned int>(std::strtoul(argv[i + 2], nullptr, 10));
            i += 2;
            XResizeWindow(d, x.window, w, h);
            XSync(d, False);
        } else if (action == "sync") {
            XSync(d, False);
        } else if (action == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(n));
        } else {
            return Usage();
        }
    }
    XSync(d, False);
    return 0;
}
