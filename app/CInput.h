#pragma once

#include <cstdint>

// What the program keeps of the window's events: whether a quit came in, and
// where the pointer last was.
class CInput {
public:
    // Takes at most one pending event: a quit sets quit, pointer motion sets x and y, anything else is dropped.
    void Poll();
    bool QuitRequested() const { return quit; }
    // Sleeps for ms milliseconds.
    void Delay(uint32_t ms) const;

    int32_t x = 0;
    int32_t y = 0;
    bool quit = false;
};
