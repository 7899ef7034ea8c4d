/*
 * Checks colour, affine texture and perspective texture triangle fills against
 * CInterpolationOracle on three tables of cases, and suggests a cause when a fill goes wrong.
 * Check(), CheckAll() and Main() pick the CCheckLoop of their kind and hand it cases that Bound()
 * has wrapped in callbacks: one runs the fill, one draws the expected picture, the others describe
 * a call and look for a hint. A hint is found by working the differing pixels out again with one
 * known mistake at a time and comparing the result with what the fill stored. The tables, the
 * texture and the loops are function-local statics, built at first use and shared from then on.
 */
#include "CInterpolationCheck.h"

#include "CCheckLoop.h"
#include "CInterpolationOracle.h"
#include "CTriangleOracle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Case = CInterpolationCheck::Case;
using Triangle = CInterpolationCheck::Triangle;
using Kind = CInterpolationCheck::Kind;
using Edges = CTexture::Edges;

// A coordinate of one is a whole texture across, so 3 * one / 4 is three quarters of the way and 2
// * one spans the texture twice.
constexpr int32_t one = CTexture::one;

// Texture coordinates stay 0 and depths 1, which the colour fill is never passed.
Triangle Shaded(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0, CColor c1, CColor c2)
{
    return {x0, y0, x1, y1, x2, y2, c0, c1, c2, 0, 0, 0, 0, 0, 0, 1, 1, 1};
}

// The corner colours are left at their default, as no texture fill is passed them. The depths
// default to 1 for the affine cases.
Triangle Mapped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t u0, int32_t v0,
                int32_t u1, int32_t v1, int32_t u2, int32_t v2, double w0 = 1, double w1 = 1, double w2 = 1)
{
    return {x0, y0, x1, y1, x2, y2, {}, {}, {}, u0, v0, u1, v1, u2, v2, w0, w1, w2};
}

// In the case of halves, pixel (5, 1) weighs its corners 2/8, 5/8 and 1/8. Red is (5 + 255) / 8 =
// 32.5 and must come out 33, green 159.5 becomes 160 and blue 96.5 becomes 97, so rounding down
// shows in three channels at once.
const std::vector<Case>& ColourTable()
{
    const CColor red(255, 0, 0);
    const CColor green(0, 255, 0);
    const CColor blue(0, 0, 255);
    static const std::vector<Case> table = {
        {{Shaded(1, 1, 14, 1, 1, 8, CColor(200, 100, 50), CColor(200, 100, 50), CColor(200, 100, 50))},
         16,
         9,
         Edges::wrap,
         "one colour at every corner is that colour everywhere"},
        {{Shaded(0, 0, 15, 0, 0, 8, red, green, blue)}, 16, 9, Edges::wrap, "red, green and blue corners"},
        {{Shaded(15, 8, 0, 8, 15, 0, red, green, blue)}, 16, 9, Edges::wrap, "the same the other way round"},
        {{Shaded(0, 0, 8, 0, 0, 8, CColor(0, 0, 0), CColor(1, 255, 129), CColor(255, 1, 127))},
         16,
         9,
         Edges::wrap,
         "blends that fall on halves, which go up"},
        {{Shaded(0, 0, 16, 2, 3, 9, CColor(0, 0, 0, 0), CColor(255, 255, 255, 255), CColor(255, 0, 255, 0))},
         16,
         9,
         Edges::wrap,
         "0 and 255 at the corners, alpha blended too"},
        {{Shaded(-100000, -3, 100000, 1, 7, 200000, red, green, blue)},
         16,
         9,
         Edges::wrap,
         "corners 100,000 pixels out: weights beyond 2^32"},
        {{Shaded(INT32_MIN, INT32_MIN, INT32_MAX, 3, 2, INT32_MAX, red, CColor(255, 255, 255), blue)},
         16,
         9,
         Edges::wrap,
         "corners over the whole int32 range: weights near 2^64"},
        {{Shaded(1, 1, 14, 1, 1, 8, red, green, blue), Shaded(14, 1, 14, 8, 1, 8, green, CColor(255, 255, 0), blue)},
         16,
         9,
         Edges::wrap,
         "a square of two triangles: the shared edge's pixels once"},
    };
    return table;
}

