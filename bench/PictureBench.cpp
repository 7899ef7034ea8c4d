// A 640 × 480 picture onto an 800 × 600 array, at (80, 60) so that the rows
// are strided, beside what a user would reach for instead: the opaque copy
// against memcpy of the same rows, the blended copy against SDL's own blit of
// the same surfaces with SDL_BLENDMODE_BLEND. The picture's alpha covers
// every value, so neither blend can take only its opaque or its clear path.

#include "graphics/CImage.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;
constexpr int screenWidth = 800;
constexpr int screenHeight = 600;
constexpr int atX = 80;
constexpr int atY = 60;

CImage Picture()
{
    CImage image(pictureWidth, pictureHeight, 0);
    uint32_t state = 1;
    for (CColor& c : image.pixels) {
        state = state * 1664525U + 1013904223U;
        c = CColor(state);
    }
    return image;
}

struct CFixture {
    CFixture()
        : picture(Picture()), pixels(static_cast<size_t>(screenWidth) * screenHeight, CColor(40, 80, 120)),
          screen(pixels.data(), screenWidth, screenHeight)
    {
    }
    CImage picture;
    std::vector<CColor> pixels;
    CScreen screen;
};

// Runs step once an iteration, the array's contents kept as the result.
template <typename Step>
void Measure(benchmark::State& state, CFixture& f, Step step)
{
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(f.pixels.data());
        benchmark::ClobberMemory();
    }
}

void Draw(benchmark::State& state)
{
    CFixture f;
    Measure(state, f, [&f] { f.screen.Draw(f.picture, atX, atY); });
}
BENCHMARK(Draw);

void MemcpyRows(benchmark::State& state)
{
    CFixture f;
    Measure(state, f, [&f] {
        for (ptrdiff_t y = 0; y < pictureHeight; ++y) {
            std::memcpy(static_cast<void*>(f.pixels.data() + (y + atY) * screenWidth + atX),
                        f.picture.pixels.data() + y * pictureWidth, pictureWidth * sizeof(CColor));
        }
    });
}
BENCHMARK(MemcpyRows);

void DrawBlended(benchmark::State& state)
{
    CFixture f;
    Measure(state, f, [&f] { f.screen.DrawBlended(f.picture, atX, atY); });
}
BENCHMARK(DrawBlended);

void SdlBlitBlend(benchmark::State& state)
{
    CFixture f;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(f.picture.pixels.data(), pictureWidth, pictureHeight, 32,
                                                           pictureWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(f.pixels.data(), screenWidth, screenHeight, 32,
                                                         screenWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (from == nullptr || to == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    Measure(state, f, [from, to] {
        SDL_Rect where = {atX, atY, pictureWidth, pictureHeight};
        SDL_BlitSurface(from, nullptr, to, &where);
    });
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}
BENCHMARK(SdlBlitBlend);

} // namespace

BENCHMARK_MAIN();
