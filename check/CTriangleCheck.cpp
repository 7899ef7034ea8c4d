#include "CTriangleCheck.h"

#include "CCheckLoop.h"
#include "CCheckReport.h"
#include "CTriangleOracle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Case = CTriangleCheck::Case;
using Triangle = CTriangleCheck::Triangle;

// Grouped by what they tell, each group's simplest first, so that the first
// failure is the plainest one a fault has: zero area, single pixels, which
// edges own the pixels on them (each case twice, once wound each way),
// slivers, clipping, coordinates that 32-bit and 64-bit arithmetic get
// wrong, then the meshes, where a pixel filled twice or left out between two
// triangles shows.
const std::vector<Case>& Table()
{
    static const std::vector<Case> table = {
        {{{3, 2, 3, 2, 3, 2}}, 8, 6, "three equal vertices fill nothing", 0},
        {{{1, 1, 5, 4, 1, 1}}, 8, 6, "two equal vertices fill nothing", 0},
        {{{1, 1, 4, 2, 7, 3}}, 8, 6, "three vertices on one line fill nothing", 0},

        {{{2, 2, 3, 2, 2, 3}}, 8, 6, "the smallest triangle: one pixel, at its top left vertex", 1},
        {{{2, 2, 2, 3, 3, 2}}, 8, 6, "the same, wound the other way", 1},
        {{{3, 2, 3, 3, 2, 3}}, 8, 6, "the smallest triangle the other way up: no pixel of its own", 0},

        {{{1, 1, 6, 1, 1, 4}}, 8, 6, "a top edge and a left edge own the pixels on them", 11},
        {{{1, 1, 1, 4, 6, 1}}, 8, 6, "the same, wound the other way", 11},
        {{{6, 4, 1, 4, 6, 1}}, 8, 6, "a bottom edge and a right edge do not", 4},
        {{{6, 4, 6, 1, 1, 4}}, 8, 6, "the same, wound the other way", 4},
        {{{1, 0, 7, 3, 2, 5}}, 8, 6, "no edge along an axis", 12},
        {{{1, 0, 2, 5, 7, 3}}, 8, 6, "the same, wound the other way", 12},

        {{{0, 2, 7, 2, 0, 3}}, 8, 6, "a sliver one row high", 7},
        {{{0, 1, 7, 2, 0, 2}}, 8, 6, "a sliver between two rows of pixel centres", 0},
        {{{3, 0, 4, 5, 3, 5}}, 8, 6, "a sliver one column wide", 4},

        // Off the array the triangle goes on unseen: what shows is the part of
        // the whole triangle that lies on the array.
        {{{3, -5, 12, 3, 2, 6}}, 16, 9, "across the top edge", 39},
        {{{-6, 1, 6, 4, -3, 8}}, 16, 9, "across the left edge", 14},
        {{{10, 4, 22, 6, 12, 14}}, 16, 9, "across the right and bottom edges", 20},
        {{{-20, -20, 60, -20, -20, 60}}, 16, 9, "over the whole array", 144},
        {{{16, 0, 24, 0, 16, 8}}, 16, 9, "just off the right side", 0},
        {{{15, 0, 24, 0, 15, 8}}, 16, 9, "its left edge along the last column", 8},
        {{{0, -8, 15, -1, 0, -1}}, 16, 9, "its bottom edge just above the top row", 0},

        // Far vertices: float has no room for every integer beyond 2^24 nor
        // double beyond 2^53, and at the limits of int32 the products of two
        // differences need more than 64 bits. A pixel centre a hair from an
        // edge tells a fill that rounds them: its two products round to one
        // number, and it lands on the edge.
        {{{-1000, -1000, 3000, -1000, -1000, 3000}}, 16, 9, "a thousand pixels out on every side", 144},
        {{{-1000000, -1000000, 3000000, -1000000, -1000000, 3000000}},
         16,
         9,
         "a million pixels out on every side",
         144},
        {{{-10000000, 0, 10000001, 4, 8, 16}}, 16, 9, "an edge 20 million long, a hair from a pixel centre", 97},
        {{{76187476, 114170190, -68100225, -102051127, -97741155, -73943055}},
         16,
         9,
         "an edge 200 million long, a hair from a pixel centre",
         119},
        {{{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX}},
         16,
         9,
         "over the whole int32 range, covering the array",
         144},
        {{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}},
         16,
         9,
         "over the whole int32 range, missing the array",
         0},
        {{{INT32_MIN, 0, INT32_MAX, 0, INT32_MAX, 8}},
         16,
         9,
         "a row a billionth of a pixel inside an edge 2^32 long",
         80},
        {{{-2147483478, -1706974062, 2147483529, 1706974107, 15, 2147483647}},
         16,
         9,
         "an edge 2^32 long, a hair from a pixel centre",
         28},

        // Meshes: every pixel of the union once, none between the triangles.
        {{{1, 1, 5, 1, 1, 5}, {5, 1, 5, 5, 1, 5}},
         8,
         6,
         "a square of two triangles, its diagonal through pixel centres",
         16},
        {{{2, 0, 10, 0, 6, 4}, {10, 0, 10, 8, 6, 4}, {2, 8, 10, 8, 6, 4}, {2, 0, 2, 8, 6, 4}},
         12,
         9,
         "a fan of four triangles, both windings",
         64},
        {{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX},
          {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX}},
         16,
         9,
         "two triangles over the whole int32 range, sharing the diagonal",
         144},
    };
    return table;
}