// In the case of negative coordinates, u × 8 is x - 8.5. At x = 1 that is -7.5: floor gives -8,
// which wraps to column 0, while truncation gives -7 and column 1. The half keeps the centres away
// from the texels' edges.
const std::vector<Case>& TextureTable()
{
    // A texel a pixel across: pixel x sits at u = x / 8 on the texture 8 wide.
    static const std::vector<Case> table = {
        {{Mapped(0, 0, 16, 0, 0, 16, 0, 0, 2 * one, 0, 0, 2 * one)},
         16,
         9,
         Edges::clamp,
         "a texel a pixel: pixel x's centre at u = x / 8"},
        // Three texels every eight pixels, a sixteenth of a texel in: centres
        // at every eighth of a texel but on none of its edges.
        {{Mapped(0, 0, 16, 0, 0, 16, one / 128, one / 128, one / 128 + 3 * one / 4, one / 128, one / 128,
                 one / 128 + 3 * one / 4)},
         16,
         9,
         Edges::clamp,
         "three texels every eight pixels, centres off the texels' edges"},
        {{Mapped(0, 0, 16, 0, 0, 16, -one, -one / 2, 3 * one, -one / 2, -one, 7 * one / 2)},
         16,
         9,
         Edges::wrap,
         "coordinates past 0 and 1 repeat the texture (wrap)"},
        {{Mapped(0, 0, 16, 0, 0, 16, -one, -one / 2, 3 * one, -one / 2, -one, 7 * one / 2)},
         16,
         9,
         Edges::clamp,
         "the same coordinates keep the edge texels (clamp)"},
        {{Mapped(0, 0, 16, 0, 0, 16, -one - one / 16, 0, one - one / 16, 0, -one - one / 16, 2 * one)},
         16,
         9,
         Edges::wrap,
         "negative coordinates: floor, not truncation towards zero"},
        {{Mapped(-100000, -3, 100000, 1, 7, 200000, 0, 0, 3000 * one, 17, 123, 4000 * one)},
         16,
         9,
         Edges::wrap,
         "corners 100,000 pixels out, the texture repeated thousands of times"},
        {{Mapped(INT32_MIN, INT32_MIN, INT32_MAX, 3, 2, INT32_MAX, 0, 0, 100 * one, 3, 5, 100 * one)},
         16,
         9,
         Edges::wrap,
         "corners over the whole int32 range"},
    };
    return table;
}

// Equal depths cancel out of the blend, so the first case passes without any division by depth and
// the later ones do not. The quad's triangles give their shared corners (23, 0) and (0, 15) the
// same coordinates and depths; if these were changed in one triangle only, the texture would break
// along the diagonal.
const std::vector<Case>& PerspectiveTable()
{
    // Coordinates off the texels' edges, so that every pixel's exact
    // coordinate lies 2^-14 texel or more from one, some ten times what float
    // rounds a blend by here (the tests hold every case to that).
    static const std::vector<Case> table = {
        {{Mapped(1, 1, 22, 2, 3, 14, 1234, 4321, 3 * one + 77, 999, 555, 2 * one + 311, 2, 2, 2)},
         24,
         16,
         Edges::wrap,
         "equal depths: the affine texel"},
        {{Mapped(1, 1, 22, 2, 3, 14, 1234, 4321, 3 * one + 77, 999, 555, 2 * one + 311, 1, 4, 2)},
         24,
         16,
         Edges::wrap,
         "depths 1, 4 and 2: the texture foreshortened"},
        {{Mapped(3, 14, 22, 2, 1, 1, 555, 2 * one + 311, 3 * one + 77, 999, 1234, 4321, 16, 1, 3)},
         24,
         16,
         Edges::wrap,
         "depths 16 to 1, wound the other way"},
        {{Mapped(0, 0, 23, 0, 0, 15, 301, 207, 4 * one + 301, 207, 301, 4 * one + 207, 1, 1, 8),
          Mapped(23, 0, 23, 15, 0, 15, 4 * one + 301, 207, 4 * one + 301, 4 * one + 207, 301, 4 * one + 207, 1, 8, 8)},
         24,
         16,
         Edges::wrap,
         "a quad of two triangles leaning back: their texels meet on the diagonal"},
        {{Mapped(1, 1, 22, 2, 3, 14, -one + 1234, 4321, 2 * one + 77, -one / 2 + 999, 555, 2 * one + 311, 1, 3, 5)},
         24,
         16,
         Edges::clamp,
         "coordinates past the edges, clamped, in perspective"},
    };
    return table;
}

