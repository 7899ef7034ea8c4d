// CScreen's colour and texture fills, each a function of ShadeSpans(), so
// that their pixels are FillTriangle()'s by construction.
#include "CInterpolant.h"
#include "CPerspective.h"
#include "CScreen.h"
#include "CTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Rounding = CInterpolant::Rounding;

// The bound on a texture coordinate: times a width of up to 2^31 it stays
// within CInterpolant::largest.
constexpr int32_t coordinateBound = int32_t{1} << 24;

int64_t Bounded(int32_t c)
{
    return std::clamp(c, -coordinateBound, coordinateBound);
}

// floor(a / one): GCC and Clang shift signed values arithmetically.
int64_t WholeTexels(int64_t a)
{
    return a >> 16;
}
static_assert(CTexture::one == 1 << 16, "WholeTexels() divides by one");

// A blend walked in fixed point with 32 fraction bits, one addition a pixel:
// the same floor((n + bias) / s) as CInterpolant, where the numbers are a
// screen's: the values within +-2^29 and at most 2^22 apart, s below 2^29 and the blend's step
// within +-2^20. Both the start and the step come from products with
// 2^32 / s in double: the start lies above the exact blend times 2^32 by
// less than 9, the step above the exact step by less than 3, so k pixels on
// the position lies above the exact blend by less than (3k + 9) / 2^32. The
// blend's fraction is a multiple of 1 / s at most 1 - 1 / s, so the floor
// holds while (3k + 9) × s <= 2^32: for every pixel of a run of count when
// (3 × count + 6) × s <= 2^32.
class FixedBlend {
public:
    static constexpr int fraction = 32;

    // Sets the blend of a0, a1, a2 up for a triangle whose weights sum to s
    // and step by dw; false when its numbers do not fit the walk: the values
    // more than 2^16 apart, or s or the step's numerator past 2^31.
    bool Set(uint64_t s, const int64_t dw[3], const int64_t a[3], uint64_t roundBias)
    {
        int first = 0;
        if (a[1] < a[first])
            first = 1;
        if (a[2] < a[first])
            first = 2;
        second = (first + 1) % 3;
        third = (first + 2) % 3;
        lowest = a[first];
        above1 = static_cast<uint64_t>(a[second] - lowest);
        above2 = static_cast<uint64_t>(a[third] - lowest);
        times[first] = 0;
        times[second] = above1;
        times[third] = above2;
        sum = s;
        bias = roundBias;
        constexpr uint64_t apart = uint64_t{1} << 22;
        // The lowest value within +-2^29 keeps the position, that times 2^32,
        // within int64_t.
        constexpr int64_t near = int64_t{1} << 29;
        if (s == 0 || s >= uint64_t{1} << 29 || above1 > apart || above2 > apart || lowest <= -near || lowest >= near)
            return false;
        // A step of a weight is at most 2^32 in magnitude, so d is below 2^55;
        // a step of the blend within +-2^20 keeps d within 2^49, exact in double.
        const int64_t d = dw[second] * static_cast<int64_t>(above1) + dw[third] * static_cast<int64_t>(above2);
        const auto reach = static_cast<int64_t>(s) << 20;
        if (d >= reach || d <= -reach)
            return false;
        // The exact step times 2^32 is within 2^52, and the two roundings of
        // its product in double within 1 of it, so the floor plus 2 lies at
        // or above it by less than 3.
        scale = 4294967296.0 / static_cast<double>(s);
        step = static_cast<int64_t>(std::floor(static_cast<double>(d) * scale)) + 2;
        return true;
    }
    // Whether a run of count pixels stays exact.
    bool Holds(int32_t count) const { return (3 * static_cast<uint64_t>(count) + 6) * sum <= uint64_t{1} << fraction; }
    // Moves to the pixel whose weights are w. The numerator n is exact, below
    // 2^53 (each weight below 2^29, each distance at most 2^22); its product
    // with 2^32 / s is below 2^55, and the two roundings of double are each
    // within 2^-53 of it, under 4 together, so the truncated product is
    // within 5 below it, and 5 more puts it above by less than 9.
    void Start(const uint64_t w[3])
    {
        // By way of int64_t, whose conversion is one instruction.
        const auto n = static_cast<int64_t>(w[0] * times[0] + w[1] * times[1] + w[2] * times[2] + bias);
        const auto above = static_cast<int64_t>(static_cast<double>(n) * scale) + 5;
        position = static_cast<int64_t>(static_cast<uint64_t>(lowest) << fraction) + above;
    }
    // floor of the position: GCC and Clang shift signed values arithmetically.
    int64_t Value() const { return position >> fraction; }
    // The value k pixels on, without moving there.
    int64_t ValueAfter(int32_t k) const { return (position + k * step) >> fraction; }
    void Step() { position += step; }

private:
    int64_t lowest = 0;
    uint64_t above1 = 0;
    uint64_t above2 = 0;
    int second = 1;
    int third = 2;
    // What each weight is multiplied by in the start's numerator.
    uint64_t times[3] = {};
    uint64_t sum = 0;
    uint64_t bias = 0;
    double scale = 0;
    int64_t position = 0;
    int64_t step = 0;
};

} // namespace

