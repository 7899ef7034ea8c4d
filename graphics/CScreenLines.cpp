// CScreen::Line(): the walk, the runs along rows it becomes for long
// shallow segments, and the exact clipping of segments with ends off the screen.
#include "CScreen.h"

#include "CScreenSpans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Stores count + 1 pixels from p, moving majorStep each pixel and minorStep as
// well whenever the error reaches 0. The error is the doubled distance of the
// next minor step's midpoint, biased so that e >= 0 means "step now"; stepping
// at exactly 0 resolves a half-way tie towards the end point. Segments on the
// screen fit an int error; clipped ones can be 2^32 long and need 64 bits.
template <typename Error>
void StoreWalk(CColor* p, int count, Error e, Error twoMinor, Error twoMajor, int majorStep, int minorStep,
               CColor colour)
{
    for (int k = count;; --k) {
        e += twoMinor;
        *p = colour;
        if (k == 0)
            return;
        if (e >= 0) {
            p += minorStep;
            e -= twoMajor;
        }
        p += majorStep;
    }
}

// Where the walk's runs begin. With major length A and minor length B, the
// first step at minor offset m >= 1 is k(m) = ceil((2m - 1) A / 2B). Keeping
// (2m - 1) A + 2B - 1 as k(m) * 2B + rest, each next k adds the whole part of
// 2A / 2B and one more when rest carries past 2B: Bresenham's own arithmetic,
// one step per run instead of per pixel, and no division once started. So
// every run but the first and the last is whole or whole + 1 long.
template <typename Int>
struct Runs {
    Int length; // of the run being stored, in pixels
    Int rest;   // remainder of the next run's start, in [0, 2B)
    Int whole;  // A / B
    Int carry;  // 2 (A mod B), added to rest for each run
    Int twoMinor;

    // Without a branch: whether the carry wraps follows no pattern a
    // predictor learns on most slopes.
    void Next()
    {
        rest += carry;
        const bool wraps = rest >= twoMinor;
        length = whole + Int{wraps};
        rest -= wraps ? twoMinor : 0;
    }
};

// The runs after the first while more than one run is left, each whole or
// whole + 1 pixels along a row going dir, stored as two groups of g pixels
// (g <= whole < 2g) from either end of the run, overlapping as far as the run
// is short of 2g. Both lengths then cost the same stores and no branch, where
// Fill would branch on the length of every run. Returns the next run's start.
template <size_t g, int dir, typename Int>
CColor* RowRuns(CColor* p, Int& left, Runs<Int>& runs, int row, uint32_t word)
{
    const Int lastOne = runs.whole + 1;
    while (left > lastOne) {
        const auto n = static_cast<ptrdiff_t>(runs.length);
        CColor* low = dir > 0 ? p : p - (n - 1);
        CScreenSpans::StoreGroup<g>(low, word);
        CScreenSpans::StoreGroup<g>(low + n - static_cast<ptrdiff_t>(g), word);
        p += (dir > 0 ? n : -n) + row;
        left -= runs.length;
        runs.Next();
    }
    return p;
}

template <int dir, typename Int>
CColor* RowRuns(CColor* p, Int& left, Runs<Int>& runs, int row, uint32_t word)
{
    if (runs.whole < 4)
        return RowRuns<2, dir>(p, left, runs, row, word);
    if (runs.whole < 8)
        return RowRuns<4, dir>(p, left, runs, row, word);
    if (runs.whole < 16)
        return RowRuns<8, dir>(p, left, runs, row, word);
    if (runs.whole < 32)
        return RowRuns<16, dir>(p, left, runs, row, word);
    // Longer runs go to Fill, whose cost hides its branch on the length.
    return p;
}

// Stores count + 1 pixels from p as runs along a row going column (+1 or -1),
// one row step between runs.
template <typename Int>
void StoreRowRuns(CColor* p, Int count, Runs<Int> runs, int column, int row, CColor colour)
{
    Int left = count + 1;
    bool first = true;
    for (;;) {
        const Int n = std::min(runs.length, left);
        // A run to the left ends at p.
        CScreenSpans::Fill(column > 0 ? p : p - (n - 1), static_cast<size_t>(n), colour);
        left -= n;
        if (left == 0)
            return;
        p += static_cast<ptrdiff_t>(n) * column + row;
        runs.Next();
        // The first run can be of any length, and so can the last, which comes
        // back here.
        if (first) {
            first = false;
            p = column > 0 ? RowRuns<1>(p, left, runs, row, CScreenSpans::Word(colour))
                           : RowRuns<-1>(p, left, runs, row, CScreenSpans::Word(colour));
        }
    }
}

