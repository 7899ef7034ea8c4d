#pragma once

// Relative, so that it is found both in this tree and beside the installed
// include/curvanel/.
#include "../graphics/CColor.h"
#include "../graphics/CImage.h"
#include "../graphics/CTexture.h"

#include <cstdint>

// What a colour or texture fill must store at each pixel, worked out from the
// rules' own words and apart from the framework's fills: the edge weights
// from the vertices in integers of 160 bits, every division by a search
// for the quotient, and wrap and clamp from their definitions. Which pixels
// are filled is CTriangleOracle's. Pixel (x, y) has its centre at (x, y).
class CInterpolationOracle {
public:
    // Three corners: xs[i], ys[i] is corner i.
    struct Corners {
        int32_t xs[3];
        int32_t ys[3];
    };

    // floor((w0 × a0 + w1 × a1 + w2 × a2 + bias) / s) at the pixel centred at
    // (px, py), w_i the edge weights (each >= 0 inside) and s their sum; bias
    // floor(s / 2) when nearest, else 0. For |a_i| up to 2^56 and a triangle
    // of some area; a pixel outside it gives the blend of its weights all the same.
    static int64_t Blend(const Corners& c, const int64_t a[3], bool nearest, int32_t px, int32_t py);
    // Each channel the nearest blend of the corners' channels.
    static CColor Gouraud(const Corners& c, const CColor colours[3], int32_t px, int32_t py);
    // The texel of the affine blend of the corners' coordinates (in 1 /
    // CTexture::one, each held within +-2^24): column floor(u × width), wrapped or clamped.
    static CColor Textured(const Corners& c, const int32_t u[3], const int32_t v[3], const CImage& image,
                           CTexture::Edges edges, int32_t px, int32_t py);
    // The perspective-correct blend of a_i at depths w_i, in long double from
    // (sum e_i a_i p_i) / (sum e_i p_i), p_i the product of the other two depths.
    static long double Perspective(const Corners& c, const double a[3], const double w[3], int32_t px, int32_t py);
    // The column or row floor(t) lands on, wrapped or clamped into size texels.
    static int64_t Place(long double t, int32_t size, CTexture::Edges edges);

    // Stores what each rule gives at every pixel of the width × height array
    // that the triangle covers, and nowhere else.
    static void FillGouraud(CColor* pixels, int32_t width, int32_t height, const Corners& c, const CColor colours[3]);
    // The same with Textured()'s texels; an empty image stores nothing.
    static void FillTextured(CColor* pixels, int32_t width, int32_t height, const Corners& c, const int32_t u[3],
                             const int32_t v[3], const CImage& image, CTexture::Edges edges);
    // The same with the texels of Perspective()'s coordinates.
    static void FillPerspective(CColor* pixels, int32_t width, int32_t height, const Corners& c, const int32_t u[3],
                                const int32_t v[3], const double w[3], const CImage& image, CTexture::Edges edges);
};
