// The screen's window and its life: opening it, the array and its texture,
// clearing, presenting and closing. The drawing calls are in files of their
// own: CScreenLines.cpp, CScreenTriangles.cpp and CScreenPictures.cpp, all
// storing through CScreenSpans.
#include "CScreen.h"

#include "CScreenSpans.h"
#include "platform/CSDL.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A mistake in the order or arguments of the calls, said in the form of
// CSDL's error line, then the end of the program as for a refused SDL call.
[[noreturn]] void Refuse(const char* where, const std::string& mistake)
{
    std::printf("Error in %s : %s\n", where, mistake.c_str());
    std::exit(1);
}

constexpr const char* noWindow = "this screen draws into an array of the caller's and has no window";

// The largest whole scale at which a w × h array fits the first display's
// usable area (without panels and docks), at least 1.
int32_t LargestScale(int32_t w, int32_t h)
{
    SDL_Rect usable;
    if (csdl.GetDisplayUsableBounds(0, &usable) != 0 || w <= 0 || h <= 0)
        return 1;
    return std::max(1, std::min(usable.w / w, usable.h / h));
}

} // namespace

// A size of 0 or less becomes 0 × 0 here, once, so that no call has to check
// it: Contains() compares unsigned, where a width of -7 takes in x = 100.
CScreen::CScreen(CColor* pixels_, int32_t w, int32_t h)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0), pixels(pixels_), borrowed(true)
{
    // A segment inside the screen is walked with an int error term of twice
    // its length. A 64-bit one for the longest, or the branch to it, moved
    // the line benchmarks by up to 11% (by where the code then fell), and
    // sides this long come only with arrays of 8 GiB and more.
    if (width > largestSide || height > largestSide) {
        Refuse("CScreen::CScreen", std::to_string(w) + " x " + std::to_string(h) +
                                       " has a side longer than 2^30 pixels, the most a screen draws on");
    }
}

CScreen::CScreen(CImage& image) : CScreen(image.pixels.data(), image.width, image.height) {}

CScreen::~CScreen()
{
    if (window != nullptr)
        Close();
}

void CScreen::Init(const char* title, int32_t w, int32_t h)
{
    Open(title, w, h, 1, false);
}

void CScreen::Init(const char* title, int32_t w, int32_t h, int32_t scale)
{
    Open(title, w, h, scale, true);
}

void CScreen::Open(const char* title, int32_t w, int32_t h, int32_t scale, bool resizable)
{
    if (borrowed)
        Refuse("CScreen::Init", noWindow);
    if (window != nullptr)
        Refuse("CScreen::Init", "the screen is open already; Close() it before opening another");
    if (w <= 0 || h <= 0)
        Refuse("CScreen::Init", "the size must be positive, not " + std::to_string(w) + " x " + std::to_string(h));
    if (scale < 0) {
        Refuse("CScreen::Init",
               "the scale must be 1 or more, or CScreen::fitDisplay (0), not " + std::to_string(scale));
    }
    csdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    width = w;
    height = h;
    const int32_t k = scale == fitDisplay ? LargestScale(w, h) : scale;
    // SDL refuses windows this large anyway; saying so here names the cause.
    constexpr int64_t largest = 1 << 16;
    if (static_cast<int64_t>(w) * k > largest || static_cast<int64_t>(h) * k > largest) {
        Refuse("CScreen::Init", std::to_string(w) + " x " + std::to_string(h) + " at scale " + std::to_string(k) +
                                    " is larger than any window");
    }
    const uint32_t flags =
        resizable ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_SHOWN;
    window = csdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w * k, h * k, flags);
    renderer = csdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    scaled = resizable;
}

void CScreen::Unbuffered(const char* operation) const
{
    if (window != nullptr)
        Refuse(operation, "the screen has no array to draw into; call CreateBuffer() after Init()");
}

CViewport CScreen::Viewport() const
{
    if (window == nullptr || renderer == nullptr)
        return CViewport::Fit(width, height, width, height, width, height, false);
    int windowW = 0;
    int windowH = 0;
    int outputW = 0;
    int outputH = 0;
    csdl.GetWindowSize(window, &windowW, &windowH);
    csdl.GetRendererOutputSize(renderer, &outputW, &outputH);
    // Without scaling, Present() stretches the array over the whole output.
    return CViewport::Fit(width, height, windowW, windowH, outputW, outputH, scaled);
}

void CScreen::CreateBuffer()
{
    if (borrowed)
        Refuse("CScreen::CreateBuffer", noWindow);
    if (pixels != nullptr)
        Refuse("CScreen::CreateBuffer", "the array exists already; call CreateBuffer() once after Init()");
    // Named by the order of the bytes in memory, which is CColor's, b, g, r, a,
    // on either byte order: the same format as ARGB8888 on a little-endian machine.
    texture = csdl.CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, width, height);
    // Whatever SDL_HINT_RENDER_SCALE_QUALITY says: a scaled array pixel stays one crisp block.
    if (scaled)
        csdl.SetTextureScaleModeNearest(texture);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    owned = std::make_unique<CColor[]>(count);
    pixels = owned.get();
    // Zero bytes, not CColor(): a fresh array is transparent black, so a frame
    // that forgot to clear shows up as such.
    std::memset(static_cast<void*>(pixels), 0, count * sizeof(CColor));
}

void CScreen::Clear(CColor colour)
{
    if (pixels != nullptr) {
        if (width <= 0 || height <= 0)
            return;
        CScreenSpans::Fill(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), colour);
        return;
    }
    if (renderer == nullptr)
        return;
    csdl.SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    csdl.RenderClear(renderer);
}

void CScreen::Present()
{
    if (renderer == nullptr)
        return;
    if (pixels != nullptr && scaled) {
        int outputW = 0;
        int outputH = 0;
        csdl.GetRendererOutputSize(renderer, &outputW, &outputH);
        const CViewport view = CViewport::Fit(width, height, outputW, outputH, outputW, outputH, true);
        const SDL_Rect picture = {view.left, view.top, view.width, view.height};
        // The bars: the output keeps whatever an earlier, larger picture left there otherwise.
        csdl.SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
        csdl.RenderClear(renderer);
        csdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        csdl.RenderCopy(renderer, texture, nullptr, &picture);
    } else if (pixels != nullptr) {
        csdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        csdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    csdl.RenderPresent(renderer);
}

void CScreen::Close()
{
    if (borrowed)
        return;
    if (pixels != nullptr) {
        owned.reset();
        csdl.DestroyTexture(texture);
    }
    csdl.DestroyRenderer(renderer);
    csdl.DestroyWindow(window);
    csdl.Quit();
    // A frame drawn after Close() then finds no array rather than a freed one.
    pixels = nullptr;
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    scaled = false;
}
