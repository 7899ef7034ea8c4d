/*
 * Fills triangles with blended corner colours or texture samples, in variants of the same
 * arithmetic kept beside plain calls to CScreen. The shared helpers hand CScreen::ShadeTriangle a
 * lambda that receives a pixel and its three weights, works out one colour and stores it through
 * SetPixel. A Fault value, passed down from the named fills, picks the step that differs: colour
 * fills go to FaultyGouraud, texture fills through Textured or Perspective to FaultyTextured and
 * Cell. The integer fills choose by template argument instead. The CURVANEL macros supply the
 * parameter names that the fills' bodies use.
 */
#include "PlantedShading.h"

#include "PlantedFills.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// Each helper tests only for the values it knows and otherwise takes the plain path, so a value
// passed to a helper that has no branch for it acts as none.
enum class Fault {
    none,
    truncated,
    area,
    corner,
    rotated,
    widthLessOne,
    rounded,
    truncatedTexel,
    otherEdges,
    affine,
    depthTimes
};

// The weights of pixel (x, y), worked out again in double from the corners,
// at its centre or, for the corner fault, half a pixel right and down.
void Weights(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y, Fault fault,
             double e[3])
{
    const double px = x + (fault == Fault::corner ? 0.5 : 0.0);
    const double py = y + (fault == Fault::corner ? 0.5 : 0.0);
    const double xs[3] = {static_cast<double>(x0), static_cast<double>(x1), static_cast<double>(x2)};
    const double ys[3] = {static_cast<double>(y0), static_cast<double>(y1), static_cast<double>(y2)};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        // Weight i comes from the edge opposite vertex i, so it is the whole sum at that vertex
        // and 0 along that edge. For (0, 0), (4, 0), (0, 4) the pixel (1, 1) gets 8, 4, 4, and
        // half a pixel right and down gets 4, 6, 6; both sum to 16, twice the area.
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        e[i] = (xs[b] - xs[a]) * (py - ys[a]) - (ys[b] - ys[a]) * (px - xs[a]);
        sum += e[i];
    }
    // The sum takes its sign from the triangle's turn; flipping all three makes it positive for
    // either turn. A single weight can still be negative when the shifted point falls outside the
    // triangle.
    if (sum < 0) {
        for (int i = 0; i < 3; ++i)
            e[i] = -e[i];
    }
}

// Word sets the width in which the blend is worked out, and unsigned overflow wraps. In uint32_t,
// weights summing to 2^24 still fit with channels of 255, as 2^24 * 255 + 2^23 is below 2^32;
// weights summing to 2^25 do not.
template <class Word>
void IntegerGouraud(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0,
                    CColor c1, CColor c2)
{
    screen.ShadeTriangle(x0, y0, x1, y1, x2, y2, [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
        const auto blend = [&](uint8_t a, uint8_t b, uint8_t c) {
            // Adding half the divisor rounds to nearest, halves up: weights 8, 4, 4 with channels
            // 255, 0, 0 give (2040 + 8) / 16 = 128.
            const auto s = static_cast<Word>(w0 + w1 + w2);
            return static_cast<uint8_t>(
                (static_cast<Word>(w0) * a + static_cast<Word>(w1) * b + static_cast<Word>(w2) * c + s / 2) / s);
        };
        screen.SetPixel(
            x, y,
            CColor(blend(c0.r, c1.r, c2.r), blend(c0.g, c1.g, c2.g), blend(c0.b, c1.b, c2.b), blend(c0.a, c1.a, c2.a)));
    });
}

void FaultyGouraud(Fault fault, CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   CColor c0, CColor c1, CColor c2)
{
    // The two swaps turn (c0, c1, c2) into (c1, c2, c0); the comma keeps both under the one if.
    if (fault == Fault::rotated)
        std::swap(c0, c1), std::swap(c1, c2);
    screen.ShadeTriangle(x0, y0, x1, y1, x2, y2, [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
        double e[3] = {static_cast<double>(w0), static_cast<double>(w1), static_cast<double>(w2)};
        if (fault == Fault::corner)
            Weights(x0, y0, x1, y1, x2, y2, x, y, fault, e);
        // Half the sum doubles each blended value, so a flat channel of 100 comes out as 200, and
        // one of 200 reaches 400 and is clamped to 255.
        const double sum = fault == Fault::area ? (e[0] + e[1] + e[2]) / 2 : e[0] + e[1] + e[2];
        const auto blend = [&](uint8_t a, uint8_t b, uint8_t c) {
            const double v = (e[0] * a + e[1] * b + e[2] * c) / sum;
            // Clamped before the cast, because converting a double outside uint8_t's range is
            // undefined; the area and corner cases can both leave it.
            return static_cast<uint8_t>(
                std::clamp(fault == Fault::truncated ? std::floor(v) : std::floor(v + 0.5), 0.0, 255.0));
        };
        screen.SetPixel(
            x, y,
            CColor(blend(c0.r, c1.r, c2.r), blend(c0.g, c1.g, c2.g), blend(c0.b, c1.b, c2.b), blend(c0.a, c1.a, c2.a)));
    });
}

