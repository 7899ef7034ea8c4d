#pragma once

#include "graphics/CScreen.h"
#include "graphics/CTexture.h"

#include <cstdint>

// Colour and texture fills with the faults learners make, each otherwise a
// plain function of ShadeTriangle(), so that only its values can be wrong.

// What a colour fill is handed, for each of them.
#define CURVANEL_COLOUR_FILL(name)                                                                                     \
    void name(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0,      \
              CColor c1, CColor c2)
#define CURVANEL_TEXTURE_FILL(name)                                                                                    \
    void name(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t u0,     \
              int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, const CTexture& texture)
#define CURVANEL_PERSPECTIVE_FILL(name)                                                                                \
    void name(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t u0,     \
              int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, double w0, double w1, double w2,             \
              const CTexture& texture)

// Blends in uint64_t as the shaded example does, halves up: right while a weight times 255 fits.
CURVANEL_COLOUR_FILL(Uint64Gouraud);
// The same in uint32_t, which a weight times 255 overflows past 2^24.
CURVANEL_COLOUR_FILL(Uint32Gouraud);
// Rounds each blend down.
CURVANEL_COLOUR_FILL(TruncatedGouraud);
// Divides by the area, half the weights' sum, clamping to 255.
CURVANEL_COLOUR_FILL(AreaGouraud);
// Takes the weights at the pixel's corner, half a pixel right and down of its centre.
CURVANEL_COLOUR_FILL(CornerGouraud);
// Pairs each weight with the next corner's colour.
CURVANEL_COLOUR_FILL(RotatedGouraud);
// Throws std::runtime_error once it has shaded.
CURVANEL_COLOUR_FILL(ThrowingGouraud);
// Shades as the screen does, but first stores as FarStoreFill() does: far
// outside the array for a first vertex over 2^30 rows off.
CURVANEL_COLOUR_FILL(FarStoreGouraud);
// The screen's own.
CURVANEL_COLOUR_FILL(ScreenGouraud);

// A learner's right fill in double, wrap and clamp as the texture's.
CURVANEL_TEXTURE_FILL(DoubleTextured);
// floor(u × (width - 1)) for the column.
CURVANEL_TEXTURE_FILL(WidthLessOneTextured);
// u × width rounded to the nearest.
CURVANEL_TEXTURE_FILL(RoundedTextured);
// u × width converted to an integer, which truncates towards zero.
CURVANEL_TEXTURE_FILL(TruncatedTextured);
// Reads the texture's edges the other way: wrap as clamp, clamp as wrap.
CURVANEL_TEXTURE_FILL(OtherEdgesTextured);
// Takes the coordinates at the pixel's corner.
CURVANEL_TEXTURE_FILL(CornerTextured);
// The screen's own.
CURVANEL_TEXTURE_FILL(ScreenTextured);

// A learner's right fill in float: u / w and 1 / w blended, divided at each pixel.
CURVANEL_PERSPECTIVE_FILL(FloatPerspective);
// Blends u itself, ignoring the depths.
CURVANEL_PERSPECTIVE_FILL(AffinePerspective);
// Multiplies each weight by its depth instead of dividing.
CURVANEL_PERSPECTIVE_FILL(DepthTimesPerspective);
// Takes the shares at the pixel's corner.
CURVANEL_PERSPECTIVE_FILL(CornerPerspective);
// The screen's own.
CURVANEL_PERSPECTIVE_FILL(ScreenPerspective);