// Triangle i's coverage as three rules would have it: the fill's own
// (top-left), and the mistakes of an edge rule that learners make.
enum class Rule { topLeft, everyEdge, noEdge, clockwiseOnly };

// Tests the point against the three edges in turn. A point strictly outside one edge is rejected
// under every rule; the rules differ in what they do with a point exactly on an edge's line.
bool Covers(const Triangle& t, Rule rule, int32_t px, int32_t py)
{
    if (rule == Rule::topLeft)
        return CTriangleOracle::Covers(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, px, py);
    const int turn = CTriangleOracle::Turn(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
    // Without an orientation there is no inside: every side below would be multiplied by 0 and
    // count as on the edge, so everyEdge would cover the whole plane.
    if (turn == 0)
        return false;
    const int32_t xs[] = {t.x0, t.x1, t.x2};
    const int32_t ys[] = {t.y0, t.y1, t.y2};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // Multiplying by the triangle's own turn makes the inside positive for both windings, so
        // one comparison serves clockwise and anticlockwise vertices.
        const int side = turn * CTriangleOracle::Turn(xs[i], ys[i], xs[j], ys[j], px, py);
        // Zero means on the line through the edge, perhaps beyond its ends; such a point still
        // fails against one of the other edges. Under everyEdge a zero passes both tests below and
        // the loop goes on.
        if (side > 0)
            continue;
        if (side < 0 || rule == Rule::noEdge)
            return false;
        if (rule == Rule::clockwiseOnly) {
            // Top or left as if every triangle were wound clockwise.
            const long long ex = static_cast<long long>(xs[j]) - xs[i];
            // The differences are taken in 64 bits because INT32_MAX - INT32_MIN is 4294967295,
            // which does not fit in int32.
            const long long ey = static_cast<long long>(ys[j]) - ys[i];
            // On the screen y grows downwards, so a clockwise triangle runs right along its top
            // edge and up along its left edges. Given (1,1), (1,4), (6,1), which turns
            // anticlockwise, the left edge runs down and the top edge runs left, so both lose
            // their pixels.
            if (!(ey == 0 ? ex > 0 : ey < 0))
                return false;
        }
    }
    return true;
}

CImage Picture(const Case& c, size_t count)
{
    CImage image(c.width, c.height, CTriangleCheck::background.Argb());
    for (size_t i = 0; i < count; ++i) {
        const Triangle& t = c.triangles[i];
        CTriangleOracle::Fill(image.pixels.data(), c.width, c.height, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                              CTriangleCheck::ColourOf(i));
    }
    return image;
}

