#include "CScreen.h"

#include "platform/CSDL.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

void CScreen::Init(const char* title, int w, int h)
{
    csdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    width = w;
    height = h;
    window = csdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_SHOWN);
    renderer = csdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

void CScreen::CreateBuffer()
{
    texture = csdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels = new CColor[count];
    // Zero bytes, not CColor(): a fresh array is transparent black, so a frame
    // that forgot to clear shows up as such.
    std::memset(static_cast<void*>(pixels), 0, count * sizeof(CColor));
}

void CScreen::Clear(CColor colour)
{
    if (pixels != nullptr) {
        const int count = width * height;
        for (int i = 0; i < count; ++i)
            pixels[i] = colour;
        return;
    }
    const uint32_t v = colour.Argb();
    csdl.SetRenderDrawColor(renderer, static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24));
    csdl.RenderClear(renderer);
}

void CScreen::Present()
{
    if (pixels != nullptr) {
        csdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        csdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    csdl.RenderPresent(renderer);
}

void CScreen::Close()
{
    if (pixels != nullptr) {
        delete[] pixels;
        csdl.DestroyTexture(texture);
    }
    csdl.DestroyRenderer(renderer);
    csdl.DestroyWindow(window);
    csdl.Quit();
}

namespace {

// Stores colour at count + 1 positions from p, step apart. The position stops
// on the last pixel, so it never leaves the array for a segment inside it.
void StoreRun(CColor* p, int count, int step, CColor colour)
{
    for (int k = count;; --k) {
        *p = colour;
        if (k == 0)
            return;
        p += step;
    }
}

// Stores major + 1 pixels from p, moving majorStep each pixel and minorStep as
// well whenever the error reaches 0. The error is the doubled distance of the
// next minor step's midpoint, biased so that e >= 0 means "step now"; stepping
// at exactly 0 resolves a half-way tie towards the end point.
void StoreWalk(CColor* p, int major, int minor, int majorStep, int minorStep, CColor colour)
{
    int e = -major;
    for (int k = major;; --k) {
        e += 2 * minor;
        *p = colour;
        if (k == 0)
            return;
        if (e >= 0) {
            p += minorStep;
            e -= 2 * major;
        }
        p += majorStep;
    }
}

} // namespace

void CScreen::Line(int x0, int y0, int x1, int y1, CColor colour)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    // Array steps for one column and one row in the walking direction.
    const int column = sx;
    const int row = sy * width;
    CColor* start = pixels + Index(x0, y0);

    if (adx == 0 && ady == 0)
        return;
    if (ady == 0) {
        StoreRun(start, adx, column, colour);
    } else if (adx == 0) {
        StoreRun(start, ady, row, colour);
    } else if (adx >= ady) {
        StoreWalk(start, adx, ady, column, row, colour);
    } else {
        StoreWalk(start, ady, adx, row, column, colour);
    }
}
