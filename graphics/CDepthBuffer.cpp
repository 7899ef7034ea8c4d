#include "CDepthBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A signed 128-bit integer in two's complement, as two words, written out
// since 32-bit targets' compilers have no 128-bit type. The numerators of
// the depths (a weight below 2^64 times a depth below 2^32, three of them)
// need 98 bits.
struct Wide {
    uint64_t hi;
    uint64_t lo;
};

[[gnu::always_inline]] inline Wide Add(Wide a, Wide b)
{
    const uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1U : 0U), lo};
}

[[gnu::always_inline]] inline Wide Negate(Wide v)
{
    const uint64_t lo = ~v.lo + 1;
    return {~v.hi + (lo == 0 ? 1U : 0U), lo};
}

[[gnu::always_inline]] inline bool Negative(Wide v)
{
    return (v.hi >> 63) != 0;
}

// a × b for unsigned a and b, exact.
[[gnu::always_inline]] inline Wide Product(uint64_t a, uint64_t b)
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
[[gnu::always_inline]] inline Wide SignedProduct(int64_t a, uint64_t b)
{
    const Wide magnitude = Product(a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a), b);
    return a < 0 ? Negate(magnitude) : magnitude;
}

[[gnu::always_inline]] inline double Approximate(Wide v)
{
    return static_cast<double>(static_cast<int64_t>(v.hi)) * 18446744073709551616.0 + static_cast<double>(v.lo);
}

// floor(n / s) and what remains, 0 <= remainder < s, for a quotient within
// 2^40 of 0, given inverse, 1 / s in double. Its estimate of the quotient,
// one multiplication where a division takes several times as long, is off
// by far less than one,
// and the remainder worked out exactly from it puts it right, so the result
// is exact whatever double rounded.
struct Quotient {
    int64_t quotient;
    uint64_t remainder;
};

// Puts a quotient q right whose remainder r may lie a few times s out of
// [0, s); returns the remainder.
uint64_t Correct(uint64_t& q, Wide r, uint64_t s)
{
    const Wide divisor = {0, s};
    while (Negative(r)) {
        --q;
        r = Add(r, divisor);
    }
    while (r.hi != 0 || r.lo >= s) {
        ++q;
        r = Add(r, Negate(divisor));
    }
    return r.lo;
}

Quotient Divide(Wide n, uint64_t s, double inverse)
{
    // Truncated, which the corrections turn into the floor for a negative n too.
    const auto estimate = static_cast<int64_t>(Approximate(n) * inverse);
    auto q = static_cast<uint64_t>(estimate);
    const uint64_t remainder = Correct(q, Add(n, Negate(SignedProduct(estimate, s))), s);
    return {static_cast<int64_t>(q), remainder};
}

// Beyond this many depth units a pixel, no two neighbouring pixels both lie
// inside the triangle: their depths, each between two uint32_t depths,
// differ by less than 2^32. Such a triangle's runs are single pixels, which
// need no step, and each row's first depth is worked out afresh.
constexpr double steepest = 1099511627776.0; // 2^40

// A change of the depth's numerator, divided by the weights' sum: a whole
// part, modulo 2^64, and a remainder below the sum.
struct Step {
    uint64_t whole = 0;
    uint64_t part = 0;
};

// The step for a change n of an int64_t numerator, for a sum s below 2^63.
inline Step FloorStep(int64_t n, uint64_t s)
{
    const auto divisor = static_cast<int64_t>(s);
    int64_t q = n / divisor;
    int64_t r = n % divisor;
    if (r < 0) {
        r += divisor;
        --q;
    }
    return {static_cast<uint64_t>(q), static_cast<uint64_t>(r)};
}

// The step for a change of the numerator by n, or false when it passes steepest.
bool StepOf(Wide n, uint64_t sum, double inverse, Step& step)
{
    if (!(std::fabs(Approximate(n) * inverse) < steepest))
        return false;
    const Quotient q = Divide(n, sum, inverse);
    step = {static_cast<uint64_t>(q.quotient), q.remainder};
    return true;
}

// Adds step to the depth d and its remainder r below sum.
inline void Advance(uint64_t& d, uint64_t& r, const Step& step, uint64_t sum)
{
    const bool carry = r >= sum - step.part;
    r = carry ? r - (sum - step.part) : r + step.part;
    d += step.whole + (carry ? 1U : 0U);
}