// Loop() takes its case counts from the same three tables, and an index from the loop goes
// straight into the table returned here, so both must map a kind to the same table.
const std::vector<Case>& Table(Kind kind)
{
    if (kind == Kind::colours)
        return ColourTable();
    return kind == Kind::textured ? TextureTable() : PerspectiveTable();
}

// Regroups the corners from x, y pairs into all the x's and then all the y's, keeping their order,
// since weights, colours and coordinates are matched to corners by index.
CInterpolationOracle::Corners CornersOf(const Triangle& t)
{
    return {{t.x0, t.x1, t.x2}, {t.y0, t.y1, t.y2}};
}

// The picture expected after the first count triangles, drawn afresh from the background on each
// call. Later triangles go over earlier ones, as in the fill's own array; count may not exceed the
// case's triangles.
CImage Picture(Kind kind, const Case& c, size_t count)
{
    CImage image(c.width, c.height, CInterpolationCheck::background.Argb());
    const CImage& texture = CInterpolationCheck::Texture();
    for (size_t i = 0; i < count; ++i) {
        const Triangle& t = c.triangles[i];
        const int32_t u[3] = {t.u0, t.u1, t.u2};
        const int32_t v[3] = {t.v0, t.v1, t.v2};
        const double w[3] = {t.w0, t.w1, t.w2};
        const CColor colours[3] = {t.c0, t.c1, t.c2};
        if (kind == Kind::colours) {
            CInterpolationOracle::FillGouraud(image.pixels.data(), c.width, c.height, CornersOf(t), colours);
        } else if (kind == Kind::textured) {
            CInterpolationOracle::FillTextured(image.pixels.data(), c.width, c.height, CornersOf(t), u, v, texture,
                                               c.edges);
        } else {
            CInterpolationOracle::FillPerspective(image.pixels.data(), c.width, c.height, CornersOf(t), u, v, w,
                                                  texture, c.edges);
        }
    }
    return image;
}

// The mistakes the hints name, each a way of working a pixel out wrongly.
enum class Mistake {
    // The blend rounded down: 32.5 gives 32, not 33.
    truncated,
    // The weights taken at (x + 0.5, y + 0.5).
    pixelCorner,
    // The blend divided by the triangle's area, half the weights' sum.
    doubled,
    // Corner i's weight multiplied by the colour of corner i + 1.
    cornersRotated,
    // The texel taken as floor(u × (size - 1)).
    widthLessOne,
    // The texel position rounded to the nearest integer, not floored.
    roundedTexel,
    // Differs from floor only below 0.
    truncatedTowardZero,
    // Wrap read as clamp, and clamp as wrap.
    otherEdges,
    // Perspective ignored: the plain edge weights blend the coordinates.
    affine,
    // Weights multiplied by the corners' depths where they should be divided.
    depthNotInverse,
};

// The edge weights at (px, py) in long double, positive inside.
void Weights(const Triangle& t, long double px, long double py, long double e[3])
{
    // Converted before any subtraction, because the difference of two int32 corners may need 33
    // bits.
    const long double xs[3] = {static_cast<long double>(t.x0), static_cast<long double>(t.x1),
                               static_cast<long double>(t.x2)};
    const long double ys[3] = {static_cast<long double>(t.y0), static_cast<long double>(t.y1),
                               static_cast<long double>(t.y2)};
    // Multiplying by the turn is what keeps the weights positive inside for either winding.
    const int turn = CTriangleOracle::Turn(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
    // Weight i is measured from the edge opposite corner i. For corners (0, 0), (8, 0) and (0, 8),
    // the point (5, 1) gives 16, 40 and 8; they add up to 64, twice the area, and so stand for
    // shares of 2/8, 5/8 and 1/8.
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        e[i] = turn * ((xs[b] - xs[a]) * (py - ys[a]) - (ys[b] - ys[a]) * (px - xs[a]));
    }
}

