// CScreen's colour and texture fills, each a function of ShadeSpans(), so
// that their pixels are FillTriangle()'s by construction.
#include "CInterpolant.h"
#include "CPerspective.h"
#include "CScreen.h"
#include "CTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
// The colour fill's lanes, where the build has SSE2.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A blend walked in fixed point with F = Fraction bits (24 or 32) over a
// batch of rows, one addition a pixel and a few a row: the same
// floor((n + bias) / s) as CInterpolant, where the numbers are a screen's: the
// values within +-2^29 and at most 2^22 apart, s below 2^29 and the blend's
// steps across and down within +-2^20. Each step comes from a product with
// 2^F / s in double and lies at or above the exact step times 2^F by less
// than 3; the batch's first pixel's position lies above its exact blend times
// 2^F by less than 9, lifted by 3 for each column the batch reaches left of
// it. So at a pixel dx columns right (dx >= -lead) and dy rows down, the
// error is at least 3 × lead - 3 × |dx| >= 0 and below
// 9 + 3 × (lead + dx + dy). The blend's fraction is a multiple of 1 / s at
// most 1 - 1 / s, so the floor holds wherever that error times s is at most
// 2^F: over a batch spanning across + 1 columns and down + 1 rows when
// (3 × (across + down) + 9) × s <= 2^F.
template <int Fraction>
class FixedPlane {
public:
    static constexpr int fraction = Fraction;
    static_assert(fraction >= 24 && fraction <= 32, "the bounds below are for 24 to 32 bits");

    // 2^F / s in double, which the blends of one triangle share.
    static double Scale(uint64_t s) { return static_cast<double>(uint64_t{1} << fraction) / static_cast<double>(s); }

    // Sets the blend of a0, a1, a2 up for a triangle whose weights sum to s,
    // scale Scale(s), and step by dx across and dy down; false when its numbers
    // do not fit the walk: the values too far apart, or s or a step past its bound.
    [[gnu::always_inline]] bool Set(uint64_t s, double sScale, const int64_t dx[3], const int64_t dy[3],
                                    const int64_t a[3], uint64_t roundBias)
    {
        int first = 0;
        if (a[1] < a[first])
            first = 1;
        if (a[2] < a[first])
            first = 2;
        const int second = (first + 1) % 3;
        const int third = (first + 2) % 3;
        lowest = a[first];
        const auto above1 = static_cast<uint64_t>(a[second] - lowest);
        const auto above2 = static_cast<uint64_t>(a[third] - lowest);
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
        scale = sScale;
        return Step(dx[second], dx[third], above1, above2, across) && Step(dy[second], dy[third], above1, above2, down);
    }
    // The position at the start, and its steps a column right and a row down.
    uint64_t Position() const { return position; }
    uint64_t Down() const { return down; }
    // Whether every pixel of a batch reaching across columns and down rows
    // past its leftmost and top ones stays exact, for weights summing to s
    // below 2^29.
    static bool Holds(uint64_t s, int64_t acrossColumns, int64_t downRows)
    {
        return (3 * static_cast<uint64_t>(acrossColumns + downRows) + 9) * s <= uint64_t{1} << fraction;
    }
    // Moves to the pixel whose weights are w, lead columns right of the
    // batch's leftmost. The numerator n is exact, below 2^53 (each weight
    // below 2^29, each distance at most 2^22); its product with 2^32 / s is
    // below 2^55, and the two roundings of double are each within 2^-53 of
    // it, under 4 together, so the truncated product is within 5 below it,
    // and 5 more puts it above by less than 9.
    void Start(const uint64_t w[3], int64_t lead)
    {
        // By way of int64_t, whose conversion is one instruction.
        const auto n = static_cast<int64_t>(w[0] * times[0] + w[1] * times[1] + w[2] * times[2] + bias);
        const auto above = static_cast<int64_t>(static_cast<double>(n) * scale) + 5 + 3 * lead;
        position = (static_cast<uint64_t>(lowest) << fraction) + static_cast<uint64_t>(above);
    }
    // The position dx columns right of and dy rows below the start: in
    // uint64_t, which wraps to the exact one, as that fits int64_t.
    uint64_t At(int32_t dx, int32_t dy) const
    {
        return position + static_cast<uint64_t>(int64_t{dx}) * across + static_cast<uint64_t>(int64_t{dy}) * down;
    }
    uint64_t Across() const { return across; }

private:
    // A step of a weight is at most 2^32 in magnitude, so d is below 2^55; a
    // step of the blend within +-2^20 keeps d within 2^49, exact in double. The
    // exact step times 2^32 is within 2^52, and the two roundings of its
    // product in double within 1 of it, so the floor plus 2 lies at or above
    // it by less than 3.
    bool Step(int64_t dw1, int64_t dw2, uint64_t above1, uint64_t above2, uint64_t& step) const
    {
        const int64_t d = dw1 * static_cast<int64_t>(above1) + dw2 * static_cast<int64_t>(above2);
        const auto reach = static_cast<int64_t>(sum) << 20;
        if (d >= reach || d <= -reach)
            return false;
        // floor() by truncation, which unlike std::floor() is an instruction
        // without SSE4.1; the product is within 2^52, so its truncation exact.
        const double product = static_cast<double>(d) * scale;
        auto floor = static_cast<int64_t>(product);
        floor -= static_cast<double>(floor) > product ? 1 : 0;
        step = static_cast<uint64_t>(floor + 2);
        return true;
    }