// Below this in magnitude a weight's change is one StepFor() works out in int64_t.
constexpr int64_t smallChange = int64_t{1} << 30;

// A row's first depth from the one of the row above, when that row's run
// began at most this many pixels away: a few corrections of the remainder
// cost less than a division.
constexpr int64_t nearbyRun = 8;

// The depths of one triangle's runs, row by row, exactly: each pixel's is
// floor(numerator / sum), held as the quotient and the remainder, which each
// step right or down changes by a Step. A row's first depth comes from the
// row above's where the runs begin close by, else from its own numerator.
class CDepthRows {
public:
    CDepthRows(uint32_t z0, uint32_t z1, uint32_t z2) : z{z0, z1, z2} {}

    // Fills the run of count pixels of row y from the one with weights w,
    // whose neighbours to the right differ by dw; held and pixel are its
    // first depth and colour.
    void Run(int32_t y, int32_t xBegin, int32_t count, const uint64_t (&w)[3], const int64_t (&dw)[3], uint32_t* held,
             CColor* pixel, CColor colour)
    {
        // Exactly twice the area, though the words wrap on the way.
        const uint64_t sum = w[0] + w[1] + w[2];
        if (!started) {
            started = true;
            inverse = 1.0 / static_cast<double>(sum);
            right = StepFor(dw, sum, rightStep);
        } else if (right && !downKnown && y == lastY + 1) {
            downKnown = true;
            // The weights' change one row down, from this run's start and the last one's.
            int64_t change[3];
            for (int i = 0; i < 3; ++i) {
                const auto across = static_cast<uint64_t>(xBegin - lastBegin) * static_cast<uint64_t>(dw[i]);
                change[i] = static_cast<int64_t>(w[i] - lastWeights[i] - across);
            }
            down = StepFor(change, sum, downStep);
        }
        const int64_t moved = int64_t{xBegin} - lastBegin;
        // Below 2^32 (every triangle of a screen's size) the weights are too,
        // so the numerator, at most the sum times the largest depth, fits 64
        // bits, and so does a remainder with a few steps added.
        const bool small = sum <= UINT32_MAX;
        if (down && y == lastY + 1 && moved >= -nearbyRun && moved <= nearbyRun) {
            depth += static_cast<uint64_t>(moved) * rightStep.whole + downStep.whole;
            if (small) {
                const auto divisor = static_cast<int64_t>(sum);
                int64_t r = static_cast<int64_t>(remainder) + moved * static_cast<int64_t>(rightStep.part) +
                            static_cast<int64_t>(downStep.part);
                for (; r < 0; r += divisor)
                    --depth;
                for (; r >= divisor; r -= divisor)
                    ++depth;
                remainder = static_cast<uint64_t>(r);
            } else {
                remainder = Correct(
                    depth, Add(Add({0, remainder}, SignedProduct(moved, rightStep.part)), {0, downStep.part}), sum);
            }
        } else if (small) {
            const uint64_t n = w[0] * z[0] + w[1] * z[1] + w[2] * z[2];
            depth = n / sum;
            remainder = n % sum;
        } else {
            const Quotient start =
                Divide(Add(Add(Product(w[0], z[0]), Product(w[1], z[1])), Product(w[2], z[2])), sum, inverse);
            depth = static_cast<uint64_t>(start.quotient);
            remainder = start.remainder;
        }
        lastY = y;
        lastBegin = xBegin;
        std::copy(w, w + 3, lastWeights);

        // Two pixels at a time, the even ones' depths and the odd ones' each
        // stepped two pixels right: two chains of carries, each waiting on
        // its own, where one would make every pixel wait on the one before.
        // Modulo 2^64, which holds every depth inside the triangle exactly.
        uint64_t d[2] = {depth, depth};
        uint64_t r[2] = {remainder, remainder};
        Advance(d[1], r[1], rightStep, sum);
        Step twice = rightStep;
        Advance(twice.whole, twice.part, rightStep, sum);
        const uint64_t carryAt = sum - twice.part;
        const auto store = [&](int32_t k, uint64_t at) {
            // Without a branch: where triangles cross, passing and failing
            // alternate with no pattern a predictor could follow.
            const uint32_t before = held[k];
            const bool passes = static_cast<uint32_t>(at) < before;
            held[k] = passes ? static_cast<uint32_t>(at) : before;
            pixel[k] = passes ? colour : pixel[k];
        };
        int32_t k = 0;
        for (; k + 1 < count; k += 2) {
            store(k, d[0]);
            store(k + 1, d[1]);
            for (int i = 0; i < 2; ++i) {
                const bool carry = r[i] >= carryAt;
                r[i] = carry ? r[i] - carryAt : r[i] + twice.part;
                d[i] += twice.whole + (carry ? 1U : 0U);
            }
        }
        if (k < count)
            store(k, d[0]);
    }

private:
    // The step for the weights' changes change, or false when it passes
    // steepest: in int64_t where the changes are small enough for it (every
    // triangle of a screen's size), as the changes sum to 0, so the numerator's
    // is change[1] (z1 - z0) + change[2] (z2 - z0), each product below 2^62.
    bool StepFor(const int64_t (&change)[3], uint64_t sum, Step& step) const
    {
        const auto within = [](int64_t v) { return v > -smallChange && v < smallChange; };
        if (sum <= UINT32_MAX && within(change[0]) && within(change[1]) && within(change[2])) {
            step = FloorStep(change[1] * (int64_t{z[1]} - z[0]) + change[2] * (int64_t{z[2]} - z[0]), sum);
            return true;
        }
        return StepOf(
            Add(Add(SignedProduct(change[0], z[0]), SignedProduct(change[1], z[1])), SignedProduct(change[2], z[2])),
            sum, inverse, step);
    }

