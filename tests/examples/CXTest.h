#pragma once

#include "CXWindow.h"

// Input for a window on an X display through the XTEST extension, as if a
// user moved the mouse and typed: the server delivers it as real device input.
// With no window manager the keyboard follows the pointer, so keys reach the
// window while the pointer is over it.
class CXTest {
public:
    // Uses target's connection and window; returns false if the display has no XTEST.
    bool Attach(CXWindow& target);
    // Moves the pointer to (x, y) in the window's own coordinates; returns
    // false if the window is gone.
    bool MovePointer(int x, int y);
    // Moves the pointer to (x, y) on the screen, wherever windows are.
    void MovePointerOnScreen(int x, int y);
    // Presses and releases the key with this keysym (XK_c and so on); returns
    // false if the keyboard has no such key.
    bool TapKey(unsigned long keysym);
    // Presses or releases mouse button (1 left, 2 middle, 3 right) where the pointer is.
    void Button(int button, bool down);
    // Resizes the window as a user dragging its corner would (there is no
    // window manager to refuse); returns false if the window is gone.
    bool Resize(int w, int h);
    // Returns where the window's top left corner lies on the screen, or false if it is gone.
    bool WindowOrigin(int& left, int& top);

private:
    CXWindow* window = nullptr;
};
