#include "CDepthOracle.h"

#include "CTriangleOracle.h"

#include <algorithm>
#include <cstddef>

namespace {

// An integer modulo 2^128 in four 32-bit digits, least significant first:
// signed values in two's complement. Every value below stays under 2^127 in
// magnitude (a weight's product with a depth under 2^98), so sums and
// products modulo 2^128 are exact. Digits of 32 bits keep each partial
// product within 64.
struct Digits {
    uint32_t d[4];
};

Digits From(int64_t v)
{
    const auto u = static_cast<uint64_t>(v);
    const uint32_t sign = v < 0 ? 0xFFFFFFFFU : 0U;
    return {{static_cast<uint32_t>(u), static_cast<uint32_t>(u >> 32), sign, sign}};
}

Digits Plus(const Digits& a, const Digits& b)
{
    Digits sum{};
    uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        carry += uint64_t{a.d[i]} + b.d[i];
        sum.d[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return sum;
}

Digits Minus(const Digits& a, const Digits& b)
{
    Digits negated{};
    for (int i = 0; i < 4; ++i)
        negated.d[i] = ~b.d[i];
    return Plus(a, Plus(negated, From(1)));
}

Digits Times(const Digits& a, const Digits& b)
{
    Digits product{};
    for (int i = 0; i < 4; ++i) {
        uint64_t carry = 0;
        for (int j = 0; i + j < 4; ++j) {
            carry += uint64_t{a.d[i]} * b.d[j] + product.d[i + j];
            product.d[i + j] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
    }
    return product;
}

bool Negative(const Digits& v)
{
    return (v.d[3] >> 31) != 0;
}

bool Zero(const Digits& v)
{
    return (v.d[0] | v.d[1] | v.d[2] | v.d[3]) == 0;
}

bool AtLeast(const Digits& a, const Digits& b)
{
    for (int i = 3; i >= 0; --i) {
        if (a.d[i] != b.d[i])
            return a.d[i] > b.d[i];
    }
    return true;
}

// floor(n / s) for 0 <= n and 0 < s, the quotient below 2^32: one bit at a
// time, as on paper.
uint32_t Quotient(const Digits& n, const Digits& s)
{
    Digits remainder{};
    uint32_t quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        for (int i = 3; i > 0; --i)
            remainder.d[i] = remainder.d[i] << 1 | remainder.d[i - 1] >> 31;
        remainder.d[0] = remainder.d[0] << 1 | ((n.d[bit / 32] >> (bit % 32)) & 1U);
        if (AtLeast(remainder, s)) {
            remainder = Minus(remainder, s);
            if (bit < 32)
                quotient |= uint32_t{1} << bit;
        }
    }
    return quotient;
}

using Vertex = CDepthOracle::Vertex;

// Twice the signed area of a, b and the point (hx / 2, hy / 2), in quarters:
// the cross product of 2 (b - a) and (h - 2 a).
Digits Cross(const Vertex& a, const Vertex& b, int64_t hx, int64_t hy)
{
    const Digits ex = From(2 * (int64_t{b.x} - a.x));
    const Digits ey = From(2 * (int64_t{b.y} - a.y));
    return Minus(Times(ex, From(hy - 2 * int64_t{a.y})), Times(ey, From(hx - 2 * int64_t{a.x})));
}

} // namespace

uint32_t CDepthOracle::DepthAt(const Vertex& a, const Vertex& b, const Vertex& c, int64_t hx, int64_t hy, bool nearest)
{
    const Vertex v[3] = {a, b, c};
    Digits weights[3];
    Digits sum{};
    Digits numerator{};
    for (int i = 0; i < 3; ++i) {
        weights[i] = Cross(v[(i + 1) % 3], v[(i + 2) % 3], hx, hy);
        sum = Plus(sum, weights[i]);
    }
    // Either winding: the weights' signs follow the sum's.
    const bool turned = Negative(sum);
    for (int i = 0; i < 3; ++i) {
        const Digits w = turned ? Minus(Digits{}, weights[i]) : weights[i];
        numerator = Plus(numerator, Times(w, From(int64_t{v[i].z})));
    }
    if (turned)
        sum = Minus(Digits{}, sum);
    if (Zero(sum) || Negative(numerator))
        return 0;
    if (nearest) {
        // floor((2 n + s) / (2 s)): a half rounds up.
        const Digits two = From(2);
        return Quotient(Plus(Times(two, numerator), sum), Times(two, sum));
    }
    return Quotient(numerator, sum);
}

void CDepthOracle::Fill(CColor* pixels, uint32_t* depths, int32_t width, int32_t height, const Vertex& a,
                        const Vertex& b, const Vertex& c, CColor colour)
{
    if (pixels == nullptr || depths == nullptr || width <= 0 || height <= 0)
        return;
    const int32_t left = std::max({int32_t{0}, std::min({a.x, b.x, c.x})});
    const int32_t right = std::min({width - 1, std::max({a.x, b.x, c.x})});
    const int32_t top = std::max({int32_t{0}, std::min({a.y, b.y, c.y})});
    const int32_t bottom = std::min({height - 1, std::max({a.y, b.y, c.y})});
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            if (!CTriangleOracle::Covers(a.x, a.y, b.x, b.y, c.x, c.y, x, y))
                continue;
            const size_t at = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
            const uint32_t depth = Depth(a, b, c, x, y);
            if (depth < depths[at]) {
                depths[at] = depth;
                pixels[at] = colour;
            }
        }
    }
}
