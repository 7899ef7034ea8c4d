#pragma once

#include "CColor.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The window and a CPU-side ARGB array that holds the frame being built. Every
// Present() uploads the whole array, so drawing never has to track what changed.
// Without an array (CreateBuffer() not called) the screen clears and presents
// the render target directly.
//
// The pixel operations take any coordinates: what lies outside 0 <= x < width,
// 0 <= y < height is left out, so no caller has to clip first.
class CScreen {
public:
    // Starts SDL's timer and video, then opens the window and its accelerated renderer.
    void Init(const char* title, int w, int h);
    // Creates the static texture and the array, every pixel 0x00000000.
    void CreateBuffer();
    // Sets every pixel of the array, pixels[0] to pixels[width * height - 1], to
    // colour; stores nothing when width or height is 0 or less. Without an
    // array, clears the render target to colour instead.
    void Clear(CColor colour);
    // Uploads the whole array and copies it over the window, then presents.
    void Present();
    // Releases the array, texture, renderer and window, in that order, and shuts SDL down.
    void Close();
    // Writes the array to an RGBA PNG file, alpha as it stands; returns false
    // without an array or when the file cannot be written.
    bool SavePng(const std::string& path) const;

    // Returns x + y * width, unchecked: meant for coordinates inside the screen.
    int Index(int x, int y) const { return x + y * width; }
    // Returns whether (x, y) lies on the screen.
    bool Contains(int x, int y) const
    {
        // One unsigned comparison per axis also rejects negative coordinates.
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(height);
    }
    // Stores colour at (x, y); outside the screen it stores nothing.
    void SetPixel(int x, int y, CColor colour)
    {
        if (Contains(x, y))
            pixels[Index(x, y)] = colour;
    }
    // Returns the colour at (x, y); outside the screen, 0x00000000.
    CColor GetPixel(int x, int y) const { return Contains(x, y) ? pixels[Index(x, y)] : CColor(0U); }
    // Sets every pixel from (x0, y0) to (x1, y1) that lies on the screen, both
    // ends included, walking from the first; equal ends set nothing. The pixels
    // are those of the whole unclipped segment, for any int end points.
    void Line(int x0, int y0, int x1, int y1, CColor colour);

    int32_t width;
    int32_t height;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    CColor* pixels = nullptr;

private:
    // Line() for segments with an end off the screen. A function of its own,
    // not inlined into Line(), so that the common case stays a small one.
    void LineClipped(int x0, int y0, int x1, int y1, CColor colour);
};
