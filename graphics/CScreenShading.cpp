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

} // namespace

void CScreen::FillTriangleGouraud(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0,
                                  CColor c1, CColor c2)
{
    CColor* const array = pixels;
    // Set up on the first run, restarted on each after it: the steps are the triangle's.
    bool started = false;
    CInterpolant red;
    CInterpolant green;
    CInterpolant blue;
    CInterpolant alpha;
    ShadeSpans(x0, y0, x1, y1, x2, y2,
               [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0,
                   int64_t dw1, int64_t dw2) {
                   if (started) {
                       red.Restart(w0, w1, w2);
                       green.Restart(w0, w1, w2);
                       blue.Restart(w0, w1, w2);
                       alpha.Restart(w0, w1, w2);
                   } else {
                       red = CInterpolant(w0, w1, w2, dw0, dw1, dw2, c0.r, c1.r, c2.r, Rounding::nearest);
                       green = CInterpolant(w0, w1, w2, dw0, dw1, dw2, c0.g, c1.g, c2.g, Rounding::nearest);
                       blue = CInterpolant(w0, w1, w2, dw0, dw1, dw2, c0.b, c1.b, c2.b, Rounding::nearest);
                       alpha = CInterpolant(w0, w1, w2, dw0, dw1, dw2, c0.a, c1.a, c2.a, Rounding::nearest);
                       started = true;
                   }
                   // Copies in registers for the run.
                   CInterpolant r = red;
                   CInterpolant g = green;
                   CInterpolant b = blue;
                   CInterpolant a = alpha;
                   CColor* p = array + Index(xBegin, y);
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
    const int64_t w = source.Width();
    const int64_t h = source.Height();
    const int64_t s0 = Bounded(u0) * w;
    const int64_t s1 = Bounded(u1) * w;
    const int64_t s2 = Bounded(u2) * w;
    const int64_t t0 = Bounded(v0) * h;
    const int64_t t1 = Bounded(v1) * h;
    const int64_t t2 = Bounded(v2) * h;
    CColor* const array = pixels;
    bool started = false;
    CInterpolant across;
    CInterpolant down;
    ShadeSpans(x0, y0, x1, y1, x2, y2,
               [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0,
                   int64_t dw1, int64_t dw2) {
                   if (started) {
                       across.Restart(w0, w1, w2);
                       down.Restart(w0, w1, w2);
                   } else {
                       across = CInterpolant(w0, w1, w2, dw0, dw1, dw2, s0, s1, s2, Rounding::down);
                       down = CInterpolant(w0, w1, w2, dw0, dw1, dw2, t0, t1, t2, Rounding::down);
                       started = true;
                   }
                   CInterpolant s = across;
                   CInterpolant t = down;
                   CColor* p = array + Index(xBegin, y);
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
