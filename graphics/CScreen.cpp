#include "CScreen.h"

#include "platform/CSDL.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
// The vector loops of Blend() below, only where their instruction sets exist,
// and the fence after a long column.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(CURVANEL_CPU_DISPATCH)
#include <immintrin.h>
#endif

namespace {

// A mistake in the order or arguments of the calls, said in the form of
// CSDL's error line, then the end of the program as for a refused SDL call.
[[noreturn]] void Refuse(const char* where, const std::string& mistake)
{
    std::printf("Error in %s : %s\n", where, mistake.c_str());
    std::exit(1);
}

constexpr const char* noWindow = "this screen draws into an array of the caller's and has no window";

// The mistakes either Init() refuses before any SDL call.
void RefuseToOpen(bool borrowed, bool open, int w, int h)
{
    if (borrowed)
        Refuse("CScreen::Init", noWindow);
    if (open)
        Refuse("CScreen::Init", "the screen is open already; Close() it before opening another");
    if (w <= 0 || h <= 0)
        Refuse("CScreen::Init", "the size must be positive, not " + std::to_string(w) + " x " + std::to_string(h));
}

} // namespace

CScreen::CScreen(CColor* pixels_, int32_t w, int32_t h) : width(w), height(h), pixels(pixels_), borrowed(true) {}

CScreen::CScreen(CImage& image) : CScreen(image.argb.data(), image.width, image.height) {}

void CScreen::Init(const char* title, int w, int h)
{
    RefuseToOpen(borrowed, window != nullptr, w, h);
    csdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    width = w;
    height = h;
    window = csdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_SHOWN);
    renderer = csdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

namespace {

// The largest whole scale at which a w × h array fits the first display's
// usable area (without panels and docks), at least 1.
int LargestScale(int w, int h)
{
    SDL_Rect usable;
    if (csdl.GetDisplayUsableBounds(0, &usable) != 0 || w <= 0 || h <= 0)
        return 1;
    return std::max(1, std::min(usable.w / w, usable.h / h));
}

} // namespace

void CScreen::Init(const char* title, int w, int h, int scale)
{
    RefuseToOpen(borrowed, window != nullptr, w, h);
    if (scale < 0) {
        Refuse("CScreen::Init",
               "the scale must be 1 or more, or CScreen::fitDisplay (0), not " + std::to_string(scale));
    }
    csdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    width = w;
    height = h;
    const int k = scale == fitDisplay ? LargestScale(w, h) : scale;
    // SDL refuses windows this large anyway; saying so here names the cause.
    constexpr int64_t largest = 1 << 16;
    if (static_cast<int64_t>(w) * k > largest || static_cast<int64_t>(h) * k > largest) {
        Refuse("CScreen::Init", std::to_string(w) + " x " + std::to_string(h) + " at scale " + std::to_string(k) +
                                    " is larger than any window");
    }
    window = csdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w * k, h * k,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = csdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    scaled = true;
}

CViewport CScreen::Viewport() const
{
    if (window == nullptr || renderer == nullptr)
        return CViewport::Fit(width, height, width, height, width, height, false);
    int windowW = 0;
    int windowH = 0;
    int outputW = 0;
    int outputH = 0;
    csdl.GetWindowSize(window, &windowW, &windowH);
    csdl.GetRendererOutputSize(renderer, &outputW, &outputH);
    // Without scaling, Present() stretches the array over the whole output.
    return CViewport::Fit(width, height, windowW, windowH, outputW, outputH, scaled);
}

void CScreen::CreateBuffer()
{
    if (borrowed)
        Refuse("CScreen::CreateBuffer", noWindow);
    if (pixels != nullptr)
        Refuse("CScreen::CreateBuffer", "the array exists already; call CreateBuffer() once after Init()");
    texture = csdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    // Whatever SDL_HINT_RENDER_SCALE_QUALITY says: a scaled array pixel stays one crisp block.
    if (scaled)
        csdl.SetTextureScaleModeNearest(texture);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    owned = std::make_unique<CColor[]>(count);
    pixels = owned.get();
    // Zero bytes, not CColor(): a fresh array is transparent black, so a frame
    // that forgot to clear shows up as such.
    std::memset(static_cast<void*>(pixels), 0, count * sizeof(CColor));
}

