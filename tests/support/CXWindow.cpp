/*
 * Finds a window by walking the X window tree for its title, then reads its pixels or sends it a
 * close message. Connect() comes first and Find() next, since the other requests use the display
 * and window they store. X errors arrive later than the requests that caused them, so the methods
 * clear xFailed, send their requests, call XSync() and then read the flag.
 */
#include "CXWindow.h"
#include "Timeouts.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace {

// The window may vanish between any two requests; Xlib's default handler
// would end the whole test for that.
bool xFailed = false;

// Returning lets Xlib carry on. The handler and its flag serve the whole process, whichever
// connection the error came from.
int RecordError(Display*, XErrorEvent*)
{
    xFailed = true;
    return 0;
}

// Searches depth first and returns 0 when nothing matches. A titled window that is not yet
// viewable is passed over, but its children are still searched.
Window FindByTitle(Display* d, Window w, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(d, w, &attributes) != 0 && attributes.map_state == IsViewable)
            return w;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = FindByTitle(d, children[i], title);
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

CXWindow::~CXWindow()
{
    Disconnect();
}

void CXWindow::Disconnect()
{
    if (display != nullptr)
        XCloseDisplay(display);
    display = nullptr;
}

bool CXWindow::Connect(const std::string& name)
{
    XSetErrorHandler(RecordError);
    display = XOpenDisplay(name.c_str());
    return display != nullptr;
}

bool CXWindow::Find(const std::string& name, std::chrono::milliseconds timeout)
{
    // Kept so that Grab() can look the window up again.
    title = name;
    const auto deadline = std::chrono::steady_clock::now() + Scaled(timeout);
    for (;;) {
        xFailed = false;
        window = FindByTitle(display, DefaultRootWindow(display), title);
        XSync(display, False);
        // An error from any window on the walk discards even a hit, and the next round starts
        // afresh.
        if (window != 0 && !xFailed)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool CXWindow::Grab(CImage& image)
{
    // One failure may mean that the window was replaced, so it is looked up once more, for up to 5
    // s (Scaled), and read again.
    if (GrabOnce(image))
        return true;
    return Find(title, std::chrono::seconds(5)) && GrabOnce(image);
}

bool CXWindow::GrabOnce(CImage& image)
{
    xFailed = false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                          static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (x == nullptr || xFailed) {
        if (x != nullptr)
            XDestroyImage(x);
        return false;
    }
    image = CImage(attributes.width, attributes.height, 0);
    for (int y = 0; y < attributes.height; ++y) {
        for (int px = 0; px < attributes.width; ++px) {
            // A 24-bit TrueColor visual: red, green and blue masks 0xFF0000, 0xFF00, 0xFF.
            const unsigned long v = XGetPixel(x, px, y);
            // The top byte is replaced whatever the server put there: 0x00123456 becomes
            // 0xFF123456.
            image.Set(px, y, 0xFF000000U | static_cast<uint32_t>(v & 0xFFFFFFU));
        }
    }
    XDestroyImage(x);
    return true;
}

bool CXWindow::RequestClose()
{
    xFailed = false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. A vanished window shows up as an error at the XSync() below.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return !xFailed;
}
