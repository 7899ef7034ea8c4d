#include "CDepthCheck.h"

#include "CCheckLoop.h"
#include "CCheckReport.h"
#include "CTriangleCheck.h"
#include "CTriangleOracle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

using Case = CDepthCheck::Case;
using Triangle = CDepthCheck::Triangle;
using Vertex = CDepthOracle::Vertex;

constexpr uint32_t farthest = CDepthBuffer::farthest;
// A triangle over the whole array and well beyond it, at depth z.
constexpr Triangle Backdrop(uint32_t z)
{
    return {{-4, -4, z}, {40, -4, z}, {-4, 30, z}};
}

// Grouped by what they tell, so that the first failure is the plainest one a
// fault has: the clear and the test's direction, what a later triangle does
// over an earlier one (nearer, farther, at the same depth, behind one that
// failed), then where and how the depth is worked out (at the centre, each
// vertex with its own weight, rounded down), then depths and vertices at
// the ends of their ranges, and two meshes that cross in depth.
const std::vector<Case>& Table()
{
    static const std::vector<Case> table = {
        {{{{1, 1, 100}, {10, 1, 100}, {1, 6, 100}}}, 12, 8, "one triangle, nearer than the buffer's old depths"},
        {{{{1, 1, 0xC0000000U}, {10, 1, 0xC0000000U}, {1, 6, 0xC0000000U}}},
         12,
         8,
         "one triangle beyond the buffer's old depths, which only the clear lets through"},
        {{Backdrop(2000), {{2, 1, 1000}, {10, 2, 1000}, {4, 7, 1000}}},
         12,
         8,
         "a nearer triangle drawn over a farther one"},
        {{{{2, 1, 1000}, {10, 2, 1000}, {4, 7, 1000}}, Backdrop(2000)},
         12,
         8,
         "a farther triangle drawn after a nearer one stays behind it"},
        {{{{2, 1, 1500}, {10, 2, 1500}, {4, 7, 1500}}, Backdrop(1500)},
         12,
         8,
         "two triangles at one depth: the first drawn keeps the pixels they share"},
        {{Backdrop(farthest)}, 12, 8, "a triangle at the farthest depth never shows: no depth is less than it"},
        {{{{2, 1, 1000}, {10, 2, 1000}, {4, 7, 1000}}, Backdrop(3000), Backdrop(2000)},
         12,
         8,
         "a triangle that fails the test leaves the depths as they were, which a third one meets"},

        // Depth 100 x: at the pixels' centres it is below 350 for x <= 3, at
        // their corners (x + 0.5, y + 0.5) for x <= 2 only.
        {{Backdrop(350), {{0, 0, 0}, {16, 0, 1600}, {0, 16, 0}}},
         12,
         8,
         "the depth at the pixel's centre, the point (x, y)"},
        // Depth 100 x + 200 y, each vertex's depth with its own weight.
        {{Backdrop(650), {{0, 0, 0}, {16, 0, 1600}, {0, 16, 3200}}},
         12,
         8,
         "each vertex's depth weighted by the edge opposite it"},
        // Depth 1000 x / 12: 166.67 at x = 2, which rounded down passes 167.
        {{Backdrop(167), {{0, 0, 0}, {12, 0, 1000}, {0, 12, 0}}}, 12, 8, "depths rounded down"},
        // The same across the left edge: the whole triangle's depths, not a clipped one's.
        {{Backdrop(2500), {{-6, 1, 0}, {9, 4, 3000}, {-3, 8, 6000}}},
         12,
         8,
         "across the left edge, with the depths of the whole triangle"},

        // Float holds every 256th integer near 2^32 only: both depths below
        // round to 0xFFFFF000, and the nearer one no longer passes.
        {{Backdrop(0xFFFFF010U), {{1, 1, 0xFFFFF008U}, {10, 1, 0xFFFFF008U}, {1, 6, 0xFFFFF008U}}},
         12,
         8,
         "two depths 8 apart near the far end of the range"},
        {{Backdrop(1610623473U),
          {{-1000000, -1000000, 0}, {3000000, -1000000, farthest}, {-1000000, 3000000, 0x80000000U}}},
         16,
         9,
         "a million pixels out on every side, depths across the whole range"},
        // Depth 2^31 + (y - x) / 2 or so: behind the backdrop at 2^31 below the diagonal.
        {{Backdrop(0x80000000U),
          {{INT32_MAX, INT32_MIN, 0}, {INT32_MAX, INT32_MAX, 0x80000000U}, {INT32_MIN, INT32_MAX, farthest}}},
         16,
         9,
         "over the whole int32 range, depths across the whole range"},

        // Two squares of two triangles, depth 100 + 100 x and 1300 - 100 x:
        // each in front on its own side, equal at x = 6, where the first keeps it.
        {{{{0, 0, 100}, {12, 0, 1300}, {0, 8, 100}},
          {{12, 0, 1300}, {12, 8, 1300}, {0, 8, 100}},
          {{0, 0, 1300}, {12, 0, 100}, {0, 8, 1300}},
          {{12, 0, 100}, {12, 8, 100}, {0, 8, 1300}}},
         12,
         8,
         "two squares that cross in depth, equal along a column"},
    };
    return table;
}

