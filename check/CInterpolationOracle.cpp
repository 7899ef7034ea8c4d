/*
 * Works out, pixel by pixel, the colour a triangle fill must leave in an array. Each public fill
 * goes through FillWith(), which asks CTriangleOracle which pixels are covered and calls the
 * matching rule for those alone. The Gouraud and affine rules meet in Blend(), which sums weight
 * times value exactly in Big integers and finds the quotient by binary search. The perspective
 * rule works in long double instead, and its result is floored by Place(). Both texture rules end
 * in PlaceIndex(), which brings a texel index into the image. Nothing is kept between calls, so
 * they may come in any order.
 */
#include "CInterpolationOracle.h"

#include "CTriangleOracle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A signed integer of five 32-bit limbs, least significant first, as sign
// and magnitude: room for a weight (66 bits) times a value (57) thrice over.
struct Big {
    // A fresh Big is zero with negative false. Zero must never carry a minus sign, because
    // NotAbove() and Blend() read the sign flag alone; Add(), Negate() and Multiply() each restore
    // this rule.
    uint32_t limbs[5] = {};
    bool negative = false;
};

Big Make(int64_t v)
{
    Big b;
    // The negation is done in unsigned arithmetic, so that INT64_MIN gives the magnitude 2^63
    // where -v would overflow.
    const uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    b.limbs[0] = static_cast<uint32_t>(m);
    b.limbs[1] = static_cast<uint32_t>(m >> 32);
    b.negative = v < 0;
    return b;
}

int CompareMagnitude(const Big& a, const Big& b)
{
    // The highest limb that differs decides, so the walk starts at the most significant one.
    for (int i = 4; i >= 0; --i) {
        if (a.limbs[i] != b.limbs[i])
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

bool IsZero(const Big& a)
{
    return std::all_of(a.limbs, a.limbs + 5, [](uint32_t l) { return l == 0; });
}

Big Add(const Big& a, const Big& b)
{
    Big r;
    if (a.negative == b.negative) {
        uint64_t carry = 0;
        for (int i = 0; i < 5; ++i) {
            // Two limbs and a carry stay below 2^33, so the 64-bit sum cannot overflow. A carry
            // out of the fifth limb is dropped.
            const uint64_t s = uint64_t{a.limbs[i]} + b.limbs[i] + carry;
            r.limbs[i] = static_cast<uint32_t>(s);
            carry = s >> 32;
        }
        r.negative = a.negative;
        return r;
    }
    // Opposite signs: the smaller magnitude from the larger, the larger's sign.
    const bool aLarger = CompareMagnitude(a, b) >= 0;
    const Big& large = aLarger ? a : b;
    const Big& small = aLarger ? b : a;
    int64_t borrow = 0;
    for (int i = 0; i < 5; ++i) {
        // Taking the smaller magnitude from the larger leaves no borrow after the last limb.
        // Within a limb d can fall to -2^32, as in 0 - (2^32 - 1) - 1; adding 2^32 back gives 0
        // with a borrow of 1.
        int64_t d = int64_t{large.limbs[i]} - small.limbs[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0)
            d += int64_t{1} << 32;
        r.limbs[i] = static_cast<uint32_t>(d);
    }
    // Equal magnitudes cancel to zero, which would otherwise take the sign of a. Comparing -5 with
    // -5 in NotAbove() would then see a negative difference and answer false.
    r.negative = IsZero(r) ? false : large.negative;
    return r;
}

Big Negate(Big a)
{
    a.negative = IsZero(a) ? false : !a.negative;
    return a;
}

// Schoolbook multiplication, limb by limb; what passes 160 bits is dropped,
// which no product here reaches.
Big Multiply(const Big& a, const Big& b)
{
    uint64_t wide[10] = {};
    for (int i = 0; i < 5; ++i) {
        uint64_t carry = 0;
        for (int j = 0; i + j < 10 && j < 5; ++j) {
            // The largest value here is (2^32 - 1)^2 + 2 × (2^32 - 1) = 2^64 - 1, which just fits,
            // as long as wide[] holds 32-bit parts, hence the mask on the next line.
            const uint64_t t = uint64_t{a.limbs[i]} * b.limbs[j] + wide[i + j] + carry;
            wide[i + j] = t & 0xFFFFFFFFU;
            carry = t >> 32;
        }
        if (i + 5 < 10)
            wide[i + 5] += carry;
    }
    Big r;
    for (int i = 0; i < 5; ++i)
        r.limbs[i] = static_cast<uint32_t>(wide[i]);
    r.negative = IsZero(r) ? false : a.negative != b.negative;
    return r;
}

// a <= b.
bool NotAbove(const Big& a, const Big& b)
{
    // Equal values give a zero difference, whose sign is never negative, so they count as not
    // above.
    const Big d = Add(b, Negate(a));
    return !d.negative;
}

// (b - a) x (p - a).
Big Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py)
{
    // Differences of int32 coordinates take up to 33 bits with their sign, so their products can
    // pass int64; they fit a Make() argument, and the products are left to Big.
    return Add(Multiply(Make(bx - ax), Make(py - ay)), Negate(Multiply(Make(by - ay), Make(px - ax))));
}

// The edge weights at (px, py), turned positive inside either winding.
void Weights(const CInterpolationOracle::Corners& c, int32_t px, int32_t py, Big w[3])
{
    const int turn = CTriangleOracle::Turn(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2]);
    for (int i = 0; i < 3; ++i) {
        // Weight i comes from the edge opposite corner i, so it is zero on that edge and largest
        // at the corner. For corners (0, 0), (4, 0), (0, 4) and the pixel (1, 1) the weights are
        // 8, 4 and 4, and their sum 16 is twice the area.
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        const Big e = Cross(c.xs[a], c.ys[a], c.xs[b], c.ys[b], px, py);
        w[i] = turn < 0 ? Negate(e) : e;
    }
}