// The column or row for a blended coordinate q in texels, as the fault has it.
int64_t Cell(Fault fault, double q, int32_t size, CTexture::Edges edges)
{
    // Floor, not truncation, puts -0.25 in cell -1. Truncation gives 0, so the two differ only
    // below zero.
    double k = std::floor(q);
    if (fault == Fault::widthLessOne)
        k = std::floor(q * (size - 1) / size);
    if (fault == Fault::rounded)
        k = std::floor(q + 0.5);
    if (fault == Fault::truncatedTexel)
        k = std::trunc(q);
    auto index = static_cast<int64_t>(k);
    if (fault == Fault::otherEdges)
        edges = edges == CTexture::Edges::wrap ? CTexture::Edges::clamp : CTexture::Edges::wrap;
    if (edges == CTexture::Edges::clamp)
        return std::clamp<int64_t>(index, 0, size - 1);
    // The remainder keeps the sign of index, so -1 in a size of 8 stays -1 and needs the size
    // added to become 7, while -8 gives 0 and needs nothing.
    index %= size;
    return index < 0 ? index + size : index;
}

void FaultyTextured(Fault fault, CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2, const int32_t u[3], const int32_t v[3], const double w[3], const CTexture& texture)
{
    // Coordinates count CTexture::one to the whole texture, so this turns them into texels. The
    // cast comes before the product, which is therefore made in double and keeps its fraction.
    const double su[3] = {u[0] * static_cast<double>(texture.Width()) / CTexture::one,
                          u[1] * static_cast<double>(texture.Width()) / CTexture::one,
                          u[2] * static_cast<double>(texture.Width()) / CTexture::one};
    const double sv[3] = {v[0] * static_cast<double>(texture.Height()) / CTexture::one,
                          v[1] * static_cast<double>(texture.Height()) / CTexture::one,
                          v[2] * static_cast<double>(texture.Height()) / CTexture::one};
    screen.ShadeTriangle(x0, y0, x1, y1, x2, y2, [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
        double e[3] = {static_cast<double>(w0), static_cast<double>(w1), static_cast<double>(w2)};
        if (fault == Fault::corner)
            Weights(x0, y0, x1, y1, x2, y2, x, y, fault, e);
        for (int i = 0; i < 3; ++i) {
            // Dividing each weight by its corner's w, then by the new sum, gives the perspective
            // blend. With weights 8, 8, 0, w of 1, 3, 1 and texels 0, 12, 0, that gives 32 / 10.67
            // = 3; affine gives 6 and depthTimes 288 / 32 = 9. A w used as a divisor must not be
            // 0.
            if (fault == Fault::depthTimes) {
                e[i] *= w[i];
            } else if (fault != Fault::affine) {
                e[i] /= w[i];
            }
        }
        const double sum = e[0] + e[1] + e[2];
        const double s = (e[0] * su[0] + e[1] * su[1] + e[2] * su[2]) / sum;
        const double t = (e[0] * sv[0] + e[1] * sv[1] + e[2] * sv[2]) / sum;
        // Cell has already applied an edge rule, so both indices lie within the texture and the
        // rule chosen there decides the texel.
        screen.SetPixel(x, y,
                        texture.Texel(Cell(fault, s, texture.Width(), texture.EdgeRule()),
                                      Cell(fault, t, texture.Height(), texture.EdgeRule())));
    });
}

void Textured(Fault fault, CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, const CTexture& texture)
{
    const int32_t u[3] = {u0, u1, u2};
    const int32_t v[3] = {v0, v1, v2};
    // With every w at 1, dividing by it changes nothing, and FaultyTextured blends linearly across
    // the screen.
    const double w[3] = {1, 1, 1};
    FaultyTextured(fault, screen, x0, y0, x1, y1, x2, y2, u, v, w, texture);
}

void Perspective(Fault fault, CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, double w0, double w1,
                 double w2, const CTexture& texture)
{
    const int32_t u[3] = {u0, u1, u2};
    const int32_t v[3] = {v0, v1, v2};
    const double w[3] = {w0, w1, w2};
    FaultyTextured(fault, screen, x0, y0, x1, y1, x2, y2, u, v, w, texture);
}

} // namespace

