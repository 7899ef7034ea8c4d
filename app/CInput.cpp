#include "CInput.h"

#include "platform/CSDL.h"

#include <SDL.h>

void CInput::Poll()
{
    SDL_Event event;
    if (csdl.PollEvent(&event) == 0)
        return;
    if (event.type == SDL_QUIT) {
        quit = true;
    } else if (event.type == SDL_MOUSEMOTION) {
        x = event.motion.x;
        y = event.motion.y;
    }
}

void CInput::Delay(uint32_t ms) const
{
    csdl.Delay(ms);
}