// Below this many steps setting up runs (two divisions) costs as much as it
// saves.
constexpr int minRunsMajor = 16;
// Below this many steps LineShort stores any segment, rows included: a span
// fill of up to 7 pixels is a loop of as many stores.
constexpr int walkBelow = 8;
// Runs of 2 pixels or more on average, and only along rows. Measured on the
// AMD EPYC (Zen 5) of docs/PERFORMANCE.md, runs along columns and diagonal
// runs (for slopes between 1/2 and 2) took 1.04-1.25 times the walk's time:
// each of their pixels is a store to a cache line of its own, as the walk's
// are, so there is nothing to save on the stores, and ending a run costs more
// than the walk's branch, which the predictor follows.
constexpr int minRunsWhole = 2;

// The walk's minor steps over every segment of 1 to walkBelow - 1 steps,
// worked out by its own arithmetic: bit major - 1 - k of
// steps[major][minor] is set where it steps along the minor axis as well
// after its pixel k.
struct ShortSteps {
    uint8_t steps[walkBelow][walkBelow];
};

constexpr ShortSteps MakeShortSteps()
{
    ShortSteps table = {};
    for (int major = 1; major < walkBelow; ++major) {
        for (int minor = 0; minor <= major; ++minor) {
            int e = -major;
            for (int k = 0; k < major; ++k) {
                e += 2 * minor;
                if (e >= 0) {
                    table.steps[major][minor] = static_cast<uint8_t>(table.steps[major][minor] | 1U << (major - 1 - k));
                    e -= 2 * major;
                }
            }
        }
    }
    return table;
}

constexpr ShortSteps shortSteps = MakeShortSteps();

// Stores a segment of 1 to walkBelow - 1 steps from p, straight being the
// array step along the major axis and diagonal along both: the walk unrolled,
// its minor steps looked up, so that no branch depends on them. Short
// segments' slopes follow no pattern that a predictor can learn once there
// are more of them than it holds, and then the walk's branch on the minor
// step misses about once a segment. The tests of the length, one to a step,
// are learnt as the walk's loop is, where a jump through a table on the
// length misses far more often.
inline void LineShort(CColor* p, int major, int minor, ptrdiff_t straight, ptrdiff_t diagonal, CColor colour)
{
    const unsigned steps = shortSteps.steps[major][minor];
    *p = colour;
#pragma GCC unroll 8
    for (int k = walkBelow - 2; k >= 0; --k) {
        if (major > k) {
            CColor* const on = p + straight;
            CColor* const across = p + diagonal;
            p = (steps >> k & 1U) != 0 ? across : on;
            *p = colour;
        }
    }
}

// Whether a segment of these lengths, at least minRunsMajor steps of it to
// store, is drawn as runs along rows.
constexpr bool RowRunsPay(bool xMajor, int64_t major, int64_t minor)
{
    return xMajor && major >= minRunsWhole * minor;
}

// The rest of LineLong for segments drawn as runs along rows, and columns.
// Out of line, so that the longer segments' walk saves no more registers than
// it needs.
[[gnu::noinline]] void LineRuns(CColor* start, int major, int minor, int majorStep, int minorStep, CColor colour)
{
    if (minor == 0) {
        CScreenSpans::StoreColumn(start, major, majorStep, colour);
        return;
    }
    // The first run ends before k(1) = ceil(A / 2B). With A >= 2B every term
    // fits 32 unsigned bits, where dividing is cheaper than in 64.
    const auto a = static_cast<uint32_t>(major);
    const auto twoB = 2 * static_cast<uint32_t>(minor);
    const uint32_t firstEnd = a + twoB - 1;
    const uint32_t carry = 2 * (a % static_cast<uint32_t>(minor));
    const Runs<int64_t> runs = {firstEnd / twoB, firstEnd % twoB, a / static_cast<uint32_t>(minor), carry, twoB};
    StoreRowRuns(start, int64_t{major}, runs, majorStep, minorStep, colour);
}

