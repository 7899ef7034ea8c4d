// The set-up of CInterpolant: its products of a weight and a value need up to
// 122 bits, and a 32-bit machine has no 128-bit integer type to hold them, so
// the rare run that overflows 64 bits takes two 64-bit words.
#include "CInterpolant.h"

#include <cstdint>
#include <type_traits>

namespace {

// A signed 128-bit integer in two's complement, high word and low word.
struct Wide {
    uint64_t high = 0;
    uint64_t low = 0;

    bool Negative() const { return (high >> 63) != 0; }
    Wide Negated() const
    {
        Wide r{~high, ~low};
        r.low += 1;
        if (r.low == 0)
            r.high += 1;
        return r;
    }
    Wide& operator+=(const Wide& other)
    {
        const uint64_t before = low;
        low += other.low;
        high += other.high + (low < before ? 1 : 0);
        return *this;
    }
};

Wide FromSigned(int64_t v)
{
    return {v < 0 ? ~uint64_t{0} : 0, static_cast<uint64_t>(v)};
}

// w × a, exactly: the magnitudes' product from 32-bit halves, then the sign.
Wide Product(uint64_t w, int64_t a)
{
    const uint64_t m = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t wl = w & 0xFFFFFFFFU;
    const uint64_t wh = w >> 32;
    const uint64_t ml = m & 0xFFFFFFFFU;
    const uint64_t mh = m >> 32;
    const uint64_t ll = wl * ml;
    const uint64_t lh = wl * mh;
    const uint64_t hl = wh * ml;
    const uint64_t hh = wh * mh;
    const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFU) + (hl & 0xFFFFFFFFU);
    Wide r{hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFU)};
    return a < 0 ? r.Negated() : r;
}

// floor(n / s) and n - s × floor(n / s), for s > 0 and a quotient that fits
// int64_t; a larger one (only for a step no run takes twice) gives 0.
void FloorDivide(Wide n, uint64_t s, int64_t& quotient, uint64_t& remainder)
{
    const bool negative = n.Negative();
    const Wide m = negative ? n.Negated() : n;
    if (m.high >= s) {
        quotient = 0;
        remainder = 0;
        return;
    }
    // Long division of the low word's bits, the remainder kept below s; a
    // bit shifted out of it means the true remainder is past 2^64, so above s.
    uint64_t r = m.high;
    uint64_t q = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (r >> 63) != 0;
        r = (r << 1) | ((m.low >> bit) & 1U);
        q <<= 1;
        if (carry || r >= s) {
            r -= s;
            q |= 1U;
        }
    }
    if (!negative) {
        quotient = static_cast<int64_t>(q);
        remainder = r;
    } else if (r == 0) {
        quotient = -static_cast<int64_t>(q);
        remainder = 0;
    } else {
        quotient = -static_cast<int64_t>(q) - 1;
        remainder = s - r;
    }
}

// floor(n / s) for n in int64_t, as FloorDivide() for the common case.
void FloorDivide(int64_t n, uint64_t s, int64_t& quotient, uint64_t& remainder)
{
    const auto divisor = static_cast<int64_t>(s);
    quotient = n / divisor;
    int64_t r = n % divisor;
    if (r < 0) {
        --quotient;
        r += divisor;
    }
    remainder = static_cast<uint64_t>(r);
}

// w × d for a signed w: the magnitude's product, its sign turned.
Wide SignedProduct(int64_t w, int64_t d)
{
    const Wide p = Product(w < 0 ? 0 - static_cast<uint64_t>(w) : static_cast<uint64_t>(w), d);
    return w < 0 ? p.Negated() : p;
}

// Sets the quotient and remainder of (w1 × d1 + w2 × d2 + bias) / s, in 64
// bits when nothing overflows them (weights and s below 2^63 too), else in
// 128. W is uint64_t for a pixel's weights, int64_t for their steps.
template <class W>
void Blend(uint64_t s, W w1, W w2, int64_t d1, int64_t d2, int64_t bias, int64_t& quotient, uint64_t& remainder)
{
    constexpr auto top = static_cast<uint64_t>(INT64_MAX);
    int64_t p1 = 0;
    int64_t p2 = 0;
    int64_t n = 0;
    const bool small = s <= top && static_cast<uint64_t>(w1) <= top && static_cast<uint64_t>(w2) <= top;
    if (std::is_signed<W>::value || small) {
        const auto v1 = static_cast<int64_t>(w1);
        const auto v2 = static_cast<int64_t>(w2);
        if (s <= top && !__builtin_mul_overflow(v1, d1, &p1) && !__builtin_mul_overflow(v2, d2, &p2) &&
            !__builtin_add_overflow(p1, p2, &n) && !__builtin_add_overflow(n, bias, &n)) {
            FloorDivide(n, s, quotient, remainder);
            return;
        }
    }
    Wide wide;
    if (std::is_signed<W>::value) {
        wide = SignedProduct(static_cast<int64_t>(w1), d1);
        wide += SignedProduct(static_cast<int64_t>(w2), d2);
    } else {
        wide = Product(static_cast<uint64_t>(w1), d1);
        wide += Product(static_cast<uint64_t>(w2), d2);
    }
    wide += FromSigned(bias);
    FloorDivide(wide, s, quotient, remainder);
}

} // namespace

CInterpolant::CInterpolant(uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0, int64_t dw1, int64_t dw2, int64_t a0,
                           int64_t a1, int64_t a2, Rounding rounding)
    : lowest(a0), value(a0), sum(w0 + w1 + w2)
{
    if (sum == 0)
        return;
    // Relative to the least corner value: w0 a0 + w1 a1 + w2 a2 is
    // s × lowest + the other two weights times how far their values lie
    // above it, none of it negative. As the weights' sum is the same at
    // every pixel, their steps add up to 0, and the step is the other two
    // steps times the same distances.
    const int64_t a[3] = {a0, a1, a2};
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
    bias = rounding == Rounding::nearest ? sum / 2 : 0;
    Restart(w0, w1, w2);
    const int64_t dw[3] = {dw0, dw1, dw2};
    Blend(sum, dw[second], dw[third], static_cast<int64_t>(above1), static_cast<int64_t>(above2), 0, step,
          stepRemainder);
}

void CInterpolant::Restart(uint64_t w0, uint64_t w1, uint64_t w2)
{
    if (sum == 0)
        return;
    const uint64_t w[3] = {w0, w1, w2};
    const uint64_t p = w[second];
    const uint64_t q = w[third];
    // A screen's triangle: every product below 2^63 and the sum below 2^32,
    // so that the division is one of 64 bits, or of 32 where that fits.
    constexpr uint64_t small = uint64_t{1} << 31;
    if (sum < 2 * small && above1 < small && above2 < small) {
        const uint64_t n = p * above1 + q * above2;
        if (n <= UINT64_MAX - bias) {
            const uint64_t biased = n + bias;
            uint64_t quotient = 0;
            if (biased <= UINT32_MAX) {
                const auto d = static_cast<uint32_t>(sum);
                const auto m = static_cast<uint32_t>(biased);
                quotient = m / d;
                remainder = m % d;
            } else {
                quotient = biased / sum;
                remainder = biased % sum;
            }
            value = lowest + static_cast<int64_t>(quotient);
            return;
        }
    }
    int64_t offset = 0;
    Blend(sum, p, q, static_cast<int64_t>(above1), static_cast<int64_t>(above2), static_cast<int64_t>(bias), offset,
          remainder);
    value = lowest + offset;
}