    int64_t lowest = 0;
    // What each weight is multiplied by in the start's numerator.
    uint64_t times[3] = {};
    uint64_t sum = 0;
    uint64_t bias = 0;
    double scale = 0;
    uint64_t position = 0;
    uint64_t across = 0;
    uint64_t down = 0;
};

using WidePlane = FixedPlane<32>;
// Exact for less, but with its colour positions below 2^32, so that two of
// them share a word.
using NarrowPlane = FixedPlane<24>;

// The value a position holds: its floor, shifted arithmetically by GCC and Clang.
int64_t Whole(uint64_t position)
{
    return static_cast<int64_t>(position) >> WidePlane::fraction;
}

// The pixel of the word 0xAARRGGBB, by way of memory rather than
// CColor(argb), whose bytes GCC takes apart and puts together again.
CColor Pixel(uint32_t argb)
{
    constexpr bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    static_assert(sizeof(CColor) == 4, "a pixel is a word");
    const uint32_t word = littleEndian ? argb : __builtin_bswap32(argb);
    CColor pixel;
    std::memcpy(static_cast<void*>(&pixel), &word, sizeof word);
    return pixel;
}

// Two colour channels' positions walked in one word, high over low: an exact
// colour blend at 24 bits lies in [0, 2^32), so the word's sum is each
// lane's exactly wherever the blends hold, the lanes' own steps carrying and
// borrowing across the middle in uint64_t and cancelling there.
struct ChannelPair {
    uint64_t position;
    uint64_t across;
    uint64_t down;
    ChannelPair(const NarrowPlane& high, const NarrowPlane& low)
        : position((high.Position() << 32) + low.Position()), across((high.Across() << 32) + low.Across()),
          down((high.Down() << 32) + low.Down())
    {
    }
    uint64_t At(int32_t dx, int32_t dy) const
    {
        return position + static_cast<uint64_t>(int64_t{dx}) * across + static_cast<uint64_t>(int64_t{dy}) * down;
    }
};

// The pixel of red over blue and alpha over green: each channel the top
// byte of its 32-bit lane, moved to its place in 0xAARRGGBB.
[[maybe_unused]] CColor Packed(uint64_t redBlue, uint64_t alphaGreen)
{
    constexpr uint64_t tops = 0xFF000000FF000000U;
    // Blue at bit 0, green at 8, red at 32 and alpha at 40; then red and
    // alpha 16 down, what lands at bit 32 and up left out.
    const uint64_t z = ((redBlue & tops) >> 24) | ((alphaGreen & tops) >> 16);
    return Pixel(static_cast<uint32_t>(z | (z >> 16)));
}

