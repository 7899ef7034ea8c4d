// Colour and texture fills against what a user would reach for instead: SDL's
// own software renderer, SDL_RenderGeometry into an ARGB8888 surface over
// the same pixels, once with a colour at every vertex and once with a texture
// (the vertex colours white). Two workloads on a 640 × 480 array: a mesh of
// 2,500 small triangles that share their edges, and 200 large random ones.
// Each run times every peer on the workload, the best of a few passes, and
// the report gives, for each pair, the range over the runs of SDL's time
// over the framework's, all in this one process.

#include "CSdlTarget.h"
#include "LineWorkloads.h"
#include "TriangleWorkloads.h"
#include "graphics/CImage.h"
#include "graphics/CScreen.h"
#include "graphics/CTexture.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int width = LineWorkloads::width;
constexpr int height = LineWorkloads::height;
constexpr int textureSide = 64;
constexpr int runs = 7;
constexpr int passes = 5;

// A 64 × 64 checkerboard of 8 × 8 squares, each square its own colour.
CImage Checkerboard()
{
    CImage image(textureSide, textureSide, 0);
    for (int32_t y = 0; y < textureSide; ++y) {
        for (int32_t x = 0; x < textureSide; ++x) {
            const bool light = (x / 8 + y / 8) % 2 == 0;
            image.Set(x, y,
                      light ? 0xFFF0E8D0U
                            : CColor(static_cast<uint8_t>(x * 4), 60, static_cast<uint8_t>(255 - y * 4)).Argb());
        }
    }
    return image;
}

// A colour for each vertex from where it lies, so that neighbours differ.
CColor VertexColour(int32_t x, int32_t y)
{
    return CColor(static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height),
                  static_cast<uint8_t>((x + y) % 256));
}

// The texture over the whole screen: u = x / width, v = y / height.
int32_t U(int32_t x)
{
    return static_cast<int32_t>(int64_t{x} * CTexture::one / width);
}
int32_t V(int32_t y)
{
    return static_cast<int32_t>(int64_t{y} * CTexture::one / height);
}

std::vector<SDL_Vertex> Vertices(const std::vector<CTriangle>& triangles, bool textured)
{
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(3 * triangles.size());
    const auto add = [&](int32_t x, int32_t y) {
        const CColor c = textured ? CColor(255, 255, 255) : VertexColour(x, y);
        vertices.push_back({{static_cast<float>(x), static_cast<float>(y)},
                            {c.r, c.g, c.b, c.a},
                            {static_cast<float>(U(x)) / CTexture::one, static_cast<float>(V(y)) / CTexture::one}});
    };
    for (const CTriangle& t : triangles) {
        add(t.x0, t.y0);
        add(t.x1, t.y1);
        add(t.x2, t.y2);
    }
    return vertices;
}

// The best of passes timings of draw, in seconds.
double Best(const std::function<void()>& draw)
{
    double best = 1e9;
    for (int pass = 0; pass < passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct Range {
    double least = 1e9;
    double most = 0;
    void Add(double v)
    {
        least = std::min(least, v);
        most = std::max(most, v);
    }
};

void Workload(const char* name, const std::vector<CTriangle>& triangles)
{
    std::vector<CColor> pixels(static_cast<size_t>(width) * height, CColor(0, 0, 0));
    CScreen screen(pixels.data(), width, height);
    CSdlTarget sdl(pixels.data(), width, height);
    const CImage board = Checkerboard();
    const CTexture texture(board, CTexture::Edges::clamp);
    SDL_Surface* boardSurface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<CColor*>(board.pixels.data()), textureSide, textureSide, 32,
                                           textureSide * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(sdl.renderer, boardSurface);
    if (sdlTexture == nullptr) {
        std::fprintf(stderr, "SDL texture: %s\n", SDL_GetError());
        std::exit(1);
    }
    // A copy, as the framework's fill makes: SDL would blend a texture with alpha.
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_NONE);
    const std::vector<SDL_Vertex> coloured = Vertices(triangles, false);
    const std::vector<SDL_Vertex> mapped = Vertices(triangles, true);

    const auto gouraud = [&] {
        for (const CTriangle& t : triangles) {
            screen.FillTriangleGouraud(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, VertexColour(t.x0, t.y0),
                                       VertexColour(t.x1, t.y1), VertexColour(t.x2, t.y2));
        }
    };
    const auto textured = [&] {
        for (const CTriangle& t : triangles) {
            screen.FillTriangleTextured(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, U(t.x0), V(t.y0), U(t.x1), V(t.y1), U(t.x2),
                                        V(t.y2), texture);
        }
    };
    // The walk alone: ShadeSpans storing one colour, what every shaded fill pays before its blends.
    const auto walk = [&] {
        for (const CTriangle& t : triangles) {
            screen.ShadeSpans(
                t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t, uint64_t, uint64_t, int64_t, int64_t, int64_t) {
                    std::fill(pixels.data() + screen.Index(xBegin, y), pixels.data() + screen.Index(xEnd, y),
                              CColor(90, 90, 90));
                });
        }
    };
    const auto sdlColours = [&] {
        SDL_RenderGeometry(sdl.renderer, nullptr, coloured.data(), static_cast<int>(coloured.size()), nullptr, 0);
        sdl.Flush();
    };
    const auto sdlTextured = [&] {
        SDL_RenderGeometry(sdl.renderer, sdlTexture, mapped.data(), static_cast<int>(mapped.size()), nullptr, 0);
        sdl.Flush();
    };

    Range colourRatio;
    Range textureRatio;
    double times[5] = {1e9, 1e9, 1e9, 1e9, 1e9};
    for (int run = 0; run < runs; ++run) {
        const double g = Best(gouraud);
        const double sg = Best(sdlColours);
        const double t = Best(textured);
        const double st = Best(sdlTextured);
        colourRatio.Add(sg / g);
        textureRatio.Add(st / t);
        const double now[5] = {g, sg, t, st, Best(walk)};
        for (int i = 0; i < 5; ++i)
            times[i] = std::min(times[i], now[i]);
    }
    std::printf("%s, %zu triangles: FillTriangleGouraud %.3f ms, SDL_RenderGeometry with vertex colours %.3f ms; "
                "FillTriangleTextured %.3f ms, SDL_RenderGeometry with a texture %.3f ms; ShadeSpans' walk alone "
                "%.3f ms (best of each)\n",
                name, triangles.size(), times[0] * 1e3, times[1] * 1e3, times[2] * 1e3, times[3] * 1e3, times[4] * 1e3);
    std::printf("  SDL's time over the framework's, over %d runs: colours %.2f-%.2f, texture %.2f-%.2f\n", runs,
                colourRatio.least, colourRatio.most, textureRatio.least, textureRatio.most);
    SDL_DestroyTexture(sdlTexture);
    SDL_FreeSurface(boardSurface);
}

} // namespace

// `curvanel_shadingbench [mesh | large]`: both workloads, or the one named.
int main(int argc, char* argv[])
{
    const std::string only = argc > 1 ? argv[1] : "";
    std::vector<CTriangle> mesh = TriangleWorkloads::Mesh(5);
    // The top half of the grid: 2,500 triangles.
    mesh.resize(mesh.size() / 2);
    if (only.empty() || only == "mesh")
        Workload("mesh", mesh);
    if (only.empty() || only == "large")
        Workload("large", TriangleWorkloads::Large(200, 6));
    return 0;
}
