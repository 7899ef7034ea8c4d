#pragma once

#include "CColor.h"
#include "CScreen.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A depth for each pixel of a width × height screen, row-major as the
// screen's array, and the fill that draws a triangle through it: smaller is
// nearer, and a pixel is drawn only where the triangle lies strictly nearer
// than what the buffer holds, so triangles drawn in any order show the
// nearest one at each pixel. Clear() it to farthest before each frame.
class CDepthBuffer {
public:
    // The depth of a buffer just made or cleared without a value: behind any
    // triangle's, since no uint32_t depth is less than none.
    static constexpr uint32_t farthest = UINT32_MAX;

    // A w × h buffer, every value farthest; a size of 0 or less on either axis
    // makes one of 0 × 0, which FillTriangle() never stores into.
    CDepthBuffer(int32_t w, int32_t h);

    // The size it was made with, 0 × 0 for one of no size.
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // Width() × Height() depths: pixel (x, y)'s is Values()[x + y * Width()].
    uint32_t* Values() { return values.data(); }
    const uint32_t* Values() const { return values.data(); }
    // Returns the depth held at (x, y); off the buffer, farthest.
    uint32_t At(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
                       static_cast<uint32_t>(y) < static_cast<uint32_t>(height)
                   ? values[size_t{static_cast<uint32_t>(x)} +
                            size_t{static_cast<uint32_t>(y)} * static_cast<uint32_t>(width)]
                   : farthest;
    }
    // Sets every depth to value, farthest unless told.
    void Clear(uint32_t value = farthest);

    // Fills those of screen.FillTriangle()'s pixels of the triangle whose depth
    // is strictly less than the one held, storing colour and the new depth;
    // a pixel that fails the test keeps both, so at a depth two triangles share,
    // the first drawn keeps the pixel. A pixel's depth is the vertices' depths
    // weighted by its barycentric coordinates at its centre, the point (x, y),
    // rounded down: floor((w0 * z0 + w1 * z1 + w2 * z2) / (w0 + w1 + w2)) with
    // ShadeTriangle()'s weights, exact for any int32 vertices and uint32_t
    // depths, so it lies between the least and the greatest of z0, z1, z2 and
    // is z where all three are z. Pixels of the screen beyond the buffer's
    // size are left alone; a screen without an array is refused as
    // ShadeTriangle() refuses it.
    void FillTriangle(CScreen& screen, int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1, uint32_t z1,
                      int32_t x2, int32_t y2, uint32_t z2, CColor colour);

private:
    int32_t width;
    int32_t height;
    std::vector<uint32_t> values;
};