// A little above the value, so that a blend that is an integer exactly, and
// comes out a hair below it, floors to itself.
long double Floor(long double v)
{
    return std::floor(v + 1e-9L);
}

// The colour pixel (x, y) would have if the fill made mistake m and no other. A mistake that
// concerns texels only would give the correct colour here, which is why Hint() lists the kinds
// each mistake applies to.
CColor MistakenColour(Mistake m, const Triangle& t, int32_t x, int32_t y)
{
    long double e[3];
    const long double shift = m == Mistake::pixelCorner ? 0.5L : 0;
    Weights(t, x + shift, y + shift, e);
    // Twice the triangle's area wherever the point lies, so shifting the point changes the shares
    // but not the divisor. A triangle without area would make it 0; Explains() asks only about
    // covered pixels.
    const long double s = e[0] + e[1] + e[2];
    const auto channel = [&](uint8_t CColor::*field) {
        long double a[3] = {static_cast<long double>(t.c0.*field), static_cast<long double>(t.c1.*field),
                            static_cast<long double>(t.c2.*field)};
        // After the rotation a[0] holds corner 1's value, a[1] corner 2's and a[2] corner 0's.
        if (m == Mistake::cornersRotated)
            std::rotate(a, a + 1, a + 3);
        const long double v = (e[0] * a[0] + e[1] * a[1] + e[2] * a[2]) / s;
        long double r = m == Mistake::truncated ? Floor(v) : Floor(v + 0.5L);
        // Doubled before rounding, as dividing by half the sum would do: a blend of 32.5 becomes
        // 65, not 66.
        if (m == Mistake::doubled)
            r = Floor(2 * v + 0.5L);
        // A doubled blend can pass 255, and a shifted point can fall outside the triangle and give
        // a blend below 0. Converting such a value to uint8_t without the clamp would be
        // undefined.
        return static_cast<uint8_t>(std::clamp(r, 0.0L, 255.0L));
    };
    return CColor(channel(&CColor::r), channel(&CColor::g), channel(&CColor::b), channel(&CColor::a));
}

// The texel pixel (x, y) would show if the fill made mistake m and no other. Kind matters only for
// the depths, which affine cases leave out of the shares.
CColor MistakenTexel(Mistake m, Kind kind, const Case& c, const Triangle& t, int32_t x, int32_t y)
{
    const CImage& texture = CInterpolationCheck::Texture();
    long double e[3];
    const long double shift = m == Mistake::pixelCorner ? 0.5L : 0;
    Weights(t, x + shift, y + shift, e);
    // The corners' shares: the edge weights, over the depths in perspective.
    long double b[3] = {e[0], e[1], e[2]};
    const long double w[3] = {t.w0, t.w1, t.w2};
    // Two corners of equal weight at depths 1 and 4 get shares in the ratio 1 to 1/4, so the
    // nearer one counts for 0.8 of the blend. Multiplying by the depths turns that round to 0.2,
    // and the affine mistake leaves both at 0.5.
    if (kind == Kind::perspective && m != Mistake::affine) {
        for (int i = 0; i < 3; ++i)
            b[i] = m == Mistake::depthNotInverse ? b[i] * w[i] : b[i] / w[i];
    }
    // Taken after the depths have gone in, so that the shares divided by it still add up to 1.
    const long double s = b[0] + b[1] + b[2];
    const auto texel = [&](int32_t c0, int32_t c1, int32_t c2, int32_t size) {
        // The position in texels: a blended coordinate of one / 2 on a texture 8 wide gives q = 4.
        // It may be negative or beyond the size, which Place() deals with once q has become an
        // integer.
        const long double q = (b[0] * c0 + b[1] * c1 + b[2] * c2) / s * size / one;
        long double k = Floor(q);
        // With size 8, q = 4 becomes 3.5 and so texel 3 instead of 4.
        if (m == Mistake::widthLessOne)
            k = Floor(q * (size - 1) / size);
        if (m == Mistake::roundedTexel)
            k = Floor(q + 0.5L);
        // For q = -8.5 this gives -8, where floor gives -9.
        if (m == Mistake::truncatedTowardZero)
            k = q < 0 ? -Floor(-q) : Floor(q);
        const Edges edges = m == Mistake::otherEdges ? (c.edges == Edges::wrap ? Edges::clamp : Edges::wrap) : c.edges;
        return CInterpolationOracle::Place(k, size, edges);
    };
    const int64_t column = texel(t.u0, t.u1, t.u2, texture.width);
    const int64_t row = texel(t.v0, t.v1, t.v2, texture.height);
    return CColor(texture.At(static_cast<int32_t>(column), static_cast<int32_t>(row)));
}