namespace {

// Below this many pixels a call to the C library costs more than the stores.
constexpr size_t shortFill = 64;

// Stores n copies of word from p, n a constant, in one go: memcpy from a
// local array is what GCC and Clang turn into a vector store at -O2.
template <size_t n>
inline void StoreGroup(CColor* p, uint32_t word)
{
    uint32_t words[n];
    for (uint32_t& w : words)
        w = word;
    std::memcpy(static_cast<void*>(p), words, sizeof words);
}

// Stores word at p[0] to p[count - 1] for a count under 8, in groups that
// overlap where the count is not a multiple of theirs, so that a short span
// costs a few stores and no loop of unknown length, whose exit a predictor
// misses on the varying rows of a triangle.
inline void StoreUnder8(CColor* p, size_t count, uint32_t word)
{
    if (count >= 4) {
        StoreGroup<4>(p, word);
        StoreGroup<4>(p + count - 4, word);
    } else if (count >= 2) {
        StoreGroup<2>(p, word);
        StoreGroup<2>(p + count - 2, word);
    } else if (count == 1) {
        StoreGroup<1>(p, word);
    }
}

// Stores colour at p[0] to p[count - 1].
void Fill(CColor* p, size_t count, CColor colour)
{
    const uint32_t word = colour.Argb();
    if (count < shortFill) {
        if (count >= 8) {
            for (size_t i = 0; i + 8 < count; i += 8)
                StoreGroup<8>(p + i, word);
            StoreGroup<8>(p + count - 8, word);
        } else {
            StoreUnder8(p, count, word);
        }
        return;
    }
#if defined(__GLIBC__) && defined(__x86_64__)
    // glibc's wmemset stores 4-byte units with the widest vector stores the
    // CPU has, picked when the program loads; memset itself switches to the
    // string store (rep stosb) from 2 KiB on. Measured on an AMD EPYC (Zen 5)
    // with a 1 MiB L2 a core: up to 768 KiB wmemset took 0.65-0.70 of the
    // string store's time, from 1 MiB on (larger than the L2) the string store
    // 0.79-0.87 of wmemset's, the same as memset. On the Zen 3 EPYC of
    // docs/PERFORMANCE.md a whole 1.2 MB clear by wmemset took 0.87-0.99 of
    // memset's time. An #if, not a build option, because the choice follows
    // the C library compiled against and the instruction set.
    constexpr size_t longFill = size_t{1} << 18; // 1 MiB
    if (count >= longFill) {
        void* destination = p;
        size_t n = count;
        asm volatile("rep stosl" : "+D"(destination), "+c"(n) : "a"(word) : "memory");
        return;
    }
    static_assert(sizeof(wchar_t) == sizeof(CColor), "glibc's wchar_t is 32 bits");
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(word), count);
#else
    // Elsewhere wmemset may store one wide character at a time. An inner loop
    // of a fixed count is one the compilers turn into vector stores at -O2,
    // where GCC leaves a loop of unknown count at one 4-byte store a pixel
    // (4.3-5.5 times memset's time).
    constexpr size_t group = 16;
    size_t i = 0;
    for (; count - i >= group; i += group) {
        for (size_t k = 0; k < group; ++k)
            std::memcpy(static_cast<void*>(p + i + k), &word, sizeof word);
    }
    for (; i < count; ++i)
        std::memcpy(static_cast<void*>(p + i), &word, sizeof word);
#endif
}

} // namespace

void CScreen::Clear(CColor colour)
{
    if (pixels != nullptr) {
        if (width <= 0 || height <= 0)
            return;
        Fill(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), colour);
        return;
    }
    if (renderer == nullptr)
        return;
    const uint32_t v = colour.Argb();
    csdl.SetRenderDrawColor(renderer, static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24));
    csdl.RenderClear(renderer);
}

