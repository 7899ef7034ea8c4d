#pragma once

#include "CColor.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The window and a CPU-side ARGB array that holds the frame being built. Every
// Present() uploads the whole array, so drawing never has to track what changed.
// Without an array (CreateBuffer() not called) the screen clears and presents
// the render target directly.
//
// The pixel operations do not check coordinates: callers keep 0 <= x < width
// and 0 <= y < height.
class CScreen {
public:
    // Starts SDL's timer and video, then opens the window and its accelerated renderer.
    void Init(const char* title, int w, int h);
    // Creates the static texture and the array, every pixel 0x00000000.
    void CreateBuffer();
    // Sets every pixel of the array to colour; without an array, clears the render target instead.
    void Clear(CColor colour);
    // Uploads the whole array and copies it over the window, then presents.
    void Present();
    // Releases the array, texture, renderer and window, in that order, and shuts SDL down.
    void Close();

    // Returns x + y * width.
    int Index(int x, int y) const { return x + y * width; }
    void SetPixel(int x, int y, CColor colour) { pixels[Index(x, y)] = colour; }
    CColor GetPixel(int x, int y) const { return pixels[Index(x, y)]; }
    // Sets every pixel from (x0, y0) to (x1, y1), both ends, walking from the
    // first; equal ends set nothing.
    void Line(int x0, int y0, int x1, int y1, CColor colour);

    int32_t width;
    int32_t height;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    CColor* pixels = nullptr;
};
