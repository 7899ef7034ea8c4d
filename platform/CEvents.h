#pragma once

#include "CPointerEvent.h"
#include "CQuitWatch.h"

#include <cstdint>
#include <vector>

class CScreen;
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
//         events.Poll(screen);
//     }
//
// Keys are SDL keycodes (SDLK_ESCAPE, SDLK_LEFT and so on from <SDL.h>); a
// letter, digit or the space bar is its own character: 'a', '7', ' '. Buttons
// are 1 (left), 2 (middle) and 3 (right). Polled with the screen, every
// position is the array pixel under the pointer, whatever the window's scale,
// size or density; PointerEvents() holds each move, press, release and wheel
// turn of the frame, in order, for a program that must miss none (a paint
// program joining every move with a line).
class CEvents {
public:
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
    // Poll(), with every position the array pixel of screen under the pointer,
    // mapped as the window is at this poll (also for moves made before a resize it takes).
    void Poll(const CScreen& screen);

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

    // Every pointer event the last Poll() took, oldest first.
    const std::vector<CPointerEvent>& PointerEvents() const { return pointerEvents; }

    // The pointer's last position (array pixels after Poll(screen)), (0, 0) until it moves.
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