void CScreen::Present()
{
    if (renderer == nullptr)
        return;
    if (pixels != nullptr && scaled) {
        int outputW = 0;
        int outputH = 0;
        csdl.GetRendererOutputSize(renderer, &outputW, &outputH);
        const CViewport view = CViewport::Fit(width, height, outputW, outputH, outputW, outputH, true);
        const SDL_Rect picture = {view.left, view.top, view.width, view.height};
        // The bars: the output keeps whatever an earlier, larger picture left there otherwise.
        csdl.SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
        csdl.RenderClear(renderer);
        csdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        csdl.RenderCopy(renderer, texture, nullptr, &picture);
    } else if (pixels != nullptr) {
        csdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        csdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    csdl.RenderPresent(renderer);
}

void CScreen::Close()
{
    if (borrowed)
        return;
    if (pixels != nullptr) {
        owned.reset();
        csdl.DestroyTexture(texture);
    }
    csdl.DestroyRenderer(renderer);
    csdl.DestroyWindow(window);
    csdl.Quit();
    // A frame drawn after Close() then finds no array rather than a freed one.
    pixels = nullptr;
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    scaled = false;
}

namespace {

// Stores colour at count + 1 positions from p, step apart. The position stops
// on the last pixel, so it never leaves the array.
void StoreRun(CColor* p, int count, int step, CColor colour)
{
    for (int k = count;; --k) {
        *p = colour;
        if (k == 0)
            return;
        p += step;
    }
}

// Stores a column of count + 1 pixels from p, row apart. Every store of a long
// column misses the L1 cache (a row's stride puts the column's lines in a few
// of its sets), and on the AMD EPYC (Zen 5) of docs/PERFORMANCE.md the
// machine at times falls into a state where a column whose stores start while
// the previous column's are still in flight takes twice as long: 480 pixels
// in 1.1-1.3 us rather than 0.5-0.65. An mfence after each long column, which
// holds back the next one's instructions until the stores are done, took
// 0.49-0.51 us in that state and 5% more than none outside it. A locked
// instruction, which is what a C++ fence becomes on x86, lets the next
// column's stores start and did not help; hence the intrinsic, where it exists.
void StoreColumn(CColor* p, int count, int row, CColor colour)
{
    StoreRun(p, count, row, colour);
#if defined(__SSE2__)
    // A column of this many steps or more waits for its stores to finish.
    constexpr int drainColumnsFrom = 64;
    if (count >= drainColumnsFrom)
        _mm_mfence();
#endif
}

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
        StoreGroup<g>(low, word);
        StoreGroup<g>(low + n - static_cast<ptrdiff_t>(g), word);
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
        Fill(column > 0 ? p : p - (n - 1), static_cast<size_t>(n), colour);
        left -= n;
        if (left == 0)
            return;
        p += static_cast<ptrdiff_t>(n) * column + row;
        runs.Next();
        // The first run can be of any length, and so can the last, which comes
        // back here.
        if (first) {
            first = false;
            p = column > 0 ? RowRuns<1>(p, left, runs, row, colour.Argb())
                           : RowRuns<-1>(p, left, runs, row, colour.Argb());
        }
    }
}

// Below this many steps setting up runs (two divisions) costs as much as it
// saves.
constexpr int minRunsMajor = 16;
// Below this many steps the walk stores any segment, rows included: a span
// fill of up to 7 pixels is a loop of as many stores.
constexpr int walkBelow = 8;
// Runs of 2 pixels or more on average, and only along rows. Measured on the
// AMD EPYC (Zen 5) of docs/PERFORMANCE.md, runs along columns and diagonal
// runs (for slopes between 1/2 and 2) took 1.04-1.25 times the walk's time:
// each of their pixels is a store to a cache line of its own, as the walk's
// are, so there is nothing to save on the stores, and ending a run costs more
// than the walk's branch, which the predictor follows.
constexpr int minRunsWhole = 2;

// Whether a segment of these lengths, at least minRunsMajor steps of it to
// store, is drawn as runs along rows.
constexpr bool RowRunsPay(bool xMajor, int64_t major, int64_t minor)
{
    return xMajor && major >= minRunsWhole * minor;
}