// Blended channels may be one apart, since a fill with the mistake may round its blend differently
// from MistakenColour(). Texels are looked up, not blended, and Explains() compares them exactly.
bool Near(CColor a, CColor b)
{
    const auto close = [](int p, int q) { return std::abs(p - q) <= 1; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// Whether the mistake explains every pixel of triangle i that differs.
bool Explains(Mistake m, Kind kind, const Case& c, size_t i, const CImage& expected, const CImage& actual)
{
    const Triangle& t = c.triangles[i];
    int explained = 0;
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            const CColor found(actual.At(x, y));
            // Pixels that came out right are passed over, even where the mistake would have
            // changed them; only the wrong ones have to be accounted for.
            if (found == CColor(expected.At(x, y)))
                continue;
            // A wrong pixel outside triangle i cannot come from a mistake in shading it, so no
            // mistake of the list fits.
            if (!CTriangleOracle::Covers(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, x, y))
                return false;
            const bool same = kind == Kind::colours ? Near(MistakenColour(m, t, x, y), found)
                                                    : MistakenTexel(m, kind, c, t, x, y) == found;
            if (!same)
                return false;
            ++explained;
        }
    }
    // Without a single differing pixel there is nothing to explain, and the mistake is not
    // reported.
    return explained > 0;
}

