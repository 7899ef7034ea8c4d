#pragma once

#include "platform/CQuitWatch.h"

#include <cstdint>

// What the program keeps of the window's events: whether a quit came in, and
// where the pointer last was.
class CInput {
public:
    // Has SDL report every quit it generates to this object, including one its
    // full queue drops; call once SDL is initialised.
    void Watch();
    // Takes at most one pending event: a quit sets quit, pointer motion sets x
    // and y, anything else is dropped. A quit that SDL generated but could not
    // queue sets quit as well.
    void Poll();
    bool QuitRequested() const { return quit; }
    // Sleeps for ms milliseconds, then has SDL move the window system's pending
    // events into its queue, where it drops what does not fit.
    void Delay(uint32_t ms) const;

    int32_t x = 0;
    int32_t y = 0;
    bool quit = false;
    // Every quit SDL generated, whether or not it found room for it in its queue.
    CQuitWatch quits;
};
