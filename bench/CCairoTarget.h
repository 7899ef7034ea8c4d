#pragma once

#include <cairo.h>

#include <cstdint>

// Cairo stroking one-pixel lines into a pixel array of ours, antialiasing off.
class CCairoTarget {
public:
    CCairoTarget(void* pixels, int w, int h);
    ~CCairoTarget();
    CCairoTarget(const CCairoTarget&) = delete;
    CCairoTarget& operator=(const CCairoTarget&) = delete;

    void SetColour(uint32_t argb);
    // Strokes from the centre of one pixel to the centre of the other.
    void Line(int x0, int y0, int x1, int y1);
    // Makes sure the strokes have reached the pixels.
    void Flush();

    cairo_surface_t* surface;
    cairo_t* context;
};
