// CScreen::FillTriangle(): the exact edge walks, the fixed-point walk that
// replaces them where it is as exact, and the row stores at each vector width.
#include "CScreen.h"

#include "CCpuChoice.h"
#include "CScreenSpans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
// The AVX-512 row stores' intrinsics, in the builds that compile them.
#if defined(CURVANEL_CPU_DISPATCH)
#include <immintrin.h>
#endif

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
        const uint32_t word = CScreenSpans::Word(colour);
        static_assert(lanes <= 8, "spans under one vector are stored in groups of fewer than 8");
        if (count < lanes) {
            CScreenSpans::StoreUnder8(p, count, word);
            return;
        }
        if (count >= inlineSpan) {
            CScreenSpans::Fill(p, count, colour);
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
    const int64_t width = screen.Width();
    CColor* row = screen.Pixels() + static_cast<size_t>(begin) * static_cast<size_t>(width);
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
// a to c on the left for a positive side, handed to rows(begin, end, left
// edge, right edge) a half at a time.
template <class Walk, class Rows>
[[gnu::always_inline]] inline void WalkHalves(Vertex a, Vertex b, Vertex c, int64_t begin, int64_t end, int side,
                                              Rows& rows)
{
    Walk longEdge(a, c, begin);
    const int64_t middle = std::clamp<int64_t>(b.y, begin, end);
    if (begin < middle) {
        Walk upper(a, b, begin);
        if (side > 0) {
            rows(begin, middle, longEdge, upper);
        } else {
            rows(begin, middle, upper, longEdge);
        }
    }
    if (middle < end) {
        Walk lower(b, c, middle);
        if (side > 0) {
            rows(middle, end, longEdge, lower);
        } else {
            rows(middle, end, lower, longEdge);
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
// edge, so the rows walked are [top, bottom). FillTriangle() and
// ShadeTriangle() both take their rows from here, which keeps their pixels
// the same. Before the first row, start(orientation) learns the sign of
// (b - a) x (c - a) for the vertices as given, which the sort below turns
// into the side of the middle vertex at the cost of a sign a swap.
template <class Start, class Rows>
[[gnu::always_inline]] inline void WalkTriangle(int64_t height, Vertex a, Vertex b, Vertex c, Start&& start,
                                                Rows&& rows)
{
    int parity = 1;
    if (b.y < a.y) {
        std::swap(a, b);
        parity = -parity;
    }
    if (c.y < b.y) {
        std::swap(b, c);
        parity = -parity;
    }
    if (b.y < a.y) {
        std::swap(a, b);
        parity = -parity;
    }
    const int64_t begin = std::max<int64_t>(a.y, 0);
    const int64_t end = std::min<int64_t>(c.y, height);
    if (begin >= end)
        return;
    // Positive when b lies right of the long edge from a to c (y grows
    // downwards), so that the long edge is the left one; zero for no area.
    const int side = SignOfDifference(b.x - a.x, c.y - a.y, b.y - a.y, c.x - a.x);
    if (side == 0)
        return;
    start(side * parity);
    // The fixed-point walk's set-up costs two divisions an edge more, which
    // a few rows of its cheaper steps repay.
    if (end - begin >= fixedWalkRows && FixedWalk::Fits(a, b, c, end - begin)) {
        WalkHalves<FixedWalk>(a, b, c, begin, end, side, rows);
    } else {
        WalkHalves<EdgeWalk>(a, b, c, begin, end, side, rows);
    }
}

template <class Span>
[[gnu::always_inline]] inline void FillTriangleWith(CScreen& screen, Vertex a, Vertex b, Vertex c, CColor colour)
{
    WalkTriangle(
        screen.Height(), a, b, c, [](int) {},
        [&](int64_t begin, int64_t end, auto& left, auto& right)
            __attribute__((always_inline)) { FillRows<Span>(screen, begin, end, left, right, colour); });
}

// One edge's function, (b - a) x (p - a), as a plane over the pixels: its
// value at pixel (x, y) is origin + x * dx + y * dy. With the winding's sign
// applied its value at a covered pixel lies in [0, 2 * area], below 2^64 for
// any int32 vertices, so uint64_t arithmetic, which wraps, gives it exactly
// even where the products on the way overflow.
struct EdgePlane {
    EdgePlane(Vertex a, Vertex b)
        : origin(static_cast<uint64_t>(b.y - a.y) * static_cast<uint64_t>(a.x) -
                 static_cast<uint64_t>(b.x - a.x) * static_cast<uint64_t>(a.y)),
          dx(a.y - b.y), dy(b.x - a.x)
    {
    }

    uint64_t origin;
    int64_t dx;
    int64_t dy;
};

void FillTriangle4(CScreen& screen, Vertex a, Vertex b, Vertex c, CColor colour)
{
    FillTriangleWith<VectorSpan<Words4>>(screen, a, b, c, colour);
}

// The same with 32-byte stores for the CPUs that have AVX2, and with 64-byte
// ones for those with AVX-512, in the builds where CURVANEL_CPU_DISPATCH marks
// that the target attribute exists (CCpuChoice.cpp). Measured on an AMD EPYC
// (Zen 5) against memset of the same pixels, 200 random triangles of about
// 26,000 pixels, four runs under heavy load: the 16-byte stores took 2.5-2.9
// times memset's time, the 32-byte ones 1.1-2.1, the 64-byte ones 1.1-1.5 (a
// call to wmemset each row, before, 1.8-3.0).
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
        const __m512i v = _mm512_set1_epi32(static_cast<int>(CScreenSpans::Word(colour)));
        if (count < 16) {
            _mm512_mask_storeu_epi32(p, static_cast<__mmask16>((1U << count) - 1), v);
            return;
        }
        if (count >= inlineSpan) {
            CScreenSpans::Fill(p, count, colour);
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

#endif

} // namespace

void CScreen::FillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    if (pixels == nullptr) {
        Unbuffered("CScreen::FillTriangle");
        return;
    }
    if (width <= 0 || height <= 0)
        return;
    switch (CCpuChoice::Width()) {
#if defined(CURVANEL_CPU_DISPATCH)
    // Only the builds with the CPU dispatch compiled the wider rows.
    case 64:
        FillTriangle16(*this, {x0, y0}, {x1, y1}, {x2, y2}, colour);
        return;
    case 32:
        FillTriangle8(*this, {x0, y0}, {x1, y1}, {x2, y2}, colour);
        return;
#endif
    default:
        FillTriangle4(*this, {x0, y0}, {x1, y1}, {x2, y2}, colour);
    }
}

int32_t CScreen::WalkSpans(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, SpanBatch& batch,
                           SpanCall call, void* context) const
{
    if (pixels == nullptr) {
        Unbuffered("CScreen::ShadeTriangle");
        return 0;
    }
    if (width <= 0 || height <= 0)
        return 0;
    const Vertex v0 = {x0, y0};
    const Vertex v1 = {x1, y1};
    const Vertex v2 = {x2, y2};
    SpanPlane& plane = batch.plane; // set by start() before any row is handed on
    // Each weight is the function of the edge opposite its vertex, its sign
    // turned by the winding, so that it is positive inside either way round.
    const auto start = [&](int orientation) __attribute__((always_inline))
    {
        const EdgePlane edges[3] = {{v1, v2}, {v2, v0}, {v0, v1}};
        const bool turned = orientation < 0;
        for (int i = 0; i < 3; ++i) {
            plane.origin[i] = turned ? 0 - edges[i].origin : edges[i].origin;
            plane.dx[i] = turned ? -edges[i].dx : edges[i].dx;
            plane.dy[i] = turned ? -edges[i].dy : edges[i].dy;
        }
    };
    const int64_t w = width;
    SpanRow* const rows = batch.rows;
    int32_t count = 0;
    // Inlined, with the walks and the count in locals, for FillRows()'s reason.
    WalkTriangle(
        height, v0, v1, v2,
        start, [&](int64_t begin, int64_t end, auto& leftEdge, auto& rightEdge) __attribute__((always_inline)) {
            auto left = leftEdge;
            auto right = rightEdge;
            int32_t n = count;
            for (int64_t y = begin; y < end; ++y) {
                const int64_t from = std::max<int64_t>(left.X(), 0);
                const int64_t to = std::min(right.X(), w);
                if (from < to) {
                    rows[n] = {static_cast<int32_t>(y), static_cast<int32_t>(from), static_cast<int32_t>(to)};
                    if (++n == spanBatch) {
                        call(context, batch, spanBatch);
                        n = 0;
                    }
                }
                left.Step();
                right.Step();
            }
            count = n;
            leftEdge = left;
            rightEdge = right;
        });
    return count;
}