// The largest q in [low, high] with q × s <= n, for s > 0 and low × s <= n.
int64_t FloorQuotient(const Big& n, const Big& s, int64_t low, int64_t high)
{
    while (low < high) {
        // The middle is rounded up. With high = low + 1, rounding down would give low again, and
        // the low = middle branch would loop for ever.
        const int64_t middle = low + (high - low + 1) / 2;
        if (NotAbove(Multiply(Make(middle), s), n)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

int64_t Bounded(int32_t c)
{
    // Texture coordinates are held within 2^24, so that one times an int32 image size stays within
    // 2^55, inside the 2^56 that Blend() accepts.
    constexpr int32_t bound = int32_t{1} << 24;
    return std::clamp(c, -bound, bound);
}

int64_t PlaceIndex(int64_t index, int32_t size, CTexture::Edges edges)
{
    if (edges == CTexture::Edges::clamp)
        return std::min<int64_t>(std::max<int64_t>(index, 0), size - 1);
    // u - floor(u) in whole texels: the index less the whole widths below it.
    int64_t widths = index / size;
    // Integer division cuts towards zero, so a negative index with a remainder needs one width
    // less. With size 8, index -3 gives widths -1 and texel 5, while -8 divides evenly and gives
    // texel 0.
    if (index < 0 && index % size != 0)
        --widths;
    return index - widths * size;
}

// Walks the array row by row and stores colour(x, y) where the triangle covers the pixel, leaving
// the rest as they were. The array is row-major with no padding, and the casts to size_t keep the
// index from overflowing int32.
template <class Colour>
void FillWith(CColor* pixels, int32_t width, int32_t height, const CInterpolationOracle::Corners& c, Colour colour)
{
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (CTriangleOracle::Covers(c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2], x, y))
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour(x, y);
        }
    }
}

} // namespace

int64_t CInterpolationOracle::Blend(const Corners& c, const int64_t a[3], bool nearest, int32_t px, int32_t py)
{
    Big w[3];
    Weights(c, px, py, w);
    const Big s = Add(Add(w[0], w[1]), w[2]);
    // FloorQuotient() needs a positive divisor. A triangle without area has a weight sum of zero,
    // and the first corner's value is given in place of a blend.
    if (IsZero(s) || s.negative)
        return a[0];
    Big n = Add(Add(Multiply(w[0], Make(a[0])), Multiply(w[1], Make(a[1]))), Multiply(w[2], Make(a[2])));
    // Half the divisor turns the floor into the nearest value, halves up. Weights 8, 4, 4 with
    // values 0, 1, 1 give 8 / 16; adding 8 makes it 16 / 16 = 1, where the plain floor would be 0.
    if (nearest) {
        // floor(s / 2): the magnitude shifted right a bit.
        Big half = s;
        // Each limb takes in the lowest bit of the one above it. Going upwards matters: limb i + 1
        // must still be unshifted when limb i reads it.
        for (int i = 0; i < 5; ++i)
            half.limbs[i] = (half.limbs[i] >> 1) | (i < 4 ? half.limbs[i + 1] << 31 : 0);
        n = Add(n, half);
    }
    // Off the triangle a weight is negative and the blend can leave the
    // corners' range, so the search starts wide there.
    const int64_t least = std::min({a[0], a[1], a[2]});
    const int64_t most = std::max({a[0], a[1], a[2]});
    // With no negative weight the quotient stays between the smallest and largest corner value, so
    // one step of margin on each side is enough and the search is short.
    const bool inside = !w[0].negative && !w[1].negative && !w[2].negative;
    const int64_t span = inside ? 1 : int64_t{1} << 61;
    return FloorQuotient(n, s, std::max(least, INT64_MIN / 4) - span, std::min(most, INT64_MAX / 4) + span);
}

CColor CInterpolationOracle::Gouraud(const Corners& c, const CColor colours[3], int32_t px, int32_t py)
{
    // Inside the triangle a blend of channels stays within 0 to 255, so the cast loses nothing;
    // FillGouraud() asks for covered pixels alone.
    const auto channel = [&](uint8_t CColor::*field) {
        const int64_t a[3] = {colours[0].*field, colours[1].*field, colours[2].*field};
        return static_cast<uint8_t>(Blend(c, a, true, px, py));
    };
    return CColor(channel(&CColor::r), channel(&CColor::g), channel(&CColor::b), channel(&CColor::a));
}

