#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

// The one doorway to SDL. The checked calls end the process on failure, so a
// caller never sees a null handle or an error code; the unchecked ones hand the
// platform's result back untouched.
class CSDL {
public:
    // Checked: each prints "Error in CSDL::<name> : <SDL's error>" and exits 1 on failure. Init fails too when,
    // with no driver asked for (SDL_VIDEODRIVER), SDL fell back to a video driver that shows nothing.
    void Init(uint32_t flags) const;
    SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) const;
    SDL_Renderer* CreateRenderer(SDL_Window* window, int index, uint32_t flags) const;
    void SetRenderDrawColor(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const;
    void RenderClear(SDL_Renderer* renderer) const;
    SDL_Texture* CreateTexture(SDL_Renderer* renderer, uint32_t format, int access, int w, int h) const;
    void UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) const;
    void RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) const;
    // Has the texture sampled nearest, never smoothed, when it is drawn larger.
    void SetTextureScaleModeNearest(SDL_Texture* texture) const;
    // Sets *w × *h to the renderer's output in pixels, which on a high-density display exceeds the window's size.
    void GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h) const;

    // Unchecked: passed straight through.
    void DestroyWindow(SDL_Window* window) const;
    void DestroyRenderer(SDL_Renderer* renderer) const;
    void DestroyTexture(SDL_Texture* texture) const;
    void Quit() const;
    // Sets *w × *h to the window's size in the window system's units (points on a high-density display).
    void GetWindowSize(SDL_Window* window, int* w, int* h) const;
    // Sets *rect to the part of display index that windows may use; returns 0, or negative on an error.
    int GetDisplayUsableBounds(int index, SDL_Rect* rect) const;
    void Delay(uint32_t ms) const;
    // Returns non-zero when an event was taken into *event; on 0 *event is not to be read.
    int PollEvent(SDL_Event* event) const;
    // Moves what the window system has queued for SDL into SDL's queue, which drops what does not fit.
    void PumpEvents() const;
    // Takes or looks at up to count queued events of types minType to maxType
    // without reading the window system; returns how many, or -1 on an error.
    // action is SDL_eventaction: SDL_PEEKEVENT (1) looks, SDL_GETEVENT (2) takes.
    int PeepEvents(SDL_Event* events, int count, int action, uint32_t minType, uint32_t maxType) const;
    // Returns true when SDL's queue holds an event of this type.
    bool HasEvent(uint32_t type) const;
    // filter sees every event SDL generates, on the thread that generates it,
    // before SDL tries to queue it; its result is ignored.
    void AddEventWatch(int (*filter)(void* userdata, SDL_Event* event), void* userdata) const;
    // Removes a watch added with the same filter and userdata.
    void DelEventWatch(int (*filter)(void* userdata, SDL_Event* event), void* userdata) const;
    void RenderPresent(SDL_Renderer* renderer) const;
    uint64_t GetPerformanceCounter() const;
    uint64_t GetPerformanceFrequency() const;

    // Prints "Error in <where> : <SDL's error>" on standard output and exits 1,
    // releasing nothing: the process is going away and the OS reclaims it all.
    [[noreturn]] void Fail(const char* where) const;
};

extern CSDL csdl;
