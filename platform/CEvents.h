#pragma once

#include "CPointerEvent.h"
#include "CQuitWatch.h"

#include <cstdint>
#include <vector>

class CViewport;

// What a program of its own reads of its window, a frame at a time: whether
// it was asked to quit (the close button, SIGINT or SIGTERM), where the pointer
// is, and which keys and mouse buttons are held or were just pressed. A frame
// loop on the framework:
//
//     CEvents events;
//     while (!events.QuitRequested()) {
//         screen.Clear(CColor(0, 0, 0));
//         screen.Line(320, 240, events.x, events.y, CColor(255, 255, 255));
//         screen.Present();
//         events.Delay(20);
//         events.Poll(screen.Viewport());
//         if (events.KeyPressed(CEvents::keyEscape))
//             break;
//     }
//
// A letter, digit or the space bar is its own character: 'a', '7', ' ' (the
// letters lower-case, whatever Shift does); the other keys have the names
// below, CEvents::keyLeft and so on. Buttons are 1 (left), 2 (middle) and 3
// (right). Polled with the screen's viewport, every position is the array
// pixel under the pointer, whatever the window's scale, size or density;
// PointerEvents() holds each move, press, release and wheel turn of the
// frame, in order, for a program that must miss none (a paint program
// joining every move with a line).
class CEvents {
public:
    // The keys that are no character of their own. The values are SDL's
    // keycodes, so a program that reads SDL's events itself sees the same numbers.
    static constexpr int32_t keyBackspace = 0x08;
    static constexpr int32_t keyTab = 0x09;
    static constexpr int32_t keyReturn = 0x0D;
    static constexpr int32_t keyEscape = 0x1B;
    static constexpr int32_t keyDelete = 0x7F;
    static constexpr int32_t keyF1 = 0x4000003A; // keyF1 + 1 is F2, and so on to keyF1 + 11, F12
    static constexpr int32_t keyInsert = 0x40000049;
    static constexpr int32_t keyHome = 0x4000004A;
    static constexpr int32_t keyPageUp = 0x4000004B;
    static constexpr int32_t keyEnd = 0x4000004D;
    static constexpr int32_t keyPageDown = 0x4000004E;
    static constexpr int32_t keyRight = 0x4000004F;
    static constexpr int32_t keyLeft = 0x40000050;
    static constexpr int32_t keyDown = 0x40000051;
    static constexpr int32_t keyUp = 0x40000052;
    static constexpr int32_t keyLeftCtrl = 0x400000E0;
    static constexpr int32_t keyLeftShift = 0x400000E1;
    static constexpr int32_t keyLeftAlt = 0x400000E2;
    static constexpr int32_t keyRightCtrl = 0x400000E4;
    static constexpr int32_t keyRightShift = 0x400000E5;
    static constexpr int32_t keyRightAlt = 0x400000E6;

    CEvents() = default;
    CEvents(const CEvents&) = delete;
    CEvents& operator=(const CEvents&) = delete;

    // Sleeps ms milliseconds. Without a sleep a frame loop runs as fast as the
    // processor allows; a frame lasts ms plus the time spent drawing.
    void Delay(uint32_t ms) const;
    // Reads what the window system has sent, then takes every event queued at
    // that moment and none that arrive meanwhile, so a flood of input cannot
    // hold a frame up. A quit is seen even when SDL's full queue dropped it,
    // and a quit queued before the first Poll() is seen by it. Call once a
    // frame, after SDL is initialised (CScreen::Init). Positions are the
    // window's own coordinates.
    void Poll();
    // Poll(), with every position the array pixel under the pointer in view,
    // where the array sits in its window: the screen's Viewport() read just
    // before, as the picture the pointer was over was placed. A resize this
    // poll takes counts from the next one.
    void Poll(const CViewport& view);

    // Returns true once a Poll() has seen a quit; it stays true.
    bool QuitRequested() const { return quit; }
    // Returns whether key is held down, as of the last Poll().
    bool KeyDown(int32_t key) const;
    // Returns whether key went down during the last Poll(); a held key's repeats do not count.
    bool KeyPressed(int32_t key) const;
    // Returns whether mouse button (1 to 32) is held down, as of the last Poll().
    bool ButtonDown(int button) const;
    // Returns whether mouse button went down during the last Poll().
    bool ButtonPressed(int button) const;

    // Every pointer event the last Poll() took, oldest first. One move is
    // missing on X11 with SDL 2.26: when the pointer comes back into the
    // window as another program's pointer grab ends (a window manager's, for
    // instance), SDL takes the position where it came in for the one it
    // already had and reports no move there, nor a window enter; the next move
    // is reported from that point. So a stroke joined move to move lacks the
    // segment from the last position outside to where the pointer came in,
    // and x, y stay at the old position until the pointer moves again. SDL
    // gives no event or state the framework could mend it from.
    const std::vector<CPointerEvent>& PointerEvents() const { return pointerEvents; }

    // The pointer's last position (array pixels after Poll(view)), (0, 0) until it moves.
    int32_t x = 0;
    int32_t y = 0;
    // Whether that position is on the picture; false until the pointer moves,
    // over the bars around a scaled array and once it leaves the window.
    bool inside = false;
    // Wheel notches turned during the last Poll(), right and away from the user positive.
    int32_t wheelX = 0;
    int32_t wheelY = 0;

private:
    void Pump();
    // Takes what is queued; positions through view, or as they are without one.
    void Take(const CViewport* view);
    // Records a pointer event at window position (wx, wy) and moves the pointer there.
    void Note(CPointerEvent event, int32_t wx, int32_t wy, const CViewport* view);

    bool quit = false;
    CQuitWatch quits;
    std::vector<CPointerEvent> pointerEvents;
    std::vector<int32_t> keysDown;
    std::vector<int32_t> keysPressed;
    uint32_t buttonsDown = 0;
    uint32_t buttonsPressed = 0;
};