// The largest product of two differences of the vertices' coordinates, as
// large as the edge functions' products get over the bounding box: below
// 2^64, since every difference is below 2^32.
uint64_t LargestProduct(const Triangle& t)
{
    const long long xs[] = {t.x0, t.x1, t.x2};
    const long long ys[] = {t.y0, t.y1, t.y2};
    uint64_t largest = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            largest = std::max({largest, static_cast<uint64_t>(std::llabs(xs[i] - xs[j])),
                                static_cast<uint64_t>(std::llabs(ys[i] - ys[j]))});
        }
    }
    return largest * largest;
}

// What a fill that rounds or overflows its edge functions gets wrong at
// products this large, or nothing while float holds them.
std::string Rounding(uint64_t product)
{
    if (product > uint64_t{1} << 62) {
        return "the edge functions' products here come near 2^64: double rounds them (it holds every integer only "
               "up to 2^53, float up to 2^24) and int64 overflows past 2^63: work them out in integers wider than "
               "64 bits";
    }
    if (product > uint64_t{1} << 53) {
        return "the edge functions' products here exceed 2^53, where double no longer holds every integer and "
               "rounds them (float already beyond 2^24): work them out in 64-bit integers";
    }
    if (product > uint64_t{1} << 24) {
        return "the edge functions' products here exceed 2^24, where float no longer holds every integer: work "
               "them out in 64-bit integers";
    }
    return {};
}

// Returns what the pixels triangle i stored (those of its colour in actual,
// the array after its call) have in common with a mistake learners often
// make, or nothing.
std::string Hint(const Case& c, size_t i, const CImage& expected, const CImage& actual)
{
    const Triangle& t = c.triangles[i];
    const uint32_t own = CTriangleCheck::ColourOf(i).Argb();
    const auto same = [&](const Triangle& shape, Rule rule) {
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (Covers(shape, rule, x, y) != (actual.At(x, y) == own))
                    return false;
            }
        }
        return true;
    };
    if (CTriangleOracle::Turn(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2) == 0)
        return "a triangle of zero area (equal vertices, or all three on one line) fills nothing";
    // A triangle wound anticlockwise can match a faulty rule of either kind; the winding is the likelier cause.
    const bool anticlockwise = CTriangleOracle::Turn(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2) < 0;
    if (anticlockwise && same(t, Rule::clockwiseOnly)) {
        return "which pixels of the edges are filled depends on the order of the vertices: when the triangle turns "
               "anticlockwise, swap two vertices before deciding which edges are top or left ones";
    }
    if (same(t, Rule::everyEdge)) {
        return "the pixels whose centres lie on a bottom or a right edge are filled too: only top and left edges "
               "own the pixels on them, or triangles that share an edge both fill it";
    }
    if (same(t, Rule::noEdge)) {
        return "the pixels whose centres lie on a top or a left edge are left out: those edges own the pixels on "
               "them, or triangles that share an edge leave a gap between them";
    }
    const auto clamp = [](int32_t v, int size) { return std::clamp(v, 0, size - 1); };
    const Triangle clamped = {clamp(t.x0, c.width),  clamp(t.y0, c.height), clamp(t.x1, c.width),
                              clamp(t.y1, c.height), clamp(t.x2, c.width),  clamp(t.y2, c.height)};
    const bool moved = clamped.x0 != t.x0 || clamped.y0 != t.y0 || clamped.x1 != t.x1 || clamped.y1 != t.y1 ||
                       clamped.x2 != t.x2 || clamped.y2 != t.y2;
    if (moved && same(clamped, Rule::topLeft)) {
        return "these are the pixels of the triangle with its vertices clamped into the array, which changes its "
               "shape: clip the rows and columns you visit, never the vertices";
    }
    const auto isBackground = [](CColor v) { return v == CTriangleCheck::background; };
    if (std::equal(actual.pixels.begin(), actual.pixels.end(), expected.pixels.begin(),
                   [&](CColor a, CColor e) { return isBackground(a) == isBackground(e); }))
        return "the right pixels, but not in the colour passed in";
    return Rounding(LargestProduct(t));
}

