#include "CCanvas.h"
#include "ImageMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

constexpr CColor background(0, 0, 0, 255);
constexpr CColor ink(0xFF, 0x80, 0x40, 0xFF);

// The pixels of the segment by the closed form, in walking order: the minor
// coordinate is the exact offset rounded to nearest, halves away from the start.
Points ClosedForm(int x0, int y0, int x1, int y1)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const long long adx = std::llabs(dx);
    const long long ady = std::llabs(dy);
    Points points;
    if (adx >= ady && adx > 0) {
        for (long long k = 0; k <= adx; ++k)
            points.emplace_back(x0 + sx * k, y0 + sy * ((2 * ady * k + adx) / (2 * adx)));
    } else if (ady > 0) {
        for (long long k = 0; k <= ady; ++k)
            points.emplace_back(x0 + sx * ((2 * adx * k + ady) / (2 * ady)), y0 + sy * k);
    }
    return points;
}

CImage Expected(int w, int h, const Points& points)
{
    CImage image(w, h, background.Argb());
    for (const auto& [x, y] : points)
        image.Set(x, y, ink.Argb());
    return image;
}

std::string Name(int x0, int y0, int x1, int y1)
{
    return "line_" + std::to_string(x0) + "_" + std::to_string(y0) + "_" + std::to_string(x1) + "_" +
           std::to_string(y1);
}

} // namespace

TEST(Line, TellingCasesSetExactlyTheListedPixels)
{
    struct Case {
        int x0, y0, x1, y1;
        Points pixels;
    };
    const Case cases[] = {
        {2, 3, 2, 3, {}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // Reversed, the half-way ties resolve towards the other end.
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 1, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
        {5, 5, 0, 5, {{5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}}},
        {7, 1, 7, 4, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}},
        {0, 0, 1, 0, {{0, 0}, {1, 0}}},
        {0, 0, 0, 1, {{0, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        CCanvas canvas(8, 6, background);
        canvas.screen.Line(c.x0, c.y0, c.x1, c.y1, ink);
        EXPECT_TRUE(SameImage(canvas.Image(), Expected(8, 6, c.pixels), Name(c.x0, c.y0, c.x1, c.y1)));
        if (!c.pixels.empty()) {
            EXPECT_EQ(ClosedForm(c.x0, c.y0, c.x1, c.y1), c.pixels) << "the closed form disagrees with the table";
        }
    }
}

// Every direction from one centre, long enough to show ties and slopes: each
// octant, both axes and both diagonals, each way.
TEST(Line, EveryDirectionMatchesTheClosedForm)
{
    const std::pair<int, int> directions[] = {
        {7, 3}, {3, 7},  {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7}, {7, -3}, {9, 0},   {-9, 0},
        {0, 9}, {0, -9}, {6, 6},  {-6, 6}, {-6, -6}, {6, -6},  {8, 4},  {4, 8},  {-8, -4}, {-4, -8},
    };
    const int cx = 10;
    const int cy = 10;
    for (const auto& [dx, dy] : directions) {
        CCanvas canvas(21, 21, background);
        canvas.screen.Line(cx, cy, cx + dx, cy + dy, ink);
        const Points expected = ClosedForm(cx, cy, cx + dx, cy + dy);
        ASSERT_EQ(expected.size(), static_cast<size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
        EXPECT_TRUE(SameImage(canvas.Image(), Expected(21, 21, expected), Name(cx, cy, cx + dx, cy + dy)));
    }
}

// The corners of the array: the first pixel, the last one, and whole edges.
TEST(Line, ReachesEveryEdgeOfTheArray)
{
    const int w = 16;
    const int h = 9;
    const int edges[][4] = {
        {0, 0, w - 1, h - 1}, {w - 1, h - 1, 0, 0},     {w - 1, 0, 0, h - 1}, {0, h - 1, w - 1, 0},
        {0, 0, w - 1, 0},     {0, h - 1, w - 1, h - 1}, {0, 0, 0, h - 1},     {w - 1, h - 1, w - 1, 0},
    };
    for (const auto& e : edges) {
        CCanvas canvas(w, h, background);
        canvas.screen.Line(e[0], e[1], e[2], e[3], ink);
        EXPECT_TRUE(SameImage(canvas.Image(), Expected(w, h, ClosedForm(e[0], e[1], e[2], e[3])),
                              Name(e[0], e[1], e[2], e[3])));
    }
}

TEST(Line, RandomSegmentsMatchTheClosedForm)
{
    // Seeded from the test's name, so a failure reruns the same segments;
    // CURVANEL_SEED picks another run.
    const char* seedText = std::getenv("CURVANEL_SEED");
    const auto seed = seedText != nullptr ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10))
                                          : static_cast<uint32_t>(std::hash<std::string>{}("Line.Random"));
    SCOPED_TRACE("CURVANEL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const int w = 160;
    const int h = 120;
    std::uniform_int_distribution<int> xs(0, w - 1);
    std::uniform_int_distribution<int> ys(0, h - 1);
    std::uniform_int_distribution<int> shortSpan(-4, 4);

    CCanvas canvas(w, h, background);
    for (int i = 0; i < 10000; ++i) {
        const int x0 = xs(random);
        const int y0 = ys(random);
        int x1 = xs(random);
        int y1 = ys(random);
        if (i % 4 == 0) {
            // Short segments, where slopes are coarse and ties are common.
            x1 = std::clamp(x0 + shortSpan(random), 0, w - 1);
            y1 = std::clamp(y0 + shortSpan(random), 0, h - 1);
        }
        canvas.screen.Clear(background);
        canvas.screen.Line(x0, y0, x1, y1, ink);
        const Points expected = ClosedForm(x0, y0, x1, y1);
        ASSERT_TRUE(SameImage(canvas.Image(), Expected(w, h, expected), Name(x0, y0, x1, y1))) << "segment " << i;
    }
}
