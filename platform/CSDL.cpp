/*
 * Passes the program's SDL calls through one stateless object, adding a failure policy to some of
 * them. A checked wrapper tests SDL's result and hands a failure to Fail, which takes SDL's
 * message and ends the process through Exit, so such a wrapper returns only on success. Init adds
 * a check of its own on the video driver and reports to Exit directly. The remaining wrappers
 * forward their arguments and leave any result for the caller to judge. Init has to run before
 * windows, renderers and textures are made.
 */
#include "CSDL.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

CSDL csdl;

namespace {

// SDL's video drivers that open no window anyone can see. SDL falls back to
// one of them when no display answers (a DISPLAY naming a server that is not
// running), and the program would then run invisibly and end as if all went
// well.
constexpr const char* invisibleDrivers[] = {"offscreen", "dummy", "evdev"};

// Takes the reason as text because Init can reject a driver after SDL_Init succeeded, when SDL has
// no error of its own to report. std::exit runs static destructors, but not those of locals still
// on the stack.
[[noreturn]] void Exit(const char* where, const char* why)
{
    std::printf("Error in %s : %s\n", where, why);
    // exit, not _exit: the line must be flushed even when stdout is a pipe.
    std::exit(1);
}

} // namespace

void CSDL::Init(uint32_t flags) const
{
    if (SDL_Init(flags) != 0)
        Fail("CSDL::Init");
    // Without the video subsystem there is no driver to judge.
    if ((flags & SDL_INIT_VIDEO) == 0)
        return;
    // Such a driver is fine when it was asked for (SDL_VIDEODRIVER, as the tests do).
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A hint that is set but empty counts as not asked, so the driver is still checked. With
    // "dummy" asked for, Init returns here although that name is in the list.
    if (asked != nullptr && *asked != '\0')
        return;
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* invisible : invisibleDrivers) {
        // SDL returns null when no video driver is initialised, and strcmp must not receive that.
        if (driver != nullptr && std::strcmp(driver, invisible) == 0) {
            // The longest listed name, "offscreen", makes a message of 86 characters, which fits
            // with its terminator; snprintf would cut a longer one short.
            char why[160];
            std::snprintf(why, sizeof why,
                          "no display was reached, and SDL fell back to its %s driver, which shows nothing", driver);
            Exit("CSDL::Init", why);
        }
    }
}

SDL_Window* CSDL::CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) const
{
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window == nullptr)
        Fail("CSDL::CreateWindow");
    return window;
}

SDL_Renderer* CSDL::CreateRenderer(SDL_Window* window, int index, uint32_t flags) const
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
    if (renderer == nullptr)
        Fail("CSDL::CreateRenderer");
    return renderer;
}

void CSDL::SetRenderDrawColor(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const
{
    if (SDL_SetRenderDrawColor(renderer, r, g, b, a) != 0)
        Fail("CSDL::SetRenderDrawColor");
}

void CSDL::RenderClear(SDL_Renderer* renderer) const
{
    if (SDL_RenderClear(renderer) != 0)
        Fail("CSDL::RenderClear");
}

SDL_Texture* CSDL::CreateTexture(SDL_Renderer* renderer, uint32_t format, int access, int w, int h) const
{
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture == nullptr)
        Fail("CSDL::CreateTexture");
    return texture;
}

void CSDL::UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) const
{
    if (SDL_UpdateTexture(texture, rect, pixels, pitch) != 0)
        Fail("CSDL::UpdateTexture");
}

void CSDL::RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) const
{
    if (SDL_RenderCopy(renderer, texture, src, dst) != 0)
        Fail("CSDL::RenderCopy");
}

void CSDL::SetTextureScaleModeNearest(SDL_Texture* texture) const
{
    if (SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) != 0)
        Fail("CSDL::SetTextureScaleMode");
}

void CSDL::GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h) const
{
    if (SDL_GetRendererOutputSize(renderer, w, h) != 0)
        Fail("CSDL::GetRendererOutputSize");
}

void CSDL::DestroyWindow(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}

void CSDL::DestroyRenderer(SDL_Renderer* renderer) const
{
    SDL_DestroyRenderer(renderer);
}

// Destroying a renderer also frees its textures, so a texture has to go before its renderer.
void CSDL::DestroyTexture(SDL_Texture* texture) const
{
    SDL_DestroyTexture(texture);
}

void CSDL::Quit() const
{
    SDL_Quit();
}

void CSDL::GetWindowSize(SDL_Window* window, int* w, int* h) const
{
    SDL_GetWindowSize(window, w, h);
}

int CSDL::GetDisplayUsableBounds(int index, SDL_Rect* rect) const
{
    return SDL_GetDisplayUsableBounds(index, rect);
}

void CSDL::Delay(uint32_t ms) const
{
    SDL_Delay(ms);
}

int CSDL::PollEvent(SDL_Event* event) const
{
    return SDL_PollEvent(event);
}

void CSDL::PumpEvents() const
{
    SDL_PumpEvents();
}

int CSDL::PeepEvents(SDL_Event* events, int count, int action, uint32_t minType, uint32_t maxType) const
{
    // The cast lets the header take a plain int and do without SDL's enum; the value passes
    // unchanged.
    return SDL_PeepEvents(events, count, static_cast<SDL_eventaction>(action), minType, maxType);
}

bool CSDL::HasEvent(uint32_t type) const
{
    return SDL_HasEvent(type) == SDL_TRUE;
}

void CSDL::AddEventWatch(int (*filter)(void* userdata, SDL_Event* event), void* userdata) const
{
    SDL_AddEventWatch(filter, userdata);
}

void CSDL::DelEventWatch(int (*filter)(void* userdata, SDL_Event* event), void* userdata) const
{
    SDL_DelEventWatch(filter, userdata);
}

void CSDL::RenderPresent(SDL_Renderer* renderer) const
{
    SDL_RenderPresent(renderer);
}

uint64_t CSDL::GetPerformanceCounter() const
{
    return SDL_GetPerformanceCounter();
}

uint64_t CSDL::GetPerformanceFrequency() const
{
    return SDL_GetPerformanceFrequency();
}

void CSDL::Fail(const char* where) const
{
    // SDL keeps only its latest error message, so no other SDL call may come between the failing
    // one and this read.
    Exit(where, SDL_GetError());
}
