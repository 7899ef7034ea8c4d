#include "CEvents.h"

#include "CSDL.h"
#include "CViewport.h"

#include <SDL.h>

#include <algorithm>

// The header names SDL's keycodes without <SDL.h>, which a program need not include.
static_assert(CEvents::keyBackspace == SDLK_BACKSPACE && CEvents::keyTab == SDLK_TAB &&
              CEvents::keyReturn == SDLK_RETURN && CEvents::keyEscape == SDLK_ESCAPE &&
              CEvents::keyDelete == SDLK_DELETE && CEvents::keyF1 == SDLK_F1 && CEvents::keyF1 + 11 == SDLK_F12 &&
              CEvents::keyInsert == SDLK_INSERT && CEvents::keyHome == SDLK_HOME && CEvents::keyPageUp == SDLK_PAGEUP &&
              CEvents::keyEnd == SDLK_END && CEvents::keyPageDown == SDLK_PAGEDOWN && CEvents::keyRight == SDLK_RIGHT &&
              CEvents::keyLeft == SDLK_LEFT && CEvents::keyDown == SDLK_DOWN && CEvents::keyUp == SDLK_UP &&
              CEvents::keyLeftCtrl == SDLK_LCTRL && CEvents::keyLeftShift == SDLK_LSHIFT &&
              CEvents::keyLeftAlt == SDLK_LALT && CEvents::keyRightCtrl == SDLK_RCTRL &&
              CEvents::keyRightShift == SDLK_RSHIFT && CEvents::keyRightAlt == SDLK_RALT);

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

void CEvents::Delay(uint32_t ms) const
{
    csdl.Delay(ms);
}

void CEvents::Poll()
{
    Pump();
    Take(nullptr);
}

void CEvents::Poll(const CViewport& view)
{
    Pump();
    Take(&view);
}

void CEvents::Pump()
{
    // Watching before the pump, so that a quit SDL makes of a signal there is seen.
    quits.Start();
    // One read of the window system, then only what is queued: PeepEvents does
    // not read it again, so Take() ends however fast input arrives.
    csdl.PumpEvents();
}

void CEvents::Note(CPointerEvent event, int32_t wx, int32_t wy, const CViewport* view)
{
    if (view != nullptr) {
        event.inside = view->ToArray(wx, wy, event.x, event.y);
    } else {
        event.x = wx;
        event.y = wy;
        event.inside = true;
    }
    x = event.x;
    y = event.y;
    inside = event.inside;
    pointerEvents.push_back(event);
}

void CEvents::Take(const CViewport* view)
{
    keysPressed.clear();
    buttonsPressed = 0;
    pointerEvents.clear();
    wheelX = 0;
    wheelY = 0;
    SDL_Event event;
    while (csdl.PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        CPointerEvent pointer;
        switch (event.type) {
        case SDL_QUIT:
            // Queued before the watch began, it passed no watch.
            quit = true;
            break;
        case SDL_MOUSEMOTION:
            pointer.kind = CPointerEvent::Kind::motion;
            Note(pointer, event.motion.x, event.motion.y, view);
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
            pointer.kind = CPointerEvent::Kind::press;
            pointer.button = event.button.button;
            Note(pointer, event.button.x, event.button.y, view);
            break;
        case SDL_MOUSEBUTTONUP:
            buttonsDown &= ~Bit(event.button.button);
            pointer.kind = CPointerEvent::Kind::release;
            pointer.button = event.button.button;
            Note(pointer, event.button.x, event.button.y, view);
            break;
        case SDL_MOUSEWHEEL: {
            // Some systems report the wheel turned the other way round.
            const int32_t sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            pointer.kind = CPointerEvent::Kind::wheel;
            pointer.x = x;
            pointer.y = y;
            pointer.inside = inside;
            pointer.wheelX = sign * event.wheel.x;
            pointer.wheelY = sign * event.wheel.y;
            wheelX += pointer.wheelX;
            wheelY += pointer.wheelY;
            pointerEvents.push_back(pointer);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                inside = false;
            break;
        default:
            break;
        }
    }
    // Every quit SDL generated passed the watch, the ones it queued (taken
    // above) and the ones its full queue dropped alike.
    if (quits.Sent())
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