void CScreen::FillTriangleGouraud(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0,
                                  CColor c1, CColor c2)
{
    CColor* const array = pixels;
    const int64_t channels[4][3] = {{c0.r, c1.r, c2.r}, {c0.g, c1.g, c2.g}, {c0.b, c1.b, c2.b}, {c0.a, c1.a, c2.a}};
    // Set up on the first run: the steps are the triangle's. The fixed-point
    // walk where it is exact, else the exact interpolants, restarted each run.
    bool started = false;
    bool fixed = false;
    FixedBlend quick[4];
    CInterpolant exact[4];
    ShadeSpans(x0, y0, x1, y1, x2, y2,
               [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0,
                   int64_t dw1, int64_t dw2) {
                   const uint64_t w[3] = {w0, w1, w2};
                   if (!started) {
                       const int64_t dw[3] = {dw0, dw1, dw2};
                       const uint64_t sum = w0 + w1 + w2;
                       fixed = true;
                       for (int c = 0; c < 4; ++c)
                           fixed = quick[c].Set(sum, dw, channels[c], sum / 2) && fixed;
                       started = true;
                   }
                   CColor* p = array + Index(xBegin, y);
                   if (fixed && quick[0].Holds(xEnd - xBegin)) {
                       FixedBlend r = quick[0];
                       FixedBlend g = quick[1];
                       FixedBlend b = quick[2];
                       FixedBlend a = quick[3];
                       r.Start(w);
                       g.Start(w);
                       b.Start(w);
                       a.Start(w);
                       for (int32_t x = xBegin; x < xEnd; ++x) {
                           *p++ = CColor(static_cast<uint8_t>(r.Value()), static_cast<uint8_t>(g.Value()),
                                         static_cast<uint8_t>(b.Value()), static_cast<uint8_t>(a.Value()));
                           r.Step();
                           g.Step();
                           b.Step();
                           a.Step();
                       }
                       return;
                   }
                   if (!exact[0].Made()) {
                       for (int c = 0; c < 4; ++c) {
                           exact[c] = CInterpolant(w0, w1, w2, dw0, dw1, dw2, channels[c][0], channels[c][1],
                                                   channels[c][2], Rounding::nearest);
                       }
                   }
                   for (CInterpolant& e : exact)
                       e.Restart(w0, w1, w2);
                   // Copies in registers for the run.
                   CInterpolant r = exact[0];
                   CInterpolant g = exact[1];
                   CInterpolant b = exact[2];
                   CInterpolant a = exact[3];
                   for (int32_t x = xBegin; x < xEnd; ++x) {
                       *p++ = CColor(static_cast<uint8_t>(r.Value()), static_cast<uint8_t>(g.Value()),
                                     static_cast<uint8_t>(b.Value()), static_cast<uint8_t>(a.Value()));
                       r.Step();
                       g.Step();
                       b.Step();
                       a.Step();
                   }
               });
}

