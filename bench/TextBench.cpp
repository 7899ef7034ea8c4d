// A screenful of text, 36 lines of 80 characters on a 640x480 array, drawn
// with CFont beside the reference a learner would pick in SDL: the same
// glyphs in an atlas surface, each blitted with SDL_BlitSurface onto a
// surface over the same array, transparent by a colour key (plain, and with
// SDL's run-length acceleration of keyed surfaces).
#include "graphics/CFont.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int columns = 80;
constexpr int lines = 36;
constexpr int firstByte = 0x20;
constexpr int glyphs = 0x7F - firstByte;
constexpr CColor background(0, 0, 48);
constexpr CColor ink(255, 255, 255);

std::vector<std::string> Screenful()
{
    std::vector<std::string> text;
    for (int line = 0; line < lines; ++line) {
        std::string row;
        for (int c = 0; c < columns; ++c)
            row += static_cast<char>(firstByte + (line * 7 + c * 13) % glyphs);
        text.push_back(row);
    }
    return text;
}

// A screen over an array of its own, no window.
struct Canvas {
    Canvas(int w, int h, CColor fill)
        : store(static_cast<size_t>(w) * static_cast<size_t>(h), fill), screen(store.data(), w, h)
    {
    }
    std::vector<CColor> store;
    CScreen screen;
};

void Curvanel(benchmark::State& state)
{
    const std::vector<std::string> text = Screenful();
    Canvas canvas(width, height, background);
    const CFont font;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int line = 0; line < lines; ++line)
            font.Draw(canvas.screen, 0, line * font.Height(), text[static_cast<size_t>(line)], ink);
        benchmark::DoNotOptimize(canvas.store.data());
        benchmark::ClobberMemory();
    }
    state.counters["chars_per_s"] =
        benchmark::Counter(static_cast<double>(columns * lines), benchmark::Counter::kIsIterationInvariantRate);
}

void SdlBlit(benchmark::State& state, bool rle)
{
    const std::vector<std::string> text = Screenful();
    const CFont font;
    const int w = font.CellWidth();
    const int h = font.Height();
    // The atlas: every glyph in the ink colour on a key colour, one row of
    // cells, in a format without alpha so that SDL keys on the colour alone,
    // run-length coded too. SDL compares whole pixels with the key as
    // SDL_MapRGB gives it, top byte 0, so the key's pixels have that byte 0.
    Canvas atlas(w * glyphs, h, CColor(255, 0, 255, 0));
    for (int g = 0; g < glyphs; ++g)
        font.Draw(atlas.screen, g * w, 0, std::string(1, static_cast<char>(firstByte + g)), ink);
    SDL_Surface* glyphSurface = SDL_CreateRGBSurfaceWithFormatFrom(atlas.store.data(), w * glyphs, h, 32,
                                                                   w * glyphs * 4, SDL_PIXELFORMAT_RGB888);
    Canvas canvas(width, height, background);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormatFrom(canvas.store.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (glyphSurface == nullptr || target == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetColorKey(glyphSurface, SDL_TRUE, SDL_MapRGB(glyphSurface->format, 255, 0, 255));
    if (rle)
        SDL_SetSurfaceRLE(glyphSurface, 1);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int line = 0; line < lines; ++line) {
            const std::string& row = text[static_cast<size_t>(line)];
            for (int c = 0; c < columns; ++c) {
                SDL_Rect from = {(static_cast<unsigned char>(row[static_cast<size_t>(c)]) - firstByte) * w, 0, w, h};
                SDL_Rect to = {c * w, line * h, w, h};
                SDL_BlitSurface(glyphSurface, &from, target, &to);
            }
        }
        benchmark::DoNotOptimize(canvas.store.data());
        benchmark::ClobberMemory();
    }
    state.counters["chars_per_s"] =
        benchmark::Counter(static_cast<double>(columns * lines), benchmark::Counter::kIsIterationInvariantRate);
    // The same picture, or the race is not a fair one.
    Canvas expected(width, height, background);
    for (int line = 0; line < lines; ++line)
        font.Draw(expected.screen, 0, line * h, text[static_cast<size_t>(line)], ink);
    if (expected.store != canvas.store)
        state.SkipWithError("SDL's blit drew another picture than CFont");
    SDL_FreeSurface(target);
    SDL_FreeSurface(glyphSurface);
}

} // namespace

BENCHMARK(Curvanel)->Name("text/curvanel");
BENCHMARK_CAPTURE(SdlBlit, colour_key, false)->Name("text/sdl_blit");
BENCHMARK_CAPTURE(SdlBlit, colour_key_rle, true)->Name("text/sdl_blit_rle");

BENCHMARK_MAIN();