// Goes from the coarsest cause to the finest: the wrong set of pixels, then weights too large for
// the arithmetic, then the known mistakes. An empty string means that none of them fits.
std::string Hint(Kind kind, const Case& c, size_t i, const CImage& expected, const CImage& actual)
{
    // Which kinds a mistake is looked for in: colours, affine textures, perspective.
    struct Known {
        Mistake mistake;
        bool colours, textured, perspective;
        const char* hint;
    };
    // The first entry that explains the picture wins, so the order decides where two mistakes
    // would give the same pixels.
    static const Known known[] = {
        {Mistake::doubled, true, false, false,
         "the colours come out twice as bright: divide by the weights' sum, which is twice the area, not by the "
         "area"},
        {Mistake::cornersRotated, true, false, false,
         "each corner's colour went with another corner's weight: w0 belongs to corner 0 (it measures the edge "
         "opposite it), w1 to corner 1, w2 to corner 2"},
        {Mistake::truncated, true, false, false,
         "the blends are rounded down: add half the weights' sum before dividing, so they round to the nearest, "
         "halves up"},
        {Mistake::pixelCorner, true, false, false,
         "the colours are those half a pixel right and down: pixel (x, y) has its centre at the point (x, y), "
         "which is where the weights are taken"},
        {Mistake::affine, false, false, true,
         "these are the affine texels: in perspective blend u / w and 1 / w across the triangle and divide one by "
         "the other at each pixel"},
        {Mistake::depthNotInverse, false, false, true,
         "the corners' shares were multiplied by their depths: divide each weight by its corner's w instead"},
        {Mistake::otherEdges, false, true, true,
         "the texture's edges were read the other way: wrap repeats it (u - floor(u)), clamp keeps the edge "
         "texels (the column held in [0, width - 1])"},
        {Mistake::truncatedTowardZero, false, true, false,
         "a conversion to an integer truncates towards zero, one texel off below 0: take floor(u × width)"},
        {Mistake::widthLessOne, false, true, false,
         "the column is floor(u × (width - 1)): the texel under u is floor(u × width), u = 1 being one past the "
         "last column"},
        {Mistake::roundedTexel, false, true, false,
         "u × width was rounded to the nearest: the texel whose square holds the point is floor(u × width)"},
        {Mistake::pixelCorner, false, true, true,
         "the texels are those half a pixel right and down: pixel (x, y) has its centre at the point (x, y), "
         "which is where the coordinates are taken"},
    };
    const auto isBackground = [](CColor v) { return v == CInterpolationCheck::background; };
    // Compares only which pixels are background and which are not. The mistakes below concern the
    // values stored, and would mislead if the fill had visited other pixels.
    if (!std::equal(actual.pixels.begin(), actual.pixels.end(), expected.pixels.begin(),
                    [&](CColor a, CColor e) { return isBackground(a) == isBackground(e); })) {
        return "the pixels filled are not FillTriangle()'s: ShadeSpans() or ShadeTriangle() visit exactly those, "
               "with their weights";
    }
    // On far triangles a fill that loses bits goes wrong first, at pixels
    // that any of the mistakes below may happen to explain.
    const Triangle& t = c.triangles[i];
    // Widened before subtracting: corners at INT32_MIN and INT32_MAX are 2^32 - 1 apart, too much
    // for int32_t.
    const long long spanX = std::max({t.x0, t.x1, t.x2}) - static_cast<long long>(std::min({t.x0, t.x1, t.x2}));
    const long long spanY = std::max({t.y0, t.y1, t.y2}) - static_cast<long long>(std::min({t.y0, t.y1, t.y2}));
    // The bounding box's area, which the weights' sum, twice the triangle's area, cannot exceed.
    // It is taken in long double because it can come near 2^64, past the range of long long.
    const long double box = static_cast<long double>(spanX) * static_cast<long double>(spanY);
    // The cases over the whole int32 range have a box of about 1.8e19 and stop here. Those with
    // corners 100,000 pixels out have about 4e10 and get the next hint, and the small cases, a few
    // hundred at most, reach the known mistakes.
    if (box > 1e15L) {
        return "the weights here come near 2^64: a weight times a colour or a coordinate needs more than 64 bits "
               "(CInterpolant works them out exactly), and double rounds them";
    }
    if (box > 1e9L) {
        return "the weights here pass 2^32: a weight times a colour or a coordinate overflows 32-bit integers "
               "and loses bits in float or double; work them out in 64-bit integers, as CInterpolant does";
    }
    for (const Known& k : known) {
        const bool looked = kind == Kind::colours ? k.colours : kind == Kind::textured ? k.textured : k.perspective;
        if (looked && Explains(k.mistake, kind, c, i, expected, actual))
            return k.hint;
    }
    return {};
}

std::string Vertices(const Triangle& t)
{
    // Six int32 values of up to 11 characters and 16 characters of punctuation make 82, so the
    // text is never cut short.
    char text[160];
    std::snprintf(text, sizeof text, "(%d, %d), (%d, %d), (%d, %d)", static_cast<int>(t.x0), static_cast<int>(t.y0),
                  static_cast<int>(t.x1), static_cast<int>(t.y1), static_cast<int>(t.x2), static_cast<int>(t.y2));
    return text;
}

std::string Hex(CColor c)
{
    char text[16];
    // Padded to eight digits, so that a value with leading zeros still shows all four channels.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(c.Argb()));
    return text;
}

// A call's arguments as the report gives them.
std::string CallShape(Kind kind, const Triangle& t)
{
    std::string text = Vertices(t);
    if (kind == Kind::colours)
        return text + ", colours " + Hex(t.c0) + ", " + Hex(t.c1) + ", " + Hex(t.c2);
    char coordinates[200];
    std::snprintf(coordinates, sizeof coordinates, ", u v (%d, %d), (%d, %d), (%d, %d) in 1/65536", t.u0, t.v0, t.u1,
                  t.v1, t.u2, t.v2);
    text += coordinates;
    if (kind == Kind::perspective) {
        char depths[100];
        std::snprintf(depths, sizeof depths, ", depths %g, %g, %g", t.w0, t.w1, t.w2);
        text += depths;
    }
    return text;
}

