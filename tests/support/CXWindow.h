#pragma once

#include "graphics/CImage.h"

#include <chrono>
#include <string>

struct _XDisplay; // NOLINT(bugprone-reserved-identifier): Xlib's own name behind Display

// A client on an X display that finds a top-level window by its title, reads
// what it shows and asks it to close, as a window manager's close button does.
// SDL may replace its first window with a new one when it sets up an OpenGL
// renderer, so a window that goes away is looked up again by its title.
class CXWindow {
public:
    CXWindow() = default;
    CXWindow(const CXWindow&) = delete;
    CXWindow& operator=(const CXWindow&) = delete;
    ~CXWindow();

    // Connects to the display; returns false if it cannot.
    bool Connect(const std::string& name);
    // Closes the connection, if any; call before the server goes away.
    void Disconnect();
    // Waits up to timeout (Scaled) for a viewable window titled name; returns false if none appears.
    bool Find(const std::string& name, std::chrono::milliseconds timeout);
    // Reads the window's contents into image, alpha set opaque; returns false
    // once no window with the title is left.
    bool Grab(CImage& image);
    // Sends WM_DELETE_WINDOW; returns false if the window is gone.
    bool RequestClose();
    // The connection itself, for tools that send more than these requests on it.
    _XDisplay* Connection() const { return display; }

    unsigned long window = 0;

private:
    bool GrabOnce(CImage& image);

    _XDisplay* display = nullptr;
    std::string title;
};