// The rule, and the mistakes learners make with it, as the pixels they give.
enum class Rule {
    exact,
    notCleared,
    reversed,
    equalPasses,
    depthNotStored,
    storedOnFailure,
    atCorner,
    nearest,
    wrongWeights,
};

// The depth the rule would take at pixel (x, y) of t.
uint32_t DepthBy(Rule rule, const Triangle& t, int32_t x, int32_t y)
{
    switch (rule) {
    case Rule::atCorner:
        return CDepthOracle::DepthAt(t.a, t.b, t.c, 2 * int64_t{x} + 1, 2 * int64_t{y} + 1, false);
    case Rule::nearest:
        return CDepthOracle::DepthAt(t.a, t.b, t.c, 2 * int64_t{x}, 2 * int64_t{y}, true);
    case Rule::wrongWeights: {
        // Vertex i's depth with the weight of the edge from vertex i to i + 1.
        const Vertex a = {t.a.x, t.a.y, t.b.z};
        const Vertex b = {t.b.x, t.b.y, t.c.z};
        const Vertex c = {t.c.x, t.c.y, t.a.z};
        return CDepthOracle::Depth(a, b, c, x, y);
    }
    default:
        return CDepthOracle::Depth(t.a, t.b, t.c, x, y);
    }
}

bool Passes(Rule rule, uint32_t depth, uint32_t held)
{
    if (rule == Rule::reversed)
        return depth > held;
    if (rule == Rule::equalPasses)
        return depth <= held;
    return depth < held;
}

// The array after the first count triangles of c, by rule.
CImage Picture(const Case& c, size_t count, Rule rule)
{
    CImage image(c.width, c.height, CDepthCheck::background.Argb());
    std::vector<uint32_t> depths(image.pixels.size(), rule == Rule::notCleared ? CDepthCheck::leftover : farthest);
    for (size_t i = 0; i < count; ++i) {
        const Triangle& t = c.triangles[i];
        if (rule == Rule::exact) {
            CDepthOracle::Fill(image.pixels.data(), depths.data(), c.width, c.height, t.a, t.b, t.c,
                               CDepthCheck::ColourOf(i));
            continue;
        }
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                if (!CTriangleOracle::Covers(t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, x, y))
                    continue;
                uint32_t& held = depths[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(c.width)];
                const uint32_t depth = DepthBy(rule, t, x, y);
                const bool passes = Passes(rule, depth, held);
                if (passes)
                    image.Set(x, y, CDepthCheck::ColourOf(i).Argb());
                if ((passes && rule != Rule::depthNotStored) || rule == Rule::storedOnFailure)
                    held = depth;
            }
        }
    }
    return image;
}

struct Mistake {
    Rule rule;
    const char* hint;
};