CColor CInterpolationOracle::Textured(const Corners& c, const int32_t u[3], const int32_t v[3], const CImage& image,
                                      CTexture::Edges edges, int32_t px, int32_t py)
{
    if (image.width <= 0 || image.height <= 0)
        return CColor(0U);
    // floor(u × width) for u = blend / one: the blend of u × width, floored,
    // then divided by one and floored again, which is the same floor.
    const int64_t su[3] = {Bounded(u[0]) * image.width, Bounded(u[1]) * image.width, Bounded(u[2]) * image.width};
    const int64_t sv[3] = {Bounded(v[0]) * image.height, Bounded(v[1]) * image.height, Bounded(v[2]) * image.height};
    // Floors for negative blends too, where plain division would cut towards zero: -1 gives -1,
    // -one gives -1 and -one - 1 gives -2.
    const auto whole = [](int64_t b) {
        return b >= 0 ? b / CTexture::one : -((-b + CTexture::one - 1) / CTexture::one);
    };
    const int64_t column = PlaceIndex(whole(Blend(c, su, false, px, py)), image.width, edges);
    const int64_t row = PlaceIndex(whole(Blend(c, sv, false, px, py)), image.height, edges);
    return image.pixels[static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(column)];
}

long double CInterpolationOracle::Perspective(const Corners& c, const double a[3], const double w[3], int32_t px,
                                              int32_t py)
{
    long double e[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        // The weight in long double from exact int64 differences; the
        // products may round, which the tolerance allows for.
        const long double cross =
            static_cast<long double>(int64_t{c.xs[k]} - c.xs[j]) * static_cast<long double>(int64_t{py} - c.ys[j]) -
            static_cast<long double>(int64_t{c.ys[k]} - c.ys[j]) * static_cast<long double>(int64_t{px} - c.xs[j]);
        e[i] = cross;
    }
    long double numerator = 0;
    long double denominator = 0;
    for (int i = 0; i < 3; ++i) {
        // Multiplying each weight over its depth by all three depths leaves the product of the
        // other two, so no depth is divided by. Halfway between corners with values 0 and 1 at
        // depths 1 and 3, the third depth being 1, the products are 3 and 1 and the blend is 1 /
        // 4, not 1 / 2.
        const long double p = static_cast<long double>(w[(i + 1) % 3]) * static_cast<long double>(w[(i + 2) % 3]);
        numerator += e[i] * a[i] * p;
        denominator += e[i] * p;
    }
    // The weights are not turned positive as in Weights(): a winding's sign stands in both sums
    // and cancels here.
    return numerator / denominator;
}

int64_t CInterpolationOracle::Place(long double t, int32_t size, CTexture::Edges edges)
{
    // The floor must come before the cast, which cuts towards zero: -0.25 has to become -1, which
    // wraps to the last texel, and not 0.
    return PlaceIndex(static_cast<int64_t>(std::floor(t)), size, edges);
}

void CInterpolationOracle::FillGouraud(CColor* pixels, int32_t width, int32_t height, const Corners& c,
                                       const CColor colours[3])
{
    FillWith(pixels, width, height, c, [&](int32_t x, int32_t y) { return Gouraud(c, colours, x, y); });
}

void CInterpolationOracle::FillTextured(CColor* pixels, int32_t width, int32_t height, const Corners& c,
                                        const int32_t u[3], const int32_t v[3], const CImage& image,
                                        CTexture::Edges edges)
{
    // Textured() would return a colour for an empty image and FillWith() would store it, so the
    // fill has to stop here to leave the array untouched.
    if (image.width <= 0 || image.height <= 0)
        return;
    FillWith(pixels, width, height, c, [&](int32_t x, int32_t y) { return Textured(c, u, v, image, edges, x, y); });
}

void CInterpolationOracle::FillPerspective(CColor* pixels, int32_t width, int32_t height, const Corners& c,
                                           const int32_t u[3], const int32_t v[3], const double w[3],
                                           const CImage& image, CTexture::Edges edges)
{
    // Past this point a width or height of 0 would reach PlaceIndex(), which divides by it when
    // wrapping.
    if (image.width <= 0 || image.height <= 0)
        return;
    const double one = CTexture::one;
    // The corners' coordinates are turned into texels first, so that Perspective() gives a
    // position Place() can floor directly.
    const double su[3] = {static_cast<double>(Bounded(u[0])) * image.width / one,
                          static_cast<double>(Bounded(u[1])) * image.width / one,
                          static_cast<double>(Bounded(u[2])) * image.width / one};
    const double sv[3] = {static_cast<double>(Bounded(v[0])) * image.height / one,
                          static_cast<double>(Bounded(v[1])) * image.height / one,
                          static_cast<double>(Bounded(v[2])) * image.height / one};
    FillWith(pixels, width, height, c, [&](int32_t x, int32_t y) {
        const int64_t column = Place(Perspective(c, su, w, x, y), image.width, edges);
        const int64_t row = Place(Perspective(c, sv, w, x, y), image.height, edges);
        return image.pixels[static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(column)];
    });
}
