/*
 * Builds zeroed SDL events with a few fields set, and fills or empties SDL's event queue.
 */
#include "SdlEvents.h"

#include <gtest/gtest.h>

SDL_Event MotionEvent(int x, int y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event EventOfType(uint32_t type)
{
    SDL_Event e = {};
    e.type = type;
    return e;
}

SDL_Event KeyEvent(uint32_t type, SDL_Keycode key, uint8_t repeat)
{
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event ButtonEvent(uint32_t type, uint8_t button, int x, int y)
{
    SDL_Event e = {};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

void PushEvent(SDL_Event event)
{
    EXPECT_EQ(SDL_PushEvent(&event), 1) << "event type 0x" << std::hex << event.type << ": " << SDL_GetError();
}

int FillQueue()
{
    int pushed = 0;
    for (;;) {
        SDL_Event e = MotionEvent(pushed + 1, 7);
        // SDL_PushEvent gives 0 for a filtered event and a negative value on error, so either ends
        // the loop.
        if (SDL_PushEvent(&e) != 1)
            return pushed;
        ++pushed;
    }
}

void DropQueuedEvents()
{
    // Flushing drops only what is already queued, so pumping must come first or pending window
    // events would turn up later.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