std::string Vertices(const Triangle& t)
{
    // Six numbers of up to 11 characters, 16 characters of punctuation and the terminator need at
    // most 83 bytes.
    char text[160];
    std::snprintf(text, sizeof text, "(%d, %d), (%d, %d), (%d, %d)", static_cast<int>(t.x0), static_cast<int>(t.y0),
                  static_cast<int>(t.x1), static_cast<int>(t.y1), static_cast<int>(t.x2), static_cast<int>(t.y2));
    return text;
}

// Returns an unfinished line without a full stop or newline: Check() ends it with a newline, while
// Describe() may go on with the pixel count.
std::string Shape(const Case& c)
{
    const std::string size =
        " in an array " + std::to_string(c.width) + " wide and " + std::to_string(c.height) + " high";
    if (c.triangles.size() == 1)
        return "the triangle " + Vertices(c.triangles[0]) + size;
    return "a mesh of " + std::to_string(c.triangles.size()) + " triangles" + size;
}

const CCheckLoop::Words words = {"triangle",
                                 "the fill",
                                 "a triangle fill",
                                 "a fill that visits every pixel of a far triangle's bounding box takes as long as "
                                 "the box is large; visit only the rows and columns of the array",
                                 "visit only the rows and columns of the array that the triangle covers",
                                 CTriangleCheck::background,
                                 CTriangleCheck::ColourOf};

const CCheckLoop& Loop()
{
    static const CCheckLoop loop(words, Table().size());
    return loop;
}

// The case as the loop runs it: a call of fill for each triangle, in a colour of its own.
CCheckLoop::Case Bound(CTriangleCheck::FillFunction fill, const Case& c)
{
    return {c.what,
            Shape(c),
            c.width,
            c.height,
            c.triangles.size(),
            [fill, &c](CScreen& screen, size_t i) {
                const Triangle& t = c.triangles[i];
                fill(screen, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, CTriangleCheck::ColourOf(i));
            },
            [&c](size_t n) { return Picture(c, n); },
            [&c](size_t i) { return Vertices(c.triangles[i]); },
            [&c](size_t i, const CImage& expected, const CImage& actual, int storedTwice) {
                std::string hint = Hint(c, i, expected, actual);
                if (storedTwice > 0 && hint.empty()) {
                    return std::string("a pixel filled by two triangles of a mesh lies on their shared edge, which "
                                       "belongs to one of them only");
                }
                return hint;
            }};
}

} // namespace

CColor CTriangleCheck::ColourOf(size_t i)
{
    static constexpr CColor colours[] = {ink,
                                         CColor(0, 160, 255, 255),
                                         CColor(0, 200, 80, 255),
                                         CColor(230, 40, 200, 255),
                                         CColor(255, 255, 255, 255),
                                         CColor(140, 90, 255, 255),
                                         CColor(255, 80, 60, 255),
                                         CColor(120, 220, 220, 255)};
    // The index wraps at eight, so triangle 8 gets ink again. None of the colours equals
    // background, which the checks rely on to tell a filled pixel from an untouched one, and a
    // mesh of up to eight triangles has no two alike.
    return colours[i % (sizeof colours / sizeof colours[0])];
}

const std::vector<CTriangleCheck::Case>& CTriangleCheck::Cases()
{
    return Table();
}

CTriangleCheck::Outcome CTriangleCheck::Check(FillFunction fill, const Case& c)
{
    return Loop().Check(Bound(fill, c));
}

CTriangleCheck::Outcome CTriangleCheck::CheckAll(FillFunction fill)
{
    return Loop().CheckAll([fill](size_t i) { return Bound(fill, Table()[i]); });
}

bool CTriangleCheck::WritePictures(const Outcome& outcome, const std::string& folder, const std::string& name)
{
    return CCheckReport::WritePictures(outcome, folder, name);
}

std::string CTriangleCheck::Describe(const Outcome& outcome)
{
    return Loop().Describe(outcome);
}

int CTriangleCheck::Main(int argc, char* argv[], FillFunction fill, std::FILE* out)
{
    return Loop().Main(argc, argv, out, [fill](size_t i) { return Bound(fill, Table()[i]); });
}