    uint32_t z[3];
    bool started = false;
    double inverse = 0;
    // Whether the steps right and down are known and not steeper than steepest.
    bool right = false;
    bool downKnown = false;
    bool down = false;
    Step rightStep;
    Step downStep;
    // The last run's row, start, weights and first depth.
    int32_t lastY = 0;
    int32_t lastBegin = 0;
    uint64_t lastWeights[3] = {0, 0, 0};
    uint64_t depth = 0;
    uint64_t remainder = 0;
};

// A triangle whose depths CFixedRows works out: its doubled area sum, the
// numerator's change one pixel right and one row down, and the corner
// (left, top) of the box its drawn pixels lie in, right - left + bottom - top
// at most reach.
struct CFixedPlane {
    uint64_t sum;
    int64_t right;
    int64_t down;
    int32_t left;
};

// n / s × 2^32 rounded up, modulo 2^64, for n = q s + r with 0 <= r < s <= 2^32.
inline uint64_t FixedUp(uint64_t q, uint64_t r, uint64_t s)
{
    // r × 2^32 + s - 1 < s × 2^32 <= 2^64: no wrap.
    return (q << 32) + ((r << 32) + (s - 1)) / s;
}

inline uint64_t FixedUp(int64_t n, uint64_t s)
{
    const Step step = FloorStep(n, s);
    return FixedUp(step.whole, step.part, s);
}

// Four pixels' depths or colours, and their fixed-point words: GCC's and
// Clang's vector extensions, SSE2 on x86-64 and NEON or scalar code elsewhere.
using Words2 = uint32_t __attribute__((vector_size(8)));
using Words4 = uint32_t __attribute__((vector_size(16)));
using Wides2 = uint64_t __attribute__((vector_size(16)));

inline uint32_t Word(CColor colour)
{
    uint32_t word = 0;
    std::memcpy(&word, &colour, sizeof word);
    return word;
}

