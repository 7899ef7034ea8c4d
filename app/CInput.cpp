#include "CInput.h"

#include "platform/CSDL.h"

#include <SDL.h>

void CInput::Watch()
{
    quits.Start();
}

void CInput::Poll()
{
    SDL_Event event;
    if (csdl.PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            quit = true;
        } else if (event.type == SDL_MOUSEMOTION) {
            x = event.motion.x;
            y = event.motion.y;
        }
    }
    // A quit that is queued waits its turn behind the events ahead of it. One
    // that SDL had to drop cannot have its turn, and some of the events ahead
    // of it are gone too, so it counts now.
    if (quits.Sent() && !csdl.HasEvent(SDL_QUIT))
        quit = true;
}

void CInput::Delay(uint32_t ms) const
{
    csdl.Delay(ms);
    // SDL reads the window system only when its own queue has been emptied,
    // and meanwhile every frame's present makes the X library read whatever
    // has arrived into a queue of its own that never gives its memory back.
    // Pumping each frame moves it all into SDL's bounded queue instead.
    csdl.PumpEvents();
}