// Stores the pixels from p to end, the first red over blue and alpha over
// green, each next one those words plus the steps.
void PackedRun(CColor* p, CColor* end, uint64_t redBlue, uint64_t alphaGreen, uint64_t redBlueStep,
               uint64_t alphaGreenStep)
{
// SSE2, which every x86-64 processor has, walks the four lanes in one
// register and packs their top bytes with two instructions, where the words
// below take nine; elsewhere the words.
#if defined(__SSE2__)
    const auto lanes = [](uint64_t high, uint64_t low) {
        return _mm_set_epi32(static_cast<int32_t>(high >> 32), static_cast<int32_t>(low >> 32),
                             static_cast<int32_t>(high), static_cast<int32_t>(low));
    };
    // Blue, green, red and alpha from the lowest lane up, as CColor lays them out on x86.
    __m128i position = lanes(alphaGreen, redBlue);
    const __m128i step = lanes(alphaGreenStep, redBlueStep);
    for (; p != end; ++p) {
        const __m128i bytes = _mm_srli_epi32(position, 24);
        const __m128i halves = _mm_packs_epi32(bytes, bytes);
        const auto word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
        std::memcpy(static_cast<void*>(p), &word, sizeof word);
        position = _mm_add_epi32(position, step);
    }
#else
    for (; p != end; ++p, redBlue += redBlueStep, alphaGreen += alphaGreenStep)
        *p = Packed(redBlue, alphaGreen);
#endif
}

// What a batch of runs spans: from its leftmost pixel, across more columns
// and down more rows, and how far left of its first pixel that leftmost lies.
struct Extent {
    int32_t lead;
    int32_t across;
    int32_t down;
};
template <class Row>
[[gnu::always_inline]] inline Extent Spanned(const Row* rows, int32_t count)
{
    int32_t left = rows[0].xBegin;
    int32_t right = rows[0].xEnd;
    for (int32_t i = 1; i < count; ++i) {
        left = std::min(left, rows[i].xBegin);
        right = std::max(right, rows[i].xEnd);
    }
    return {rows[0].xBegin - left, right - 1 - left, rows[count - 1].y - rows[0].y};
}

// The weights of a batch's pixel (x, y).
template <class Plane>
void WeightsAt(const Plane& plane, int32_t x, int32_t y, uint64_t w[3])
{
    for (int i = 0; i < 3; ++i)
        w[i] = plane.Weight(i, static_cast<uint64_t>(x), static_cast<uint64_t>(y));
}

} // namespace