// A lone triangle is spelled out with its arguments, while a mesh is only counted; the report can
// get the arguments of one of its triangles from the CallShape() callback.
std::string Shape(Kind kind, const Case& c)
{
    std::string size = " in an array " + std::to_string(c.width) + " wide and " + std::to_string(c.height) + " high";
    if (kind != Kind::colours)
        size += std::string(", the texture ") + (c.edges == Edges::wrap ? "wrapped" : "clamped");
    if (c.triangles.size() == 1)
        return "the triangle " + CallShape(kind, c.triangles[0]) + size;
    return "a mesh of " + std::to_string(c.triangles.size()) + " triangles" + size;
}

// The loop's description takes a function from a triangle's index to a colour. These fills have no
// single colour per triangle, so the index is ignored.
CColor Background(size_t)
{
    return CInterpolationCheck::background;
}

// The first call builds all three loops, and with them all three tables, whatever kind it asks
// for. Each loop gets its table's size here once, so a table must be complete when its function
// first returns.
const CCheckLoop& Loop(Kind kind)
{
    const char* const slow = "visit only the rows and columns of the array that the triangle covers";
    const char* const timedOut = "a fill that visits every pixel of a far triangle's bounding box takes as long as "
                                 "the box is large; visit only the rows and columns of the array";
    static const CCheckLoop colours(
        {"shaded", "the colour fill", "a colour fill", timedOut, slow, CInterpolationCheck::background, Background},
        ColourTable().size());
    static const CCheckLoop textured({"textured", "the texture fill", "an affine texture fill", timedOut, slow,
                                      CInterpolationCheck::background, Background},
                                     TextureTable().size());
    static const CCheckLoop perspective({"perspective", "the perspective fill", "a perspective texture fill", timedOut,
                                         slow, CInterpolationCheck::background, Background},
                                        PerspectiveTable().size());
    if (kind == Kind::colours)
        return colours;
    return kind == Kind::textured ? textured : perspective;
}

// Wraps a case in the callbacks the loop works with. They hold c by reference, so the case must
// outlive the result: table entries live as long as the program, and a caller's own case lasts for
// the duration of Check(). The kind and the call are copied.
template <class Call>
CCheckLoop::Case Bound(Kind kind, const Case& c, Call call)
{
    return {c.what,
            Shape(kind, c),
            c.width,
            c.height,
            c.triangles.size(),
            [call, &c](CScreen& screen, size_t i) { call(screen, c.triangles[i], c.edges); },
            [kind, &c](size_t n) { return Picture(kind, c, n); },
            [kind, &c](size_t i) { return CallShape(kind, c.triangles[i]); },
            [kind, &c](size_t i, const CImage& expected, const CImage& actual, int storedTwice) {
                std::string hint = Hint(kind, c, i, expected, actual);
                // The shared edge is suggested only when Hint() has found nothing, as a cause that
                // accounts for the picture says more than the count of pixels stored twice.
                if (storedTwice > 0 && hint.empty()) {
                    return std::string("a pixel shaded by two triangles lies on their shared edge, which belongs "
                                       "to one of them only: shade exactly FillTriangle()'s pixels");
                }
                return hint;
            }};
}

// The three overloads turn fills of different signatures into one call on a screen, a triangle and
// an edge mode. This one drops the edge mode, as colours have no use for it.
CCheckLoop::Case Bound(CInterpolationCheck::ColourFunction fill, const Case& c)
{
    return Bound(Kind::colours, c, [fill](CScreen& screen, const Triangle& t, Edges) {
        fill(screen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.c0, t.c1, t.c2);
    });
}

// The shared picture is wrapped in a CTexture for each call, since the edge mode belongs to the
// case and not to the picture.
CCheckLoop::Case Bound(CInterpolationCheck::TextureFunction fill, const Case& c)
{
    return Bound(Kind::textured, c, [fill](CScreen& screen, const Triangle& t, Edges edges) {
        fill(screen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.u0, t.v0, t.u1, t.v1, t.u2, t.v2,
             CTexture(CInterpolationCheck::Texture(), edges));
    });
}