// LineInside for segments of walkBelow steps or more, from start, dx and dy
// along; width is the array's. Out of line, so that the short segments' path
// saves no registers, of which this needs more. One walk serves both halves
// of the octants, with the axes swapped by selecting the steps, so that
// segments of mixed directions share one loop and its branch history.
[[gnu::noinline]] void LineLong(CColor* start, int dx, int dy, int width, CColor colour)
{
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    // Array steps for one column and one row in the walking direction.
    const int column = (dx > 0) - (dx < 0);
    const int row = ((dy > 0) - (dy < 0)) * width;
    // A row is one span fill.
    if (ady == 0) {
        CScreenSpans::Fill(dx > 0 ? start : start - adx, static_cast<size_t>(adx) + 1, colour);
        return;
    }
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady;
    const int minor = xMajor ? ady : adx;
    const int majorStep = xMajor ? column : row;
    const int minorStep = xMajor ? row : column;
    if (major < minRunsMajor || (minor > 0 && !RowRunsPay(xMajor, major, minor))) {
        StoreWalk(start, major, -major, 2 * minor, 2 * major, majorStep, minorStep, colour);
        return;
    }
    LineRuns(start, major, minor, majorStep, minorStep, colour);
}

// Both ends on the screen: every pixel is, so the pixels are stored as they
// come.
inline void LineInside(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, CColor colour)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    CColor* start = screen.Pixels() + screen.Index(x0, y0);
    const int major = std::max(adx, ady);
    // Short segments, the common case, at once: every instruction before
    // their stores is a share of their time.
    if (major >= walkBelow) {
        LineLong(start, dx, dy, screen.Width(), colour);
        return;
    }
    if (major == 0)
        return;
    // Along an axis of no length either sign will do: no pixel steps along it.
    const int column = dx < 0 ? -1 : 1;
    const int row = dy < 0 ? -screen.Width() : screen.Width();
    LineShort(start, major, std::min(adx, ady), adx >= ady ? column : row, ptrdiff_t{column} + row, colour);
}

struct Division {
    uint64_t quotient;
    uint64_t remainder;
};

// Returns (a * b + c) / d with its remainder, exactly, for a, b, c and d below
// 2^34 and a quotient below 2^34. The clipping arithmetic of a 2^32-long
// segment needs such 67-bit products, and not every target has a 128-bit type,
// so the sum is built from 32-bit halves and divided in two steps.
Division MulAddDiv(uint64_t a, uint64_t b, uint64_t c, uint64_t d)
{
    constexpr uint64_t low32 = 0xFFFFFFFFU;
    // Neither partial sum can carry: (2^32 - 1)^2 + 2^32 - 1 < 2^64.
    const uint64_t low = (a & low32) * (b & low32) + (c & low32);
    const uint64_t middle = (a & low32) * (b >> 32) + (a >> 32) * (b & low32) + (low >> 32) + (c >> 32);
    const uint64_t lo = (middle << 32) | (low & low32);
    const uint64_t hi = (a >> 32) * (b >> 32) + (middle >> 32);
    // Segments up to about 2^31 long, the far ones a user draws among them,
    // fit 64 bits: one division, where the general case takes two.
    if (hi == 0)
        return {lo / d, lo % d};
    // hi:lo is below 2^69. Its top 39 bits divide first; their remainder,
    // below 2^34, then leaves room for the low 30 bits.
    constexpr int split = 30;
    const uint64_t top = (hi << (64 - split)) | (lo >> split);
    const uint64_t rest = ((top % d) << split) | (lo & ((uint64_t{1} << split) - 1));
    return {((top / d) << split) + rest / d, rest % d};
}

// A range of steps along a segment, both ends included; empty when first > last.
struct Steps {
    int64_t first;
    int64_t last;
};

// Returns the steps k in [0, length] at which start + sign * k lies in [0, size).
Steps StepsWithin(int64_t start, int64_t sign, int64_t length, int64_t size)
{
    const int64_t lo = sign > 0 ? -start : start - (size - 1);
    const int64_t hi = sign > 0 ? size - 1 - start : start;
    return {std::max<int64_t>(lo, 0), std::min(hi, length)};
}

// One axis of a segment: where it starts, which way it goes, how far, and how
// far the screen reaches along it.
struct Axis {
    int64_t start;
    int64_t sign;
    int64_t length;
    int64_t size;
};

} // namespace

// On a 64-byte boundary, so that where the walk's loops fall among the 32-byte
// windows the front end fetches depends on this function's code alone, not on
// what the linker put before it: on the Zen 3 EPYC the short segments' time
// moved by 4-8% from build to build with nothing changed but the placement.
[[gnu::aligned(64)]] void CScreen::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CColor colour)
{
    if (pixels == nullptr) {
        Unbuffered("CScreen::Line");
        return;
    }
    if (Contains(x0, y0) && Contains(x1, y1)) {
        LineInside(*this, x0, y0, x1, y1, colour);
    } else {
        LineClipped(x0, y0, x1, y1, colour);
    }
}

