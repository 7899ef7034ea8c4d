// curvanel-fancheck FRAME.bmp: exits 0 when the picture is exactly what the fan
// example must show, built here from the line oracle; otherwise names the first
// differing pixel and writes fan.actual.png and fan.expected.png.

#include "ImageMatch.h"
#include "graphics/CLineOracle.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t white = 0xFFFFFFFFU;
constexpr uint32_t amber = 0xFFFFBF00U;

void Draw(CImage& image, int x0, int y0, int x1, int y1, uint32_t colour)
{
    for (const auto& [x, y] : CLineOracle::Pixels(x0, y0, x1, y1, width, height))
        image.Set(x, y, colour);
}

// White rays from the centre (320, 240) to (320 + 25e6 a, 240 + 25e6 b) for
// the 32 integer points (a, b) on the square max(|a|, |b|) = 4, then the
// amber diamond through (720, 240), (320, 640), (-80, 240) and (320, -160).
// Rays meet only at the centre and the diamond's corners lie off the screen,
// so the order within each group does not show.
CImage ExpectedFan()
{
    CImage image(width, height, black);
    constexpr int step = 25'000'000;
    for (int a = -4; a <= 4; ++a) {
        for (int b = -4; b <= 4; ++b) {
            if (a == -4 || a == 4 || b == -4 || b == 4)
                Draw(image, 320, 240, 320 + step * a, 240 + step * b, white);
        }
    }
    const int corners[5][2] = {{720, 240}, {320, 640}, {-80, 240}, {320, -160}, {720, 240}};
    for (int i = 0; i < 4; ++i)
        Draw(image, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], amber);
    return image;
}

bool ReadBmp(const char* path, CImage& image)
{
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (loaded == nullptr)
        return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr)
        return false;
    image = CImage(argb->w, argb->h, 0);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch;
        std::memcpy(&image.argb[image.Offset(0, y)], row, static_cast<size_t>(argb->w) * sizeof(uint32_t));
    }
    SDL_FreeSurface(argb);
    // A window's framebuffer has no alpha channel; what it shows is opaque.
    for (uint32_t& pixel : image.argb)
        pixel |= 0xFF000000U;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: curvanel-fancheck FRAME.bmp\n");
        return 2;
    }
    CImage actual;
    if (!ReadBmp(argv[1], actual)) {
        std::fprintf(stderr, "curvanel-fancheck: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const testing::AssertionResult same = SameImage(actual, ExpectedFan(), "fan");
    if (!same) {
        std::printf("%s\n", same.message());
        return 1;
    }
    std::printf("the fan is exact: %d white and %d amber pixels\n", actual.Count(white), actual.Count(amber));
    return 0;
}
