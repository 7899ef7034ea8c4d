#pragma once

#include <SDL.h>

#include <cstdint>

// Events made up by the tests, as SDL queues them; every field not named is zero.
SDL_Event MotionEvent(int x, int y);
SDL_Event EventOfType(uint32_t type);
SDL_Event KeyEvent(uint32_t type, SDL_Keycode key, uint8_t repeat = 0);
SDL_Event ButtonEvent(uint32_t type, uint8_t button, int x, int y);
// Queues the event, every watch seeing it; a test failure if SDL refuses it.
void PushEvent(SDL_Event event);
// Queues pointer motion, x counting up from 1, until SDL refuses it; returns how many it took.
int FillQueue();
// Has SDL read what the window system sent, then drops every queued event,
// such as a new window's own shown and exposed events, so that a test sees
// only the events it queues itself.
void DropQueuedEvents();
