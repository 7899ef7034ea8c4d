#include "CEvents.h"

#include "CSDL.h"

#include <SDL.h>

#include <algorithm>

namespace {

bool Holds(const std::vector<int32_t>& keys, int32_t key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

uint32_t Bit(int button)
{
    return button >= 1 && button <= 32 ? uint32_t{1} << (button - 1) : 0;
}

} // namespace

CEvents::~CEvents()
{
    if (watching)
        csdl.DelEventWatch(NoteQuit, this);
}

int CEvents::NoteQuit(void* self, SDL_Event* event)
{
    // SDL calls this from the pump, on this thread, before it tries to queue the event.
    if (event->type == SDL_QUIT)
        static_cast<CEvents*>(self)->quitSent = true;
    return 0;
}

void CEvents::Delay(uint32_t ms) const
{
    csdl.Delay(ms);
}

void CEvents::Poll()
{
    if (!watching) {
        csdl.AddEventWatch(NoteQuit, this);
        watching = true;
    }
    keysPressed.clear();
    buttonsPressed = 0;
    // One read of the window system, then only what is queued: PeepEvents does
    // not read it again, so the loop ends however fast input arrives.
    csdl.PumpEvents();
    SDL_Event event;
    while (csdl.PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        switch (event.type) {
        case SDL_MOUSEMOTION:
            x = event.motion.x;
            y = event.motion.y;
            break;
        case SDL_KEYDOWN:
            if (!Holds(keysDown, event.key.keysym.sym))
                keysDown.push_back(event.key.keysym.sym);
            if (event.key.repeat == 0)
                keysPressed.push_back(event.key.keysym.sym);
            break;
        case SDL_KEYUP:
            keysDown.erase(std::remove(keysDown.begin(), keysDown.end(), event.key.keysym.sym), keysDown.end());
            break;
        case SDL_MOUSEBUTTONDOWN:
            buttonsDown |= Bit(event.button.button);
            buttonsPressed |= Bit(event.button.button);
            x = event.button.x;
            y = event.button.y;
            break;
        case SDL_MOUSEBUTTONUP:
            buttonsDown &= ~Bit(event.button.button);
            break;
        default:
            break;
        }
    }
    // Every quit SDL generated passed the watch, the ones it queued (taken
    // above) and the ones its full queue dropped alike.
    if (quitSent)
        quit = true;
}

bool CEvents::KeyDown(int32_t key) const
{
    return Holds(keysDown, key);
}

bool CEvents::KeyPressed(int32_t key) const
{
    return Holds(keysPressed, key);
}

bool CEvents::ButtonDown(int button) const
{
    return (buttonsDown & Bit(button)) != 0;
}

bool CEvents::ButtonPressed(int button) const
{
    return (buttonsPressed & Bit(button)) != 0;
}
