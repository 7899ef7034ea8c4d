#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Point;
struct SDL_Vertex;

// SDL's own software renderer drawing into a pixel array of ours, wrapped in
// an ARGB8888 surface: what a user would reach for instead of CScreen.
class CSdlTarget {
public:
    CSdlTarget(void* pixels, int w, int h);
    ~CSdlTarget();
    CSdlTarget(const CSdlTarget&) = delete;
    CSdlTarget& operator=(const CSdlTarget&) = delete;

    void SetColour(uint32_t argb);
    void Line(int x0, int y0, int x1, int y1);
    void Lines(const SDL_Point* points, int count);
    // Fills triangles of count / 3 vertices each with SDL_RenderGeometry.
    void Geometry(const SDL_Vertex* vertices, int count);
    // Draws whatever SDL has queued, so that a timing includes it.
    void Flush();
    // SDL_FillRect over the whole surface.
    void Fill(uint32_t argb);

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};