// The depths of a triangle small enough for fixed point: each pixel's as
// one 64-bit word v, the depth in its top 32 bits and a fraction below,
// which a step right or down changes by a constant, so a pixel costs one
// addition where CDepthRows carries a remainder.
//
// Why it is exact. Let T = 2^32 N / s, N the pixel's numerator and s the sum,
// so that the depth is floor(T / 2^32). The steps right and down, X and Y,
// are 2^32 times the numerator's changes over s rounded up, each over by
// less than one; the first pixel's word, at (x0, top), is over by less than
// one too. The corner word at (left, top) is the first one less (x0 - left)
// steps right plus (x0 - left) units, and pixel (x, y)'s is that plus
// (x - left) X + (y - top) Y. Its excess over T is then the first pixel's, plus
// (x0 - left) times one less the step's excess, plus (x - left) times that
// excess, plus (y - top) times Y's: at least 0, and since the middle two are
// a mix of (x0 - left) and (x - left), below 1 + (right - left) + (bottom -
// top) <= 1 + reach. The depth is wrong only where that excess carries T
// past a multiple of 2^32 it had not reached, and T's fraction is at most
// 2^32 (s - 1) / s, 2^32 / s short of the next one: so an excess below 2^32 / s,
// which s × (1 + reach) <= 2^32 makes sure of, never moves a depth. The sums
// wrap modulo 2^64, which keeps the top 32 bits, each depth inside the
// triangle below 2^32, as they are.
class CFixedRows {
public:
    CFixedRows(const CFixedPlane& p, uint32_t z0, uint32_t z1, uint32_t z2)
        : plane(p), z{z0, z1, z2}, across(FixedUp(p.right, p.sum)), below(FixedUp(p.down, p.sum))
    {
    }

    void Run(int32_t y, int32_t xBegin, int32_t count, const uint64_t (&w)[3], uint32_t* held, CColor* pixel,
             CColor colour)
    {
        const auto fromLeft = static_cast<uint64_t>(int64_t{xBegin} - plane.left);
        if (!started) {
            started = true;
            top = y;
            // Below 2^64: the sum times the greatest depth.
            const uint64_t n = w[0] * z[0] + w[1] * z[1] + w[2] * z[2];
            corner = FixedUp(n / plane.sum, n % plane.sum, plane.sum) - fromLeft * across + fromLeft;
        }
        uint64_t v = corner + fromLeft * across + static_cast<uint64_t>(int64_t{y} - top) * below;
        int32_t k = 0;
        if (count >= 4) {
            // Four pixels at a time, the test and both selections as masks,
            // the rest one at a time. The words in two pairs of 64-bit
            // lanes, each built in registers, where one vector of four went
            // through memory and stalled the loop's first loads.
            Wides2 first = {v, v + across};
            Wides2 second = {v + 2 * across, v + 3 * across};
            const uint64_t stride = 4 * across;
            Words4 colours = {};
            colours += Word(colour);
            for (; k + 4 <= count; k += 4) {
                const Words2 low = __builtin_convertvector(first >> 32, Words2);
                const Words2 high = __builtin_convertvector(second >> 32, Words2);
                const Words4 at = __builtin_shufflevector(low, high, 0, 1, 2, 3);
                Words4 before;
                Words4 shown;
                std::memcpy(&before, held + k, sizeof before);
                std::memcpy(&shown, static_cast<const void*>(pixel + k), sizeof shown);
                Words4 passes;
                const auto nearer = at < before;
                std::memcpy(&passes, &nearer, sizeof passes);
                const Words4 depths = (at & passes) | (before & ~passes);
                const Words4 pixels = (colours & passes) | (shown & ~passes);
                std::memcpy(held + k, &depths, sizeof depths);
                std::memcpy(static_cast<void*>(pixel + k), &pixels, sizeof pixels);
                first += stride;
                second += stride;
            }
            v = first[0];
        }
        const uint32_t word = Word(colour);
        for (; k < count; ++k) {
            // Without a branch, for CDepthRows::Run()'s reason, and on the
            // words: a choice between colour and the pixel became a choice of
            // address, each load waiting on the test.
            const auto at = static_cast<uint32_t>(v >> 32);
            const uint32_t before = held[k];
            const bool passes = at < before;
            held[k] = passes ? at : before;
            uint32_t shown = 0;
            std::memcpy(&shown, static_cast<const void*>(pixel + k), sizeof shown);
            shown = passes ? word : shown;
            std::memcpy(static_cast<void*>(pixel + k), &shown, sizeof shown);
            v += across;
        }
    }

private:
    CFixedPlane plane;
    uint32_t z[3];
    uint64_t across;
    uint64_t below;
    bool started = false;
    int32_t top = 0;
    uint64_t corner = 0;
};

// Within this of 0 every vertex coordinate keeps the plane's sums in int64_t:
// coordinate differences below 2^30, times depth differences below 2^32,
// two of them.
constexpr int64_t fixedReach = int64_t{1} << 29;