const Mistake mistakes[] = {
    {Rule::notCleared, "these are the pixels of a buffer that still holds the previous frame's depths: clear every "
                       "depth to the value the clear is given (CDepthBuffer::farthest) before the first triangle"},
    {Rule::reversed, "the test is the wrong way round: smaller is nearer, so a pixel passes when its depth is less "
                     "than the one held"},
    {Rule::equalPasses, "a pixel at a depth equal to the one held passed: the test is strictly less (< not <=), so of "
                        "two triangles at one depth the one drawn first keeps the pixel"},
    {Rule::storedOnFailure, "a pixel that failed the test had its depth stored all the same: one that fails keeps "
                            "both its colour and its depth"},
    {Rule::depthNotStored, "the depths of the pixels that passed were not stored, so each triangle is tested against "
                           "the cleared buffer: store the new depth with the colour"},
    {Rule::nearest, "these depths are rounded to the nearest integer: the rule rounds down, floor(sum(w_i z_i) / "
                    "sum(w_i)), as integer division does"},
    {Rule::atCorner, "these depths are taken at the pixels' corners, (x + 0.5, y + 0.5): the pixel's centre is the "
                     "point (x, y), where its coverage is decided too"},
    {Rule::wrongWeights, "each vertex's depth has another vertex's weight: vertex i's weight is the edge function of "
                         "the edge opposite it, from vertex i + 1 to vertex i + 2"},
};

// The largest weight a pixel of t can have times its largest depth, as a
// double: how far past 2^53 or 2^63 the numerator goes.
double LargestProduct(const Triangle& t)
{
    const double xs[] = {double(t.a.x), double(t.b.x), double(t.c.x)};
    const double ys[] = {double(t.a.y), double(t.b.y), double(t.c.y)};
    const double width = *std::max_element(xs, xs + 3) - *std::min_element(xs, xs + 3);
    const double height = *std::max_element(ys, ys + 3) - *std::min_element(ys, ys + 3);
    return width * height * double(std::max({t.a.z, t.b.z, t.c.z}));
}

std::string Arithmetic(const Triangle& t)
{
    const double product = LargestProduct(t);
    if (product >= 9223372036854775808.0) {
        return "the weights times the depths here pass 2^63, where int64 overflows and double rounds: work the "
               "numerator out in integers wider than 64 bits, and divide it exactly";
    }
    if (std::max({t.a.z, t.b.z, t.c.z}) > (uint32_t{1} << 24)) {
        return "these depths pass 2^24, beyond which float no longer holds every integer: work the depth out in "
               "integers, rounding down once at the end";
    }
    return {};
}

// What the pixels after triangle i have in common with a mistake learners
// often make, or nothing.
std::string Hint(const Case& c, size_t i, const CImage& actual)
{
    for (const Mistake& m : mistakes) {
        if (Picture(c, i + 1, m.rule).pixels == actual.pixels)
            return m.hint;
    }
    // A pixel of the triangle's colour that it does not cover: the fill's pixels are wrong, whatever the depths.
    const Triangle& t = c.triangles[i];
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            if (actual.At(x, y) == CDepthCheck::ColourOf(i).Argb() &&
                !CTriangleOracle::Covers(t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, x, y)) {
                return "the triangle filled a pixel it does not cover: check the fill's pixels alone with "
                       "CTriangleCheck first";
            }
        }
    }
    return Arithmetic(t);
}

std::string Vertices(const Triangle& t)
{
    char text[200];
    std::snprintf(text, sizeof text, "(%d, %d, z %u), (%d, %d, z %u), (%d, %d, z %u)", static_cast<int>(t.a.x),
                  static_cast<int>(t.a.y), static_cast<unsigned>(t.a.z), static_cast<int>(t.b.x),
                  static_cast<int>(t.b.y), static_cast<unsigned>(t.b.z), static_cast<int>(t.c.x),
                  static_cast<int>(t.c.y), static_cast<unsigned>(t.c.z));
    return text;
}

std::string Shape(const Case& c)
{
    const std::string size =
        " in an array " + std::to_string(c.width) + " wide and " + std::to_string(c.height) + " high";
    if (c.triangles.size() == 1)
        return "the triangle " + Vertices(c.triangles[0]) + size;
    return std::to_string(c.triangles.size()) + " triangles" + size;
}

const char* const picturesName = "depth";