// At least one end is off the screen. The pixels are those of the whole walk,
// so the first and last visible steps come from the walk's closed form: step k
// of the major axis sits round(k * minor / major) along the minor one, halves
// rounding away from the start. From the first visible step on, the walk or
// its runs go on to the last with no further test, so the cost follows the
// visible part however far away the ends are.
void CScreen::LineClipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CColor colour)
{
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const Axis x = {x0, (dx > 0) - (dx < 0), dx < 0 ? -dx : dx, width};
    const Axis y = {y0, (dy > 0) - (dy < 0), dy < 0 ? -dy : dy, height};
    if (x.length == 0 && y.length == 0)
        return;

    const bool xMajor = x.length >= y.length;
    const Axis& major = xMajor ? x : y;
    const Axis& minor = xMajor ? y : x;
    Steps steps = StepsWithin(major.start, major.sign, major.length, major.size);
    // The minor offsets on the screen, then the steps whose rounded offset
    // falls among them: offset(k) >= m exactly when 2 * minor * k >= (2m - 1) * major,
    // and offset(k) <= m exactly when 2 * minor * k < (2m + 1) * major.
    const Steps offsets = StepsWithin(minor.start, minor.sign, minor.length, minor.size);
    if (steps.first > steps.last || offsets.first > offsets.last)
        return;
    if (minor.length > 0) {
        const auto twoMinor = static_cast<uint64_t>(2 * minor.length);
        const auto length = static_cast<uint64_t>(major.length);
        if (offsets.first > 0) {
            const auto m = static_cast<uint64_t>(offsets.first);
            const auto firstIn = MulAddDiv(length, 2 * m - 1, twoMinor - 1, twoMinor).quotient;
            steps.first = std::max(steps.first, static_cast<int64_t>(firstIn));
        }
        if (offsets.last < minor.length) {
            const auto m = static_cast<uint64_t>(offsets.last);
            const auto lastIn = MulAddDiv(length, 2 * m + 1, twoMinor - 1, twoMinor).quotient - 1;
            steps.last = std::min(steps.last, static_cast<int64_t>(lastIn));
        }
        if (steps.first > steps.last)
            return;
    }

    // The walk's state at the first visible step: the rounded minor offset,
    // and the error, which the walk keeps as the rounding remainder less 2 * major.
    const Division at = MulAddDiv(static_cast<uint64_t>(2 * minor.length), static_cast<uint64_t>(steps.first),
                                  static_cast<uint64_t>(major.length), static_cast<uint64_t>(2 * major.length));
    const auto a = static_cast<int>(major.start + major.sign * steps.first);
    const auto b = static_cast<int>(minor.start + minor.sign * static_cast<int64_t>(at.quotient));
    const int count = static_cast<int>(steps.last - steps.first);
    const int column = static_cast<int>(x.sign);
    const int row = static_cast<int>(y.sign) * width;
    CColor* start = pixels + (xMajor ? Index(a, b) : Index(b, a));
    const int majorStep = xMajor ? column : row;
    const int minorStep = xMajor ? row : column;
    if (minor.length == 0) {
        if (xMajor) {
            CScreenSpans::Fill(column > 0 ? start : start - count, static_cast<size_t>(count) + 1, colour);
        } else {
            CScreenSpans::StoreColumn(start, count, row, colour);
        }
        return;
    }
    if (count < minRunsMajor || !RowRunsPay(xMajor, major.length, minor.length)) {
        StoreWalk<int64_t>(start, count, static_cast<int64_t>(at.remainder) - 2 * major.length, 2 * minor.length,
                           2 * major.length, majorStep, minorStep, colour);
        return;
    }
    // The run of offset m = at.quotient ends before k(m + 1), from
    // (2m + 1) A + 2B - 1 = k(m + 1) * 2B + rest.
    const uint64_t twoB = 2 * static_cast<uint64_t>(minor.length);
    const auto length = static_cast<uint64_t>(major.length);
    const Division next = MulAddDiv(length, 2 * at.quotient + 1, twoB - 1, twoB);
    const Runs<int64_t> runs = {static_cast<int64_t>(next.quotient) - steps.first, static_cast<int64_t>(next.remainder),
                                static_cast<int64_t>(length / static_cast<uint64_t>(minor.length)),
                                static_cast<int64_t>(2 * (length % static_cast<uint64_t>(minor.length))),
                                static_cast<int64_t>(twoB)};
    StoreRowRuns(start, int64_t{count}, runs, majorStep, minorStep, colour);
}
