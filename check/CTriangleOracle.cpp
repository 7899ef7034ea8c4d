#include "CTriangleOracle.h"

#include <algorithm>

namespace {

// A signed 128-bit integer in two's complement, as two words: enough for a
// product of two 64-bit values and sums of a few such. Written out because
// not every target's compiler has a 128-bit type.
struct Wide {
    uint64_t hi;
    uint64_t lo;
};

Wide Negate(Wide v)
{
    const uint64_t lo = ~v.lo + 1;
    return {~v.hi + (lo == 0 ? 1U : 0U), lo};
}

Wide Add(Wide a, Wide b)
{
    const uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1U : 0U), lo};
}

Wide Product(int64_t a, int64_t b)
{
    const bool negative = (a < 0) != (b < 0);
    const uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    constexpr uint64_t low32 = 0xFFFFFFFFU;
    const uint64_t p00 = (ua & low32) * (ub & low32);
    const uint64_t p01 = (ua & low32) * (ub >> 32);
    const uint64_t p10 = (ua >> 32) * (ub & low32);
    const uint64_t p11 = (ua >> 32) * (ub >> 32);
    const uint64_t middle = (p00 >> 32) + (p01 & low32) + (p10 & low32);
    const Wide magnitude = {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & low32)};
    return negative ? Negate(magnitude) : magnitude;
}

int SignOf(Wide v)
{
    if ((v.hi >> 63) != 0)
        return -1;
    return v.hi == 0 && v.lo == 0 ? 0 : 1;
}

using Point = CTriangleOracle::Point;

// The cross product of b - a and p - a: positive when p lies clockwise of
// the direction from a to b on the screen.
Wide Cross(Point a, Point b, int64_t px, int64_t py)
{
    const int64_t ex = int64_t{b.first} - a.first;
    const int64_t ey = int64_t{b.second} - a.second;
    return Add(Product(ex, py - a.second), Negate(Product(ey, px - a.first)));
}

// The polygon's orientation: the sign of twice its area.
int Orientation(const Point* v, size_t count)
{
    Wide sum = {0, 0};
    for (size_t i = 1; i + 1 < count; ++i)
        sum = Add(sum, Cross(v[0], v[i], v[i + 1].first, v[i + 1].second));
    return SignOf(sum);
}

// One edge's part of the rule: whether (px, py) lies on the polygon's side of
// the line through a and b, or on that line with the edge a top or a left one.
// orientation is the polygon's, so that "the polygon's side" of every edge is
// where orientation * Cross() is positive.
bool OnInsideOf(Point a, Point b, int orientation, int64_t px, int64_t py)
{
    const int side = orientation * SignOf(Cross(a, b, px, py));
    if (side != 0)
        return side > 0;
    const int64_t ex = int64_t{b.first} - a.first;
    const int64_t ey = int64_t{b.second} - a.second;
    // Top: horizontal, with the point just below the edge inside. Left: not
    // horizontal, with the point just to the right of it inside. Cross() of
    // those points is ex and -ey.
    if (ey == 0)
        return orientation * (ex > 0 ? 1 : -1) > 0;
    return orientation * (ey > 0 ? -1 : 1) > 0;
}

} // namespace

int CTriangleOracle::Turn(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return SignOf(Cross({x0, y0}, {x1, y1}, x2, y2));
}

bool CTriangleOracle::CoversConvex(const Point* vertices, size_t count, int32_t px, int32_t py)
{
    const int orientation = Orientation(vertices, count);
    if (orientation == 0)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const Point a = vertices[i];
        const Point b = vertices[(i + 1) % count];
        if (a != b && !OnInsideOf(a, b, orientation, px, py))
            return false;
    }
    return true;
}

bool CTriangleOracle::Covers(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px,
                             int32_t py)
{
    const Point triangle[] = {{x0, y0}, {x1, y1}, {x2, y2}};
    return CoversConvex(triangle, 3, px, py);
}

void CTriangleOracle::Fill(CColor* pixels, int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    const Point triangle[] = {{x0, y0}, {x1, y1}, {x2, y2}};
    FillConvex(pixels, width, height, triangle, 3, colour);
}

void CTriangleOracle::FillConvex(CColor* pixels, int32_t width, int32_t height, const Point* vertices, size_t count,
                                 CColor colour)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || count < 3)
        return;
    const int orientation = Orientation(vertices, count);
    if (orientation == 0)
        return;
    int64_t left = vertices[0].first;
    int64_t right = left;
    int64_t top = vertices[0].second;
    int64_t bottom = top;
    for (size_t i = 1; i < count; ++i) {
        left = std::min<int64_t>(left, vertices[i].first);
        right = std::max<int64_t>(right, vertices[i].first);
        top = std::min<int64_t>(top, vertices[i].second);
        bottom = std::max<int64_t>(bottom, vertices[i].second);
    }
    // Every pixel the polygon covers lies in its bounding box.
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, width - 1);
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, height - 1);
    if (left > right || top > bottom)
        return;
    const auto at = [&](int64_t x, int64_t y) -> CColor& {
        return pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
    };

    if ((right - left + 1) * (bottom - top + 1) <= 4096) {
        for (int64_t y = top; y <= bottom; ++y) {
            for (int64_t x = left; x <= right; ++x) {
                if (CoversConvex(vertices, count, static_cast<int32_t>(x), static_cast<int32_t>(y)))
                    at(x, y) = colour;
            }
        }
        return;
    }

    // Along a row each edge's test changes its answer at most once, so the
    // covered pixels of the row are one run, and the ends of the run are where
    // the edges' tests change.
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t first = left;
        int64_t last = right;
        for (size_t i = 0; i < count && first <= last; ++i) {
            const Point a = vertices[i];
            const Point b = vertices[(i + 1) % count];
            if (a == b)
                continue;
            const auto inside = [&](int64_t x) { return OnInsideOf(a, b, orientation, x, y); };
            const int64_t ey = int64_t{b.second} - a.second;
            if (ey == 0) {
                if (!inside(first))
                    first = last + 1;
                continue;
            }
            // Moving right takes the point onto the inside of the edge when
            // the inside lies to the right.
            const bool insideRight = OnInsideOf(a, b, orientation, int64_t{a.first} + 1, a.second);
            if (insideRight) {
                // The first x in [first, last] inside, if any.
                if (!inside(last)) {
                    first = last + 1;
                    continue;
                }
                int64_t lo = first - 1; // outside, or before the range
                int64_t hi = last;      // inside
                while (hi - lo > 1) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    (inside(mid) ? hi : lo) = mid;
                }
                first = hi;
            } else {
                if (!inside(first)) {
                    first = last + 1;
                    continue;
                }
                int64_t lo = first;    // inside
                int64_t hi = last + 1; // outside, or after the range
                while (hi - lo > 1) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    (inside(mid) ? lo : hi) = mid;
                }
                last = lo;
            }
        }
        for (int64_t x = first; x <= last; ++x)
            at(x, y) = colour;
    }
}