CURVANEL_COLOUR_FILL(Uint64Gouraud)
{
    IntegerGouraud<uint64_t>(screen, x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_COLOUR_FILL(Uint32Gouraud)
{
    IntegerGouraud<uint32_t>(screen, x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_COLOUR_FILL(TruncatedGouraud)
{
    FaultyGouraud(Fault::truncated, screen, x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_COLOUR_FILL(AreaGouraud)
{
    FaultyGouraud(Fault::area, screen, x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_COLOUR_FILL(CornerGouraud)
{
    FaultyGouraud(Fault::corner, screen, x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_COLOUR_FILL(RotatedGouraud)
{
    FaultyGouraud(Fault::rotated, screen, x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

// Throws on every call, wherever the vertices lie, and only after drawing, so the screen already
// holds the shaded triangle when the exception leaves.
CURVANEL_COLOUR_FILL(ThrowingGouraud)
{
    screen.FillTriangleGouraud(x0, y0, x1, y1, x2, y2, c0, c1, c2);
    throw std::runtime_error("shaded and gave up");
}

CURVANEL_COLOUR_FILL(FarStoreGouraud)
{
    // FarStoreFill also fills the triangle flat in c0, so the shaded fill has to come second to
    // paint over it.
    FarStoreFill(screen, x0, y0, x1, y1, x2, y2, c0);
    screen.FillTriangleGouraud(x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_COLOUR_FILL(ScreenGouraud)
{
    screen.FillTriangleGouraud(x0, y0, x1, y1, x2, y2, c0, c1, c2);
}

CURVANEL_TEXTURE_FILL(DoubleTextured)
{
    Textured(Fault::none, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_TEXTURE_FILL(WidthLessOneTextured)
{
    Textured(Fault::widthLessOne, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_TEXTURE_FILL(RoundedTextured)
{
    Textured(Fault::rounded, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_TEXTURE_FILL(TruncatedTextured)
{
    Textured(Fault::truncatedTexel, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_TEXTURE_FILL(OtherEdgesTextured)
{
    Textured(Fault::otherEdges, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_TEXTURE_FILL(CornerTextured)
{
    Textured(Fault::corner, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_TEXTURE_FILL(ScreenTextured)
{
    screen.FillTriangleTextured(x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, texture);
}

CURVANEL_PERSPECTIVE_FILL(FloatPerspective)
{
    // All in float, as a learner in a hurry writes it.
    const float width = static_cast<float>(texture.Width()) / CTexture::one;
    const float height = static_cast<float>(texture.Height()) / CTexture::one;
    // Texel coordinates are divided by w at the corners, once per triangle; each pixel then blends
    // them and 1 / w alike, and the quotient undoes the division.
    const float iw[3] = {1 / static_cast<float>(w0), 1 / static_cast<float>(w1), 1 / static_cast<float>(w2)};
    const auto f = [](int32_t c) { return static_cast<float>(c); };
    const float su[3] = {f(u0) * width * iw[0], f(u1) * width * iw[1], f(u2) * width * iw[2]};
    const float sv[3] = {f(v0) * height * iw[0], f(v1) * height * iw[1], f(v2) * height * iw[2]};
    screen.ShadeTriangle(x0, y0, x1, y1, x2, y2, [&](int32_t x, int32_t y, uint64_t e0, uint64_t e1, uint64_t e2) {
        // The weights are added as integers first, so the sum is rounded to float only once; float
        // holds integers exactly only up to 2^24.
        const float s = static_cast<float>(e0 + e1 + e2);
        const float b[3] = {static_cast<float>(e0) / s, static_cast<float>(e1) / s, static_cast<float>(e2) / s};
        const float inverse = b[0] * iw[0] + b[1] * iw[1] + b[2] * iw[2];
        const float u = (b[0] * su[0] + b[1] * su[1] + b[2] * su[2]) / inverse;
        const float v = (b[0] * sv[0] + b[1] * sv[1] + b[2] * sv[2]) / inverse;
        // Cell is not used here: the floors go to Texel as they are, even when negative or beyond
        // the texture's size.
        screen.SetPixel(x, y, texture.Texel(static_cast<int64_t>(std::floor(u)), static_cast<int64_t>(std::floor(v))));
    });
}

CURVANEL_PERSPECTIVE_FILL(AffinePerspective)
{
    Perspective(Fault::affine, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, w0, w1, w2, texture);
}

CURVANEL_PERSPECTIVE_FILL(DepthTimesPerspective)
{
    Perspective(Fault::depthTimes, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, w0, w1, w2, texture);
}

// The weights are replaced by those of the shifted point before the division by w, so the
// perspective step itself is the plain one.
CURVANEL_PERSPECTIVE_FILL(CornerPerspective)
{
    Perspective(Fault::corner, screen, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, w0, w1, w2, texture);
}

CURVANEL_PERSPECTIVE_FILL(ScreenPerspective)
{
    screen.FillTrianglePerspective(x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2, w0, w1, w2, texture);
}