// The plane CFixedRows needs for the triangle on a w × h buffer, or false
// where fixed point would not be exact (or the triangle shows nothing).
bool FixedPlaneOf(int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1, uint32_t z1, int32_t x2, int32_t y2,
                  uint32_t z2, int32_t w, int32_t h, CFixedPlane& plane)
{
    const int64_t xs[3] = {x0, x1, x2};
    const int64_t ys[3] = {y0, y1, y2};
    for (int i = 0; i < 3; ++i) {
        if (xs[i] <= -fixedReach || xs[i] >= fixedReach || ys[i] <= -fixedReach || ys[i] >= fixedReach)
            return false;
    }
    const int64_t cross = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
    const int64_t left = std::max<int64_t>(std::min({xs[0], xs[1], xs[2]}), 0);
    const int64_t right = std::min<int64_t>(std::max({xs[0], xs[1], xs[2]}), w - 1);
    const int64_t top = std::max<int64_t>(std::min({ys[0], ys[1], ys[2]}), 0);
    const int64_t bottom = std::min<int64_t>(std::max({ys[0], ys[1], ys[2]}), h - 1);
    if (cross == 0 || right < left || bottom < top)
        return false;
    const auto sum = static_cast<uint64_t>(cross < 0 ? -cross : cross);
    constexpr uint64_t one = uint64_t{1} << 32;
    if (sum > one || sum * static_cast<uint64_t>(1 + right - left + bottom - top) > one)
        return false;
    // The weights' changes, ShadeSpans()' dw for a step right; they sum to
    // 0, so the numerator's change is that of w1 times z1 - z0 plus w2's
    // times z2 - z0.
    const int64_t sign = cross < 0 ? -1 : 1;
    const int64_t dz1 = int64_t{z1} - z0;
    const int64_t dz2 = int64_t{z2} - z0;
    plane = {sum, sign * ((ys[2] - ys[0]) * dz1 + (ys[0] - ys[1]) * dz2),
             sign * ((xs[0] - xs[2]) * dz1 + (xs[1] - xs[0]) * dz2), static_cast<int32_t>(left)};
    return true;
}

} // namespace

CDepthBuffer::CDepthBuffer(int32_t w, int32_t h)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
      values(static_cast<size_t>(width) * static_cast<size_t>(height), farthest)
{
}

void CDepthBuffer::Clear(uint32_t value)
{
    // farthest, the usual value, is four equal bytes, which the C library's
    // memset stores faster than a loop of words.
    const auto byte = static_cast<uint8_t>(value);
    if (value == byte * 0x01010101U) {
        if (!values.empty())
            std::memset(values.data(), byte, values.size() * sizeof(uint32_t));
        return;
    }
    std::fill(values.begin(), values.end(), value);
}

void CDepthBuffer::FillTriangle(CScreen& screen, int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1,
                                uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)
{
    CFixedPlane plane{};
    if (FixedPlaneOf(x0, y0, z0, x1, y1, z1, x2, y2, z2, width, height, plane)) {
        CFixedRows rows(plane, z0, z1, z2);
        screen.ShadeSpans(x0, y0, x1, y1, x2, y2,
                          [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t,
                              int64_t, int64_t) {
                              const int32_t end = std::min(xEnd, width);
                              if (y >= height || xBegin >= end)
                                  return;
                              rows.Run(y, xBegin, end - xBegin, {w0, w1, w2},
                                       values.data() + static_cast<size_t>(xBegin) +
                                           static_cast<size_t>(y) * static_cast<size_t>(width),
                                       screen.Pixels() + screen.Index(xBegin, y), colour);
                          });
        return;
    }
    CDepthRows rows(z0, z1, z2);
    screen.ShadeSpans(x0, y0, x1, y1, x2, y2,
                      [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0,
                          int64_t dw1, int64_t dw2) {
                          const int32_t end = std::min(xEnd, width);
                          if (y >= height || xBegin >= end)
                              return;
                          rows.Run(y, xBegin, end - xBegin, {w0, w1, w2}, {dw0, dw1, dw2},
                                   values.data() + static_cast<size_t>(xBegin) +
                                       static_cast<size_t>(y) * static_cast<size_t>(width),
                                   screen.Pixels() + screen.Index(xBegin, y), colour);
                      });
}
