/*
 * Sends pointer, button and key input through XTEST and resizes the window, over the connection
 * borrowed from the attached window. Attach must come first, because the other methods dereference
 * the pointer it stores.
 */
#include "CXTest.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool CXTest::Attach(CXWindow& target)
{
    // Not owned: target must outlive its use here.
    window = &target;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(target.Connection(), &event, &error, &major, &minor) != 0;
}

bool CXTest::WindowOrigin(int& left, int& top)
{
    Display* d = window->Connection();
    Window child = 0;
    return XTranslateCoordinates(d, window->window, DefaultRootWindow(d), 0, 0, &left, &top, &child) != 0;
}

bool CXTest::MovePointer(int x, int y)
{
    int left = 0;
    int top = 0;
    if (!WindowOrigin(left, top))
        return false;
    // With the window's corner at (100, 50) on the screen, (5, 7) becomes (105, 57).
    MovePointerOnScreen(left + x, top + y);
    return true;
}

void CXTest::MovePointerOnScreen(int x, int y)
{
    Display* d = window->Connection();
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    // Handled by the server once this returns, so input sent after it comes later.
    XSync(d, False);
}

bool CXTest::TapKey(unsigned long keysym)
{
    Display* d = window->Connection();
    // No modifier is pressed, so XK_A taps the same key as XK_a.
    const KeyCode key = XKeysymToKeycode(d, keysym);
    if (key == 0)
        return false;
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    XSync(d, False);
    return true;
}

void CXTest::Button(int button, bool down)
{
    Display* d = window->Connection();
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), down ? True : False, CurrentTime);
    XSync(d, False);
}

bool CXTest::Resize(int w, int h)
{
    // The origin only tells whether the window is still there; its values go unused.
    int left = 0;
    int top = 0;
    if (!WindowOrigin(left, top))
        return false;
    Display* d = window->Connection();
    XResizeWindow(d, window->window, static_cast<unsigned int>(w), static_cast<unsigned int>(h));
    XSync(d, False);
    return true;
}