// The rest of LineInside for segments drawn as runs along rows, and columns.
// Out of line, so that the short segments' path saves no more registers than
// its walk needs.
[[gnu::noinline]] void LineRuns(CColor* start, int major, int minor, int majorStep, int minorStep, CColor colour)
{
    if (minor == 0) {
        StoreColumn(start, major, majorStep, colour);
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

// Both ends on the screen: every pixel is, so the pixels are stored as they
// come. One walk serves both halves of the octants, with the axes swapped by
// selecting the steps, so that segments of mixed directions share one loop and
// its branch history.
void LineInside(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    if (adx == 0 && ady == 0)
        return;
    // Array steps for one column and one row in the walking direction.
    const int column = (dx > 0) - (dx < 0);
    const int row = ((dy > 0) - (dy < 0)) * screen.width;
    CColor* start = screen.pixels + screen.Index(x0, y0);
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady;
    const int minor = xMajor ? ady : adx;
    const int majorStep = xMajor ? column : row;
    const int minorStep = xMajor ? row : column;
    // Short segments take the walk at once, after one test: they are the
    // common case, and for them the walk costs no more than a fill or runs.
    if (major < walkBelow) {
        StoreWalk(start, major, -major, 2 * minor, 2 * major, majorStep, minorStep, colour);
        return;
    }
    // A longer row is one span fill.
    if (ady == 0) {
        Fill(dx > 0 ? start : start - adx, static_cast<size_t>(adx) + 1, colour);
        return;
    }
    if (major < minRunsMajor || (minor > 0 && !RowRunsPay(xMajor, major, minor))) {
        StoreWalk(start, major, -major, 2 * minor, 2 * major, majorStep, minorStep, colour);
        return;
    }
    LineRuns(start, major, minor, majorStep, minorStep, colour);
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

void CScreen::Line(int x0, int y0, int x1, int y1, CColor colour)
{
    if (pixels == nullptr)
        return;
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
void CScreen::LineClipped(int x0, int y0, int x1, int y1, CColor colour)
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
            Fill(column > 0 ? start : start - count, static_cast<size_t>(count) + 1, colour);
        } else {
            StoreColumn(start, count, row, colour);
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

namespace {

struct Vertex {
    int64_t x;
    int64_t y;
};

uint64_t Magnitude(int64_t v)
{
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

int Sign(int64_t v)
{
    return (v > 0) - (v < 0);
}

// Returns the sign of a * b - c * d, exactly, for factors that are differences
// of two int32 values. Each product is then below 2^64 in magnitude, which a
// uint64_t holds beside its sign, but their difference can need 66 bits, so
// the sign comes from comparing the products rather than subtracting them.
int SignOfDifference(int64_t a, int64_t b, int64_t c, int64_t d)
{
    const int left = Sign(a) * Sign(b);
    const int right = Sign(c) * Sign(d);
    if (left != right)
        return left > right ? 1 : -1;
    const uint64_t p = Magnitude(a) * Magnitude(b);
    const uint64_t q = Magnitude(c) * Magnitude(d);
    return left * ((p > q) - (p < q));
}

// The first pixel centre at or right of an edge, row by row from its top end
// down. Row s below the top end, the edge crosses at top.x + ex * s / ey, so
// that pixel is top.x + ceil(ex * s / ey). The walk keeps
// ex * s = (x - top.x) * ey - remainder with 0 <= remainder < ey, and so steps
// a row with no division. On the rows of the edge itself x stays between the
// edge's ends, which keeps the state in 64 bits whatever the vertices.
class EdgeWalk {
public:
    // Starts at row, for top.y <= row < bottom.y.
    EdgeWalk(Vertex top, Vertex bottom, int64_t row) : ey(bottom.y - top.y)
    {
        const int64_t ex = bottom.x - top.x;
        step = ex / ey;
        stepRemainder = ex % ey;
        if (stepRemainder < 0) {
            --step;
            stepRemainder += ey;
        }
        x = top.x;
        const auto s = static_cast<uint64_t>(row - top.y);
        if (s == 0)
            return;
        // |ex| and s are both below 2^32, so the product fits.
        const uint64_t m = Magnitude(ex) * s;
        const auto divisor = static_cast<uint64_t>(ey);
        const auto q = static_cast<int64_t>(m / divisor);
        const auto r = static_cast<int64_t>(m % divisor);
        if (ex < 0) {
            x -= q;
            remainder = r;
        } else if (r != 0) {
            x += q + 1;
            remainder = ey - r;
        } else {
            x += q;
        }
    }

    // Without a branch: on small triangles whether the remainder wraps
    // changes from row to row with no pattern a predictor could follow.
    void Step()
    {
        x += step;
        remainder -= stepRemainder;
        const int64_t wrapped = -static_cast<int64_t>(remainder < 0); // all ones or zero
        remainder += ey & wrapped;
        x -= wrapped;
    }

    int64_t X() const { return x; }
    int64_t Remainder() const { return remainder; }

    int64_t x = 0;

private:
    int64_t ey;
    int64_t remainder = 0;
    int64_t step = 0;
    int64_t stepRemainder = 0;
};

// The same pixels by a fixed-point walk with 32 fraction bits, one add a row.
// Row s below the top end the pixel is top.x + floor(w), w = (ex * s + ey - 1)
// / ey, a multiple of 1 / ey whose fraction is at most 1 - 1 / ey, so any W
// with w <= W < w + 1 / ey has the same floor. The walk starts from the exact
// walk's state at its first row, w rounded up to the fixed point, and adds
// ex / ey rounded up, so k rows on it is above w by less than (k + 1) / 2^32,
// which is at most 1 / ey while (k + 1) * ey <= 2^32. No edge walks more rows
// than the triangle has on the screen, so that holds for every row it fills
// when those rows times the longest edge's ey are at most 2^32. With x within
// 2^29 of the origin, x * 2^32 and ex * 2^32 stay below 2^62 in magnitude.
class FixedWalk {
public:
    static constexpr int fraction = 32;
    static constexpr int64_t one = int64_t{1} << fraction;
    static constexpr int64_t coordinateBound = int64_t{1} << 29;

    // Whether this walk is exact for the triangle a, b, c sorted by y, over
    // rows of the screen.
    static bool Fits(Vertex a, Vertex b, Vertex c, int64_t rows)
    {
        const auto within = [](int64_t v) { return v > -coordinateBound && v < coordinateBound; };
        // ey is below 2^32 and rows below 2^31, so the product fits.
        return rows * (c.y - a.y) <= one && within(a.x) && within(b.x) && within(c.x);
    }

    FixedWalk(Vertex top, Vertex bottom, int64_t row)
    {
        const int64_t ey = bottom.y - top.y;
        int64_t x = top.x;
        int64_t remainder = 0;
        if (row > top.y) {
            const EdgeWalk exact(top, bottom, row);
            x = exact.X();
            remainder = exact.Remainder();
        }
        // Row s's w is x + (ey - 1 - remainder) / ey, from the exact walk's
        // ex * s = (x - top.x) * ey - remainder.
        position = x * one + ((ey - 1 - remainder) * one + ey - 1) / ey;
        const int64_t n = (bottom.x - top.x) * one;
        // Division truncates towards zero, which rounds a negative n up.
        step = n >= 0 ? (n + ey - 1) / ey : n / ey;
    }

    // The floor of the position, for negative ones too: GCC and Clang shift
    // signed values arithmetically.
    int64_t X() const { return position >> fraction; }
    void Step() { position += step; }

private:
    int64_t position;
    int64_t step;
};

// Four pixels' words, and eight: GCC's and Clang's vector extensions, which
// become SSE2 stores on x86-64 (and NEON or scalar stores elsewhere).
using Words4 = uint32_t __attribute__((vector_size(16)));
using Words8 = uint32_t __attribute__((vector_size(32)));

// By reference: clang warns that a 32-byte vector passed by value in code
// built without AVX has another calling convention.
template <class Words>
[[gnu::always_inline]] inline void StoreWords(CColor* p, const Words& words)
{
    std::memcpy(static_cast<void*>(p), &words, sizeof words);
}

// Below this many pixels a row of a triangle is stored by the row loop's own
// vector stores, from it on by Fill's call to the C library.
constexpr size_t inlineSpan = 1024;

// Stores a triangle's row, colour at p[0] to p[count - 1], with stores of
// Words inline in the row loop, where the rows are too short for a call to
// pay: the first and last vector unaligned and overlapping the aligned ones
// between them, so a span costs no loop under two vectors and no per-pixel
// tail.
template <class Words>
struct VectorSpan {
    [[gnu::always_inline]] static inline void Fill(CColor* p, size_t count, CColor colour)
    {
        constexpr size_t lanes = sizeof(Words) / sizeof(uint32_t);
        const uint32_t word = colour.Argb();
        static_assert(lanes <= 8, "spans under one vector are stored in groups of fewer than 8");
        if (count < lanes) {
            StoreUnder8(p, count, word);
            return;
        }
        if (count >= inlineSpan) {
            ::Fill(p, count, colour);
            return;
        }
        Words words = {};
        words += word;
        StoreWords(p, words);
        CColor* const last = p + count - lanes;
        StoreWords(last, words);
        // Aligned stores from the first vector boundary after p; the last store
        // above covers what they leave before the end.
        const auto offset = static_cast<size_t>(reinterpret_cast<uintptr_t>(p) % sizeof(Words));
        CColor* q = p + (sizeof(Words) - offset) / sizeof(CColor);
        for (; q + lanes < last; q += 2 * lanes) {
            StoreWords(q, words);
            StoreWords(q + lanes, words);
        }
        if (q < last)
            StoreWords(q, words);
    }
};

// Fills rows [begin, end) between two edges: from the first pixel at or right
// of the left edge to the last one strictly left of the right edge. That
// keeps a pixel on a left edge and leaves one on a right edge out, so a shared
// edge gives its pixels to exactly one of its two triangles.
template <class Span, class Walk>
[[gnu::always_inline]] inline void FillRows(CScreen& screen, int64_t begin, int64_t end, Walk& leftEdge,
                                            Walk& rightEdge, CColor colour)
{
    // Copies whose addresses never escape stay in registers across the fill's
    // calls, where the callers' walks would be stored and loaded every row.
    Walk left = leftEdge;
    Walk right = rightEdge;
    const int64_t width = screen.width;
    CColor* row = screen.pixels + static_cast<size_t>(begin) * static_cast<size_t>(width);
    for (int64_t y = begin; y < end; ++y) {
        const int64_t from = std::max<int64_t>(left.X(), 0);
        const int64_t to = std::min(right.X(), width);
        if (from < to)
            Span::Fill(row + from, static_cast<size_t>(to - from), colour);
        row += width;
        left.Step();
        right.Step();
    }
    leftEdge = left;
    rightEdge = right;
}

// Rows [begin, end) of the triangle a, b, c sorted by y, the long edge from
// a to c on the left for a positive side.
template <class Span, class Walk>
[[gnu::always_inline]] inline void FillHalves(CScreen& screen, Vertex a, Vertex b, Vertex c, int64_t begin, int64_t end,
                                              int side, CColor colour)
{
    Walk longEdge(a, c, begin);
    const int64_t middle = std::clamp<int64_t>(b.y, begin, end);
    if (begin < middle) {
        Walk upper(a, b, begin);
        if (side > 0) {
            FillRows<Span>(screen, begin, middle, longEdge, upper, colour);
        } else {
            FillRows<Span>(screen, begin, middle, upper, longEdge, colour);
        }
    }
    if (middle < end) {
        Walk lower(b, c, middle);
        if (side > 0) {
            FillRows<Span>(screen, middle, end, longEdge, lower, colour);
        } else {
            FillRows<Span>(screen, middle, end, lower, longEdge, colour);
        }
    }
}

// Triangles of fewer rows than this on the screen keep the exact walk.
constexpr int64_t fixedWalkRows = 16;

// Every row of the array that the triangle spans is crossed by one edge on
// each side, and the third edge's line passes clear of the triangle there, so
// these two decide the row's pixels alone; on the middle vertex's row both
// edges on its side cross at the vertex itself, so either serves. A
// triangle's bottom row holds either its bottom vertex, where the two edges
// meet and leave nothing between them, or a bottom edge, which is not a top
// edge, so the rows filled are [top, bottom).
template <class Span>
[[gnu::always_inline]] inline void FillTriangleWith(CScreen& screen, Vertex a, Vertex b, Vertex c, CColor colour)
{
    if (b.y < a.y)
        std::swap(a, b);
    if (c.y < b.y)
        std::swap(b, c);
    if (b.y < a.y)
        std::swap(a, b);
    const int64_t begin = std::max<int64_t>(a.y, 0);
    const int64_t end = std::min<int64_t>(c.y, screen.height);
    if (begin >= end)
        return;
    // Positive when b lies right of the long edge from a to c (y grows
    // downwards), so that the long edge is the left one; zero for no area.
    const int side = SignOfDifference(b.x - a.x, c.y - a.y, b.y - a.y, c.x - a.x);
    if (side == 0)
        return;
    // The fixed-point walk's set-up costs two divisions an edge more, which
    // a few rows of its cheaper steps repay.
    if (end - begin >= fixedWalkRows && FixedWalk::Fits(a, b, c, end - begin)) {
        FillHalves<Span, FixedWalk>(screen, a, b, c, begin, end, side, colour);
    } else {
        FillHalves<Span, EdgeWalk>(screen, a, b, c, begin, end, side, colour);
    }
}

void FillTriangle4(CScreen& screen, Vertex a, Vertex b, Vertex c, CColor colour)
{
    FillTriangleWith<VectorSpan<Words4>>(screen, a, b, c, colour);
}

// The same with 32-byte stores for the CPUs that have AVX2, and with 64-byte
// ones for those with AVX-512. CURVANEL_CPU_DISPATCH marks the builds where the
// target attribute and __builtin_cpu_supports exist (see Blend() below).
// Measured on an AMD EPYC (Zen 5) against memset of the same pixels, 200
// random triangles of about 26,000 pixels, four runs under heavy load: the
// 16-byte stores took 2.5-2.9 times memset's time, the 32-byte ones 1.1-2.1,
// the 64-byte ones 1.1-1.5 (a call to wmemset each row, before, 1.8-3.0).
#if defined(CURVANEL_CPU_DISPATCH)
__attribute__((target("avx2"))) void FillTriangle8(CScreen& screen, Vertex a, Vertex b, Vertex c, CColor colour)
{
    FillTriangleWith<VectorSpan<Words8>>(screen, a, b, c, colour);
}

// A row of under 16 pixels is one masked store, with no branch on its length
// (masked-off lanes store nothing and cannot fault); longer ones as above.
struct Avx512Span {
    __attribute__((target("avx512f"))) static inline void Fill(CColor* p, size_t count, CColor colour)
    {
        const __m512i v = _mm512_set1_epi32(static_cast<int>(colour.Argb()));
        if (count < 16) {
            _mm512_mask_storeu_epi32(p, static_cast<__mmask16>((1U << count) - 1), v);
            return;
        }
        if (count >= inlineSpan) {
            ::Fill(p, count, colour);
            return;
        }
        _mm512_storeu_si512(p, v);
        CColor* const last = p + count - 16;
        _mm512_storeu_si512(last, v);
        const auto offset = static_cast<size_t>(reinterpret_cast<uintptr_t>(p) % 64);
        CColor* q = p + (64 - offset) / sizeof(CColor);
        for (; q + 16 < last; q += 32) {
            _mm512_storeu_si512(q, v);
            _mm512_storeu_si512(q + 16, v);
        }
        if (q < last)
            _mm512_storeu_si512(q, v);
    }
};

// flatten: the row loop is a template without the target, so only inlining
// all of it here puts the AVX-512 stores inside it.
__attribute__((target("avx512f"), flatten)) void FillTriangle16(CScreen& screen, Vertex a, Vertex b, Vertex c,
                                                                CColor colour)
{
    FillTriangleWith<Avx512Span>(screen, a, b, c, colour);
}

const bool fillAvx2 = __builtin_cpu_supports("avx2");
const bool fillAvx512 = __builtin_cpu_supports("avx512f");
#endif

} // namespace

void CScreen::FillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
#if defined(CURVANEL_CPU_DISPATCH)
    // The wider rows exist only where the build compiled them (x86-64 with
    // the CPU dispatch), and run only on a CPU found at load to have them.
    if (fillAvx512) {
        FillTriangle16(*this, {x0, y0}, {x1, y1}, {x2, y2}, colour);
        return;
    }
    if (fillAvx2) {
        FillTriangle8(*this, {x0, y0}, {x1, y1}, {x2, y2}, colour);
        return;
    }
#endif
    FillTriangle4(*this, {x0, y0}, {x1, y1}, {x2, y2}, colour);
}

bool CScreen::Clip(const CImage& image, int x, int y, int sx, int sy, int w, int h, Copy& copy) const
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    // In 64 bits, so that no sum of int coordinates overflows. Within the
    // image first, then within the screen, where image pixel (u, v) lands at
    // (u + dx, v + dy).
    const int64_t dx = int64_t{x} - sx;
    const int64_t dy = int64_t{y} - sy;
    const int64_t left = std::max({int64_t{sx}, int64_t{0}, -dx});
    const int64_t top = std::max({int64_t{sy}, int64_t{0}, -dy});
    const int64_t right = std::min({int64_t{sx} + w, int64_t{image.width}, width - dx});
    const int64_t bottom = std::min({int64_t{sy} + h, int64_t{image.height}, height - dy});
    if (left >= right || top >= bottom)
        return false;
    copy.from = image.argb.data() + top * image.width + left;
    copy.to = pixels + (top + dy) * width + (left + dx);
    copy.width = right - left;
    copy.rows = bottom - top;
    return true;
}

void CScreen::Draw(const CImage& image, int x, int y, int sx, int sy, int w, int h)
{
    Copy c{};
    if (!Clip(image, x, y, sx, sy, w, h, c))
        return;
    const auto bytes = static_cast<size_t>(c.width) * sizeof(CColor);
    for (int64_t row = 0; row < c.rows; ++row)
        std::memcpy(static_cast<void*>(c.to + row * width), c.from + row * image.width, bytes);
}

namespace {

// Source over, for one pixel: (s * a + d * (255 - a) + 128) / 255 is
// (t + t / 256) / 256 for t = s * a + d * (255 - a) + 128, exactly, since t
// stays below 65536. The alpha byte blends with a source of 255, which makes
// it a + da * (255 - a) / 255. A = 255 and a = 0 need no branch: the rounding
// gives back s and d exactly.
inline CColor BlendPixel(CColor s, CColor d)
{
    const unsigned a = s.a;
    const auto mix = [a](unsigned sc, unsigned dc) {
        const unsigned t = sc * a + dc * (255 - a) + 128;
        return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    return CColor(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a));
}

// CURVANEL_CPU_DISPATCH is set by the build for x86-64 Linux with GCC or clang
// only: the loop needs their target attribute and __builtin_cpu_supports, and
// mingw-w64's GCC does not align the stack for AVX spills.
#if defined(CURVANEL_CPU_DISPATCH)
// The SSE2 loop below on eight pixels at a time, for the CPUs that have AVX2;
// returns how many pixels it blended. AVX2's unpacks and packs work within
// each 128-bit half, so the pixels come back in their order.
__attribute__((target("avx2"))) inline __m256i BlendHalfAvx2(__m256i sv, __m256i dv)
{
    const __m256i alphaSource = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    __m256i a = _mm256_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    sv = _mm256_or_si256(sv, alphaSource);
    __m256i t = _mm256_sub_epi16(_mm256_slli_epi16(dv, 8), dv);
    t = _mm256_add_epi16(t, _mm256_mullo_epi16(_mm256_sub_epi16(sv, dv), a));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) size_t BlendAvx2(const CColor* from, CColor* to, size_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; count - i >= 8; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i low = BlendHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = BlendHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

const bool haveAvx2 = __builtin_cpu_supports("avx2");
#endif

// Lays count pixels of from over to by BlendPixel's rule.
void Blend(const CColor* from, CColor* to, size_t count)
{
    size_t i = 0;
    // Only where the build gave the AVX2 loop (above), and only on a CPU that has it.
#if defined(CURVANEL_CPU_DISPATCH)
    if (haveAvx2)
        i = BlendAvx2(from, to, count);
#endif
#if defined(__SSE2__)
    // Every x86-64 CPU has SSE2, where the four channels of two pixels blend in
    // one 16-bit vector: GCC at -O2 vectorises none of the scalar loop, which
    // took 1.3-2 times as long as SDL's blit on the AMD EPYC measured
    // (bench/PictureBench.cpp); this loop is 2.8-4.3 times as fast as that
    // blit, and the AVX2 one 5.4-6.1 times. An #if because the vector type
    // exists only where the instruction set does.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaSource = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i half = _mm_set1_epi16(128);
    const auto blendHalf = [&](__m128i sv, __m128i dv) {
        __m128i a = _mm_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        sv = _mm_or_si128(sv, alphaSource);
        // t = d * 256 - d + (s - d) * a + 128 with one multiply: the
        // products wrap in 16 bits, but t itself lies in [0, 65535].
        __m128i t = _mm_sub_epi16(_mm_slli_epi16(dv, 8), dv);
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_sub_epi16(sv, dv), a));
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; count - i >= 4; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i low = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        to[i] = BlendPixel(from[i], to[i]);
}

} // namespace

void CScreen::DrawBlended(const CImage& image, int x, int y, int sx, int sy, int w, int h)
{
    Copy c{};
    if (!Clip(image, x, y, sx, sy, w, h, c))
        return;
    for (int64_t row = 0; row < c.rows; ++row)
        Blend(c.from + row * image.width, c.to + row * width, static_cast<size_t>(c.width));
}