void CScreen::FillTriangleTextured(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t u0,
                                   int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, const CTexture& source)
{
    if (source.Empty())
        return;
    // Blended in units of 1 / one texel, so that the texel is the blend's
    // floor shifted, with no rounding between.
    const int64_t columns = source.Width();
    const int64_t rows = source.Height();
    const int64_t s0 = Bounded(u0) * columns;
    const int64_t s1 = Bounded(u1) * columns;
    const int64_t s2 = Bounded(u2) * columns;
    const int64_t t0 = Bounded(v0) * rows;
    const int64_t t1 = Bounded(v1) * rows;
    const int64_t t2 = Bounded(v2) * rows;
    CColor* const array = pixels;
    const int64_t across[3] = {s0, s1, s2};
    const int64_t down[3] = {t0, t1, t2};
    bool started = false;
    bool fixed = false;
    FixedBlend quick[2];
    CInterpolant exact[2];
    ShadeSpans(x0, y0, x1, y1, x2, y2,
               [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0,
                   int64_t dw1, int64_t dw2) {
                   const uint64_t w[3] = {w0, w1, w2};
                   if (!started) {
                       const int64_t dw[3] = {dw0, dw1, dw2};
                       const uint64_t sum = w0 + w1 + w2;
                       fixed = quick[0].Set(sum, dw, across, 0);
                       fixed = quick[1].Set(sum, dw, down, 0) && fixed;
                       started = true;
                   }
                   CColor* p = array + Index(xBegin, y);
                   if (fixed && quick[0].Holds(xEnd - xBegin)) {
                       FixedBlend s = quick[0];
                       FixedBlend t = quick[1];
                       s.Start(w);
                       t.Start(w);
                       // Columns and rows change monotonically along a run, so when
                       // its ends lie on the texture every texel between does, and
                       // neither wraps nor clamps.
                       const int32_t last = xEnd - xBegin - 1;
                       const int64_t stride = source.Width();
                       const auto on = [](int64_t a, int64_t b, int64_t size) {
                           return a >= 0 && a < size && b >= 0 && b < size;
                       };
                       if (on(WholeTexels(s.Value()), WholeTexels(s.ValueAfter(last)), stride) &&
                           on(WholeTexels(t.Value()), WholeTexels(t.ValueAfter(last)), source.Height())) {
                           const CColor* const texels = source.Texels();
                           for (int32_t x = xBegin; x < xEnd; ++x) {
                               *p++ = texels[WholeTexels(t.Value()) * stride + WholeTexels(s.Value())];
                               s.Step();
                               t.Step();
                           }
                           return;
                       }
                       for (int32_t x = xBegin; x < xEnd; ++x) {
                           *p++ = source.Texel(WholeTexels(s.Value()), WholeTexels(t.Value()));
                           s.Step();
                           t.Step();
                       }
                       return;
                   }
                   if (!exact[0].Made()) {
                       exact[0] = CInterpolant(w0, w1, w2, dw0, dw1, dw2, s0, s1, s2, Rounding::down);
                       exact[1] = CInterpolant(w0, w1, w2, dw0, dw1, dw2, t0, t1, t2, Rounding::down);
                   }
                   exact[0].Restart(w0, w1, w2);
                   exact[1].Restart(w0, w1, w2);
                   CInterpolant s = exact[0];
                   CInterpolant t = exact[1];
                   for (int32_t x = xBegin; x < xEnd; ++x) {
                       *p++ = source.Texel(WholeTexels(s.Value()), WholeTexels(t.Value()));
                       s.Step();
                       t.Step();
                   }
               });
}

void CScreen::FillTrianglePerspective(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                      int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, double w0,
                                      double w1, double w2, const CTexture& source)
{
    const CPerspective perspective(w0, w1, w2);
    if (source.Empty() || !perspective.Valid())
        return;
    // In texels: u × width / one, exact in double, as one is a power of 2
    // and the product stays within 2^55.
    const double w = source.Width();
    const double h = source.Height();
    const double scale = 1.0 / CTexture::one;
    const double s0 = static_cast<double>(Bounded(u0)) * w * scale;
    const double s1 = static_cast<double>(Bounded(u1)) * w * scale;
    const double s2 = static_cast<double>(Bounded(u2)) * w * scale;
    const double t0 = static_cast<double>(Bounded(v0)) * h * scale;
    const double t1 = static_cast<double>(Bounded(v1)) * h * scale;
    const double t2 = static_cast<double>(Bounded(v2)) * h * scale;
    CColor* const array = pixels;
    ShadeSpans(x0, y0, x1, y1, x2, y2,
               [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t e0, uint64_t e1, uint64_t e2, int64_t de0,
                   int64_t de1, int64_t de2) {
                   CColor* p = array + Index(xBegin, y);
                   for (int32_t x = xBegin; x < xEnd; ++x) {
                       const CPerspective::Shares b = perspective.At(e0, e1, e2);
                       *p++ = source.Texel(static_cast<int64_t>(std::floor(b.Of(s0, s1, s2))),
                                           static_cast<int64_t>(std::floor(b.Of(t0, t1, t2))));
                       e0 += static_cast<uint64_t>(de0);
                       e1 += static_cast<uint64_t>(de1);
                       e2 += static_cast<uint64_t>(de2);
                   }
               });
}