// The depths go in after all the coordinates, in the same corner order.
CCheckLoop::Case Bound(CInterpolationCheck::PerspectiveFunction fill, const Case& c)
{
    return Bound(Kind::perspective, c, [fill](CScreen& screen, const Triangle& t, Edges edges) {
        fill(screen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.u0, t.v0, t.u1, t.v1, t.u2, t.v2, t.w0, t.w1, t.w2,
             CTexture(CInterpolationCheck::Texture(), edges));
    });
}

// The type of fill selects the Bound() overload and kind selects the table and the loop, so the
// two must agree; the public overloads pair them. A case is bound only when the loop asks for its
// index.
template <class Function>
CCheckOutcome CheckAllOf(Kind kind, Function fill)
{
    return Loop(kind).CheckAll([kind, fill](size_t i) { return Bound(fill, Table(kind)[i]); });
}

template <class Function>
int MainOf(Kind kind, int argc, char* argv[], Function fill, std::FILE* out)
{
    return Loop(kind).Main(argc, argv, out, [kind, fill](size_t i) { return Bound(fill, Table(kind)[i]); });
}

} // namespace

// As no two texels share a colour, a stored colour tells exactly which texel was read: column 3,
// row 1 is red 112, green 48 and blue 200. The largest value, 7 * 32 + 16 = 240, still fits a
// channel.
const CImage& CInterpolationCheck::Texture()
{
    // Red counts columns and green rows, blue alternates, alpha 255: every texel its own colour.
    static const CImage texture = [] {
        CImage image(8, 8, 0);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                image.Set(x, y,
                          CColor(static_cast<uint8_t>(x * 32 + 16), static_cast<uint8_t>(y * 32 + 16),
                                 static_cast<uint8_t>((x + y) % 2 == 0 ? 200 : 60))
                              .Argb());
            }
        }
        return image;
    }();
    return texture;
}

const std::vector<CInterpolationCheck::Case>& CInterpolationCheck::Cases(Kind kind)
{
    return Table(kind);
}

// The case need not come from Cases(): the loop is used here for its wording and comparison, and
// its count of cases plays no part in which one is run.
CInterpolationCheck::Outcome CInterpolationCheck::Check(ColourFunction fill, const Case& c)
{
    return Loop(Kind::colours).Check(Bound(fill, c));
}

CInterpolationCheck::Outcome CInterpolationCheck::Check(TextureFunction fill, const Case& c)
{
    return Loop(Kind::textured).Check(Bound(fill, c));
}

CInterpolationCheck::Outcome CInterpolationCheck::Check(PerspectiveFunction fill, const Case& c)
{
    return Loop(Kind::perspective).Check(Bound(fill, c));
}

CInterpolationCheck::Outcome CInterpolationCheck::CheckAll(ColourFunction fill)
{
    return CheckAllOf(Kind::colours, fill);
}

CInterpolationCheck::Outcome CInterpolationCheck::CheckAll(TextureFunction fill)
{
    return CheckAllOf(Kind::textured, fill);
}

CInterpolationCheck::Outcome CInterpolationCheck::CheckAll(PerspectiveFunction fill)
{
    return CheckAllOf(Kind::perspective, fill);
}

// The kind has to be the one the outcome was checked with, because the outcome is passed on as it
// is and the loop of that kind supplies the wording.
std::string CInterpolationCheck::Describe(Kind kind, const Outcome& outcome)
{
    return Loop(kind).Describe(outcome);
}

// The type of the fill settles the kind in each of these overloads, so a checker program never
// names it.
int CInterpolationCheck::Main(int argc, char* argv[], ColourFunction fill, std::FILE* out)
{
    return MainOf(Kind::colours, argc, argv, fill, out);
}

int CInterpolationCheck::Main(int argc, char* argv[], TextureFunction fill, std::FILE* out)
{
    return MainOf(Kind::textured, argc, argv, fill, out);
}

int CInterpolationCheck::Main(int argc, char* argv[], PerspectiveFunction fill, std::FILE* out)
{
    return MainOf(Kind::perspective, argc, argv, fill, out);
}
