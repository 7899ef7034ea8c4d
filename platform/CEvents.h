#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;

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
//         events.Poll();
//     }
//
// Keys are SDL keycodes (SDLK_ESCAPE, SDLK_LEFT and so on from <SDL.h>); a
// letter, digit or the space bar is its own character: 'a', '7', ' '. Buttons
// are 1 (left), 2 (middle) and 3 (right).
class CEvents {
public:
    CEvents() = default;
    CEvents(const CEvents&) = delete;
    CEvents& operator=(const CEvents&) = delete;
    // Stops watching for quits.
    ~CEvents();

    // Sleeps ms milliseconds. Without a sleep a frame loop runs as fast as the
    // processor allows; a frame lasts ms plus the time spent drawing.
    void Delay(uint32_t ms) const;
    // Reads what the window system has sent, then takes every event queued at
    // that moment and none that arrive meanwhile, so a flood of input cannot
    // hold a frame up. A quit is seen even when SDL's full queue dropped it.
    // Call once a frame, after SDL is initialised (CScreen::Init).
    void Poll();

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

    // The pointer's last position in window coordinates, (0, 0) until it moves.
    int32_t x = 0;
    int32_t y = 0;

private:
    static int NoteQuit(void* self, SDL_Event* event);

    bool quit = false;
    // SDL has generated a quit, whether or not it found room for it in its queue.
    bool quitSent = false;
    bool watching = false;
    std::vector<int32_t> keysDown;
    std::vector<int32_t> keysPressed;
    uint32_t buttonsDown = 0;
    uint32_t buttonsPressed = 0;
};