void CScreen::FillTriangleGouraud(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0,
                                  CColor c1, CColor c2)
{
    CColor* const array = pixels;
    const int64_t channels[4][3] = {{c0.r, c1.r, c2.r}, {c0.g, c1.g, c2.g}, {c0.b, c1.b, c2.b}, {c0.a, c1.a, c2.a}};
    enum { unset, made, failed } narrowState = unset, wideState = unset;
    WidePlane quick[4];
    NarrowPlane narrow[4];
    CInterpolant exact[4];
    auto shade = [&](const auto& batch, int32_t count) {
        const auto& plane = batch.plane;
        const auto* const rows = batch.rows;
        uint64_t w[3];
        WeightsAt(plane, rows[0].xBegin, rows[0].y, w);
        const uint64_t sum = w[0] + w[1] + w[2];
        const Extent extent = Spanned(rows, count);
        // Each walk set up on the first batch that takes it: the steps are
        // the triangle's. The narrow one where it holds, as a mesh's small
        // triangles' do, else the wide one, else the exact interpolants,
        // restarted each run.
        if (narrowState == unset && NarrowPlane::Holds(sum, extent.across, extent.down)) {
            const double scale = NarrowPlane::Scale(sum);
            narrowState = made;
            for (int c = 0; c < 4; ++c) {
                if (!narrow[c].Set(sum, scale, plane.dx, plane.dy, channels[c], sum / 2))
                    narrowState = failed;
            }
        }
        const bool packed = narrowState == made && NarrowPlane::Holds(sum, extent.across, extent.down);
        if (!packed && wideState == unset) {
            const double scale = WidePlane::Scale(sum);
            wideState = made;
            for (int c = 0; c < 4; ++c) {
                if (!quick[c].Set(sum, scale, plane.dx, plane.dy, channels[c], sum / 2))
                    wideState = failed;
            }
        }
        if (packed) {
            for (NarrowPlane& q : narrow)
                q.Start(w, extent.lead);
            const ChannelPair redBlue(narrow[0], narrow[2]);
            const ChannelPair alphaGreen(narrow[3], narrow[1]);
            for (const auto* row = rows; row != rows + count; ++row) {
                const int32_t dx = row->xBegin - rows[0].xBegin;
                const int32_t dy = row->y - rows[0].y;
                uint64_t rb = redBlue.At(dx, dy);
                uint64_t ag = alphaGreen.At(dx, dy);
                CColor* p = array + Index(row->xBegin, row->y);
                CColor* const end = p + (row->xEnd - row->xBegin);
                PackedRun(p, end, rb, ag, redBlue.across, alphaGreen.across);
            }
            return;
        }
        if (wideState == made && WidePlane::Holds(sum, extent.across, extent.down)) {
            for (WidePlane& q : quick)
                q.Start(w, extent.lead);
            const uint64_t dr = quick[0].Across();
            const uint64_t dg = quick[1].Across();
            const uint64_t db = quick[2].Across();
            const uint64_t da = quick[3].Across();
            for (const auto* row = rows; row != rows + count; ++row) {
                const int32_t dx = row->xBegin - rows[0].xBegin;
                const int32_t dy = row->y - rows[0].y;
                uint64_t r = quick[0].At(dx, dy);
                uint64_t g = quick[1].At(dx, dy);
                uint64_t b = quick[2].At(dx, dy);
                uint64_t a = quick[3].At(dx, dy);
                CColor* p = array + Index(row->xBegin, row->y);
                CColor* const end = p + (row->xEnd - row->xBegin);
                // The low 8 bits of each whole value are the channel, as exact
                // values lie in 0 to 255.
                for (; p != end; ++p, r += dr, g += dg, b += db, a += da) {
                    *p = CColor(
                        static_cast<uint8_t>(r >> WidePlane::fraction), static_cast<uint8_t>(g >> WidePlane::fraction),
                        static_cast<uint8_t>(b >> WidePlane::fraction), static_cast<uint8_t>(a >> WidePlane::fraction));
                }
            }
            return;
        }
        for (const auto* row = rows; row != rows + count; ++row) {
            WeightsAt(plane, row->xBegin, row->y, w);
            if (!exact[0].Made()) {
                for (int c = 0; c < 4; ++c) {
                    exact[c] = CInterpolant(w[0], w[1], w[2], plane.dx[0], plane.dx[1], plane.dx[2], channels[c][0],
                                            channels[c][1], channels[c][2], Rounding::nearest);
                }
            }
            for (CInterpolant& e : exact)
                e.Restart(w[0], w[1], w[2]);
            // Copies in registers for the run.
            CInterpolant r = exact[0];
            CInterpolant g = exact[1];
            CInterpolant b = exact[2];
            CInterpolant a = exact[3];
            CColor* p = array + Index(row->xBegin, row->y);
            for (int32_t x = row->xBegin; x < row->xEnd; ++x) {
                *p++ = CColor(static_cast<uint8_t>(r.Value()), static_cast<uint8_t>(g.Value()),
                              static_cast<uint8_t>(b.Value()), static_cast<uint8_t>(a.Value()));
                r.Step();
                g.Step();
                b.Step();
                a.Step();
            }
        }
    };
    ShadeBatches(x0, y0, x1, y1, x2, y2, shade);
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
    const int64_t across[3] = {Bounded(u0) * columns, Bounded(u1) * columns, Bounded(u2) * columns};
    const int64_t down[3] = {Bounded(v0) * rows, Bounded(v1) * rows, Bounded(v2) * rows};
    // Each pixel's exact blend lies between the corners' least and greatest
    // values, so when all three corners lie on the texture every texel the
    // triangle picks does, and none wraps or clamps.
    const auto onTexture = [](const int64_t a[3], int64_t size) {
        const auto on = [size](int64_t c) { return c >= 0 && WholeTexels(c) < size; };
        return on(a[0]) && on(a[1]) && on(a[2]);
    };
    const bool inside = onTexture(across, columns) && onTexture(down, rows);
    CColor* const array = pixels;
    const CColor* const texels = source.Texels();
    bool started = false;
    bool fixed = false;
    WidePlane quick[2];
    CInterpolant exact[2];
    auto shade = [&](const auto& batch, int32_t count) {
        const auto& plane = batch.plane;
        const auto* const runs = batch.rows;
        uint64_t w[3];
        WeightsAt(plane, runs[0].xBegin, runs[0].y, w);
        if (!started) {
            const uint64_t sum = w[0] + w[1] + w[2];
            const double scale = WidePlane::Scale(sum);
            fixed = quick[0].Set(sum, scale, plane.dx, plane.dy, across, 0);
            fixed = quick[1].Set(sum, scale, plane.dx, plane.dy, down, 0) && fixed;
            started = true;
        }
        const Extent extent = Spanned(runs, count);
        if (fixed && WidePlane::Holds(w[0] + w[1] + w[2], extent.across, extent.down)) {
            quick[0].Start(w, extent.lead);
            quick[1].Start(w, extent.lead);
            const uint64_t ds = quick[0].Across();
            const uint64_t dt = quick[1].Across();
            // A texel's column is the position's whole texels: its floor by one more.
            constexpr int texel = WidePlane::fraction + 16;
            for (const auto* row = runs; row != runs + count; ++row) {
                const int32_t dx = row->xBegin - runs[0].xBegin;
                const int32_t dy = row->y - runs[0].y;
                uint64_t s = quick[0].At(dx, dy);
                uint64_t t = quick[1].At(dx, dy);
                CColor* p = array + Index(row->xBegin, row->y);
                CColor* const end = p + (row->xEnd - row->xBegin);
                // Columns and rows change monotonically along a run, so when
                // its ends lie on the texture every texel between does too.
                const int64_t last = row->xEnd - row->xBegin - 1;
                const auto on = [last](uint64_t first, uint64_t step, int64_t size) {
                    const int64_t a = static_cast<int64_t>(first) >> texel;
                    const int64_t b = static_cast<int64_t>(first + static_cast<uint64_t>(last) * step) >> texel;
                    return a >= 0 && a < size && b >= 0 && b < size;
                };
                if (inside || (on(s, ds, columns) && on(t, dt, rows))) {
                    for (; p != end; ++p, s += ds, t += dt)
                        *p = texels[static_cast<int64_t>(t >> texel) * columns + static_cast<int64_t>(s >> texel)];
                    continue;
                }
                for (; p != end; ++p, s += ds, t += dt)
                    *p = source.Texel(WholeTexels(Whole(s)), WholeTexels(Whole(t)));
            }
            return;
        }
        for (const auto* row = runs; row != runs + count; ++row) {
            WeightsAt(plane, row->xBegin, row->y, w);
            if (!exact[0].Made()) {
                exact[0] = CInterpolant(w[0], w[1], w[2], plane.dx[0], plane.dx[1], plane.dx[2], across[0], across[1],
                                        across[2], Rounding::down);
                exact[1] = CInterpolant(w[0], w[1], w[2], plane.dx[0], plane.dx[1], plane.dx[2], down[0], down[1],
                                        down[2], Rounding::down);
            }
            exact[0].Restart(w[0], w[1], w[2]);
            exact[1].Restart(w[0], w[1], w[2]);
            CInterpolant s = exact[0];
            CInterpolant t = exact[1];
            CColor* p = array + Index(row->xBegin, row->y);
            for (int32_t x = row->xBegin; x < row->xEnd; ++x) {
                *p++ = source.Texel(WholeTexels(s.Value()), WholeTexels(t.Value()));
                s.Step();
                t.Step();
            }
        }
    };
    ShadeBatches(x0, y0, x1, y1, x2, y2, shade);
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
