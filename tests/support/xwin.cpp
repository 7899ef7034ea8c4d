// curvanel-xwin: waits for a window on an X display to settle, saves what it
// shows as a PNG and asks it to close. The headless run script uses it in
// place of a window manager and a screenshot tool.

#include "CXWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: curvanel-xwin --title TITLE [--after MS] [--png FILE] [--close]\n"
                         "  waits for the window, then at least MS milliseconds and until its picture\n"
                         "  has not changed for one second; saves it to FILE; sends WM_DELETE_WINDOW.\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    std::string title;
    std::string png;
    long after = 0;
    bool close = false;
    // An option that needs a value matches only when another argument follows it, so a trailing
    // --png ends in the usage message.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--title" && i + 1 < argc) {
            title = argv[++i];
        } else if (arg == "--png" && i + 1 < argc) {
            png = argv[++i];
        } else if (arg == "--after" && i + 1 < argc) {
            after = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--close") {
            close = true;
        } else {
            return Usage();
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (title.empty() || display == nullptr)
        return Usage();

    CXWindow x;
    if (!x.Connect(display)) {
        std::fprintf(stderr, "curvanel-xwin: cannot open display %s\n", display);
        return 1;
    }
    if (!x.Find(title, std::chrono::seconds(60))) {
        std::fprintf(stderr, "curvanel-xwin: no window titled \"%s\" appeared\n", title.c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    // The --after time counts from here, so time spent waiting for the window to appear does not
    // use it up.
    const auto found = Clock::now();
    auto lastChange = found;
    CImage last;
    CImage current;
    // Looks about every 100 ms and leaves once both waits are over. With --after 3000, a last
    // change seen at 500 ms ends the loop near 3000 ms, and one seen at 2500 ms ends it near 3500
    // ms.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!x.Grab(current)) {
            std::fprintf(stderr, "curvanel-xwin: the window went away\n");
            return 1;
        }
        const auto now = Clock::now();
        // last starts out empty, so the first look that holds any pixels counts as a change and
        // starts the one-second wait afresh.
        if (current.pixels != last.pixels) {
            last = current;
            lastChange = now;
        } else if (now - found >= std::chrono::milliseconds(after) && now - lastChange >= std::chrono::seconds(1)) {
            break;
        }
    }
    // The loop ends only on a look whose pixels equal those of last, so last is the settled
    // picture.
    if (!png.empty()) {
        if (!last.WritePng(png)) {
            std::fprintf(stderr, "curvanel-xwin: cannot write %s\n", png.c_str());
            return 1;
        }
        std::printf("saved what the window shows to %s\n", png.c_str());
    }
    // The close request comes after the picture is saved, and a failed save returns before it,
    // leaving the window open. Success means the request was made; nothing here waits for the
    // window to go.
    if (close && !x.RequestClose()) {
        std::fprintf(stderr, "curvanel-xwin: the window went away before the close request\n");
        return 1;
    }
    return 0;
}
