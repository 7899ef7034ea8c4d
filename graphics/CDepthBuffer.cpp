#include "CDepthBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// A signed 128-bit integer in two's complement, as two words, written out
// since 32-bit targets' compilers have no 128-bit type. The numerators of
// the depths (a weight below 2^64 times a depth below 2^32, three of them)
// need 98 bits.
struct Wide {
    uint64_t hi;
    uint64_t lo;
};

Wide Add(Wide a, Wide b)
{
    const uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1U : 0U), lo};
}

Wide Negate(Wide v)
{
    const uint64_t lo = ~v.lo + 1;
    return {~v.hi + (lo == 0 ? 1U : 0U), lo};
}

bool Negative(Wide v)
{
    return (v.hi >> 63) != 0;
}

// a × b for unsigned a and b, exact.
Wide Product(uint64_t a, uint64_t b)
{
    constexpr uint64_t low32 = 0xFFFFFFFFU;
    const uint64_t p00 = (a & low32) * (b & low32);
    const uint64_t p01 = (a & low32) * (b >> 32);
    const uint64_t p10 = (a >> 32) * (b & low32);
    const uint64_t p11 = (a >> 32) * (b >> 32);
    const uint64_t middle = (p00 >> 32) + (p01 & low32) + (p10 & low32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & low32)};
}

// a × b for a signed a, as long as the magnitude stays below 2^127.
Wide SignedProduct(int64_t a, uint64_t b)
{
    const Wide magnitude = Product(a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a), b);
    return a < 0 ? Negate(magnitude) : magnitude;
}

double Approximate(Wide v)
{
    return static_cast<double>(static_cast<int64_t>(v.hi)) * 18446744073709551616.0 + static_cast<double>(v.lo);
}

// floor(n / s) and what remains, 0 <= remainder < s, for a quotient within
// 2^40 of 0. Double's estimate of the quotient is off by far less than one,
// and the remainder worked out exactly from it puts it right, so the result
// is exact whatever double rounded.
struct Quotient {
    int64_t quotient;
    uint64_t remainder;
};

Quotient Divide(Wide n, uint64_t s)
{
    auto q = static_cast<int64_t>(std::floor(Approximate(n) / static_cast<double>(s)));
    Wide r = Add(n, Negate(SignedProduct(q, s)));
    const Wide divisor = {0, s};
    while (Negative(r)) {
        --q;
        r = Add(r, divisor);
    }
    while (r.hi != 0 || r.lo >= s) {
        ++q;
        r = Add(r, Negate(divisor));
    }
    return {q, r.lo};
}

// Beyond this many depth units a pixel, no two neighbouring pixels both lie
// inside the triangle: their depths, each between two uint32_t depths,
// differ by less than 2^32. Such a triangle's runs are single pixels, which
// need no step.
constexpr double steepest = 1099511627776.0; // 2^40

} // namespace

CDepthBuffer::CDepthBuffer(int32_t w, int32_t h)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
      values(static_cast<size_t>(width) * static_cast<size_t>(height), farthest)
{
}

void CDepthBuffer::Clear(uint32_t value)
{
    std::fill(values.begin(), values.end(), value);
}

void CDepthBuffer::FillTriangle(CScreen& screen, int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1,
                                uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    // The depth one pixel right, as a whole part and a remainder over the
    // weights' sum; worked out on the first run, from its steps.
    bool stepped = false;
    uint64_t whole = 0;
    uint64_t part = 0;
    // The remainder at which adding part carries one: sum - part, never 0.
    uint64_t carryAt = 0;
    screen.ShadeSpans(
        x0, y0, x1, y1, x2, y2,
        [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0, int64_t dw1,
            int64_t dw2) {
            const int32_t end = std::min(xEnd, width);
            if (y >= height || xBegin >= end)
                return;
            // Exactly twice the area, though the words wrap on the way.
            const uint64_t sum = w0 + w1 + w2;
            if (!stepped) {
                stepped = true;
                const Wide step = Add(Add(SignedProduct(dw0, z0), SignedProduct(dw1, z1)), SignedProduct(dw2, z2));
                if (std::fabs(Approximate(step) / static_cast<double>(sum)) < steepest) {
                    const Quotient q = Divide(step, sum);
                    whole = static_cast<uint64_t>(q.quotient);
                    part = q.remainder;
                }
                carryAt = sum - part;
            }
            const Quotient start = Divide(Add(Add(Product(w0, z0), Product(w1, z1)), Product(w2, z2)), sum);
            // Modulo 2^64, which holds every depth inside the triangle exactly.
            auto depth = static_cast<uint64_t>(start.quotient);
            uint64_t remainder = start.remainder;
            uint32_t* held =
                values.data() + static_cast<size_t>(xBegin) + static_cast<size_t>(y) * static_cast<size_t>(width);
            CColor* pixel = screen.Pixels() + screen.Index(xBegin, y);
            const int32_t count = end - xBegin;
            for (int32_t k = 0; k < count; ++k) {
                const auto d = static_cast<uint32_t>(depth);
                if (d < held[k]) {
                    held[k] = d;
                    pixel[k] = colour;
                }
                const bool carry = remainder >= carryAt;
                remainder = carry ? remainder - carryAt : remainder + part;
                depth += whole + (carry ? 1U : 0U);
            }
        });
}