const CCheckLoop::Words words = {"triangle",
                                 "the fill",
                                 "a depth-tested triangle fill",
                                 "a fill that visits every pixel of a far triangle's bounding box takes as long as "
                                 "the box is large; visit only the rows and columns of the array",
                                 "visit only the rows and columns of the array that the triangle covers",
                                 CDepthCheck::background,
                                 CDepthCheck::ColourOf};

const CCheckLoop& Loop()
{
    static const CCheckLoop loop(words, Table().size());
    return loop;
}

// The case as the loop runs it: the buffer made and cleared before the
// first triangle, then a call of fill for each, in a colour of its own. The
// buffer lives where the calls run (a child process, on POSIX systems), and
// the calls see it through the colours they leave.
CCheckLoop::Case Bound(CDepthCheck::ClearFunction clear, CDepthCheck::FillFunction fill, const Case& c)
{
    auto depth = std::make_shared<std::unique_ptr<CDepthBuffer>>();
    return {c.what,
            Shape(c),
            c.width,
            c.height,
            c.triangles.size(),
            [clear, fill, &c, depth](CScreen& screen, size_t i) {
                if (i == 0) {
                    *depth = std::make_unique<CDepthBuffer>(c.width, c.height);
                    (*depth)->Clear(CDepthCheck::leftover);
                    if (clear != nullptr) {
                        clear(**depth, farthest);
                    } else {
                        (*depth)->Clear(farthest);
                    }
                }
                const Triangle& t = c.triangles[i];
                fill(screen, **depth, t.a.x, t.a.y, t.a.z, t.b.x, t.b.y, t.b.z, t.c.x, t.c.y, t.c.z,
                     CDepthCheck::ColourOf(i));
            },
            [&c](size_t n) { return Picture(c, n, Rule::exact); },
            [&c](size_t i) { return Vertices(c.triangles[i]); },
            [&c](size_t i, const CImage&, const CImage& actual, int) { return Hint(c, i, actual); }};
}

// A later triangle rightly stores over an earlier one's pixels where it is
// nearer, so the loop's count of pixels stored twice says nothing here.
CCheckOutcome Judged(CCheckOutcome outcome)
{
    outcome.storedTwice = 0;
    return outcome;
}

} // namespace

CColor CDepthCheck::ColourOf(size_t i)
{
    // The triangle checker's, so that a learner reads the same colours in both reports.
    return CTriangleCheck::ColourOf(i);
}

const std::vector<CDepthCheck::Case>& CDepthCheck::Cases()
{
    return Table();
}

CDepthCheck::Outcome CDepthCheck::Check(ClearFunction clear, FillFunction fill, const Case& c)
{
    return Judged(Loop().Check(Bound(clear, fill, c)));
}

CDepthCheck::Outcome CDepthCheck::CheckAll(ClearFunction clear, FillFunction fill)
{
    return Judged(Loop().CheckAll([clear, fill](size_t i) { return Bound(clear, fill, Table()[i]); }));
}

bool CDepthCheck::WritePictures(const Outcome& outcome, const std::string& folder, const std::string& name)
{
    return CCheckReport::WritePictures(outcome, folder, name);
}

std::string CDepthCheck::Describe(const Outcome& outcome)
{
    return Loop().Describe(outcome);
}

int CDepthCheck::Main(int argc, char* argv[], FillFunction fill, std::FILE* out)
{
    return Main(argc, argv, nullptr, fill, out);
}

int CDepthCheck::Main(int argc, char* argv[], ClearFunction clear, FillFunction fill, std::FILE* out)
{
    std::string folder;
    const std::string stem = std::string("FOLDER/") + picturesName;
    const std::string usage = "checks a depth-tested triangle fill on " + std::to_string(Table().size()) +
                              " cases; on a failure writes " + stem + ".expected.png and " + stem + ".actual.png";
    if (!CCheckReport::ReadFolder(argc, argv, usage, out, folder))
        return 1;
    const Outcome outcome = CheckAll(clear, fill);
    std::fputs(Describe(outcome).c_str(), out);
    if (outcome.passed)
        return 0;
    if (!outcome.expected.pixels.empty())
        CCheckReport::ShowPictures(outcome, folder, picturesName, out);
    return 1;
}
