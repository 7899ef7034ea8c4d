#include "CCanvas.h"
#include "DrawingTest.h"
#include "ImageMatch.h"
#include "check/CLineCheck.h"
#include "check/CLineOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::string Name(int x0, int y0, int x1, int y1)
{
    return "line_" + std::to_string(x0) + "_" + std::to_string(y0) + "_" + std::to_string(x1) + "_" +
           std::to_string(y1);
}

// Draws one segment on a blank canvas and compares it with the oracle, then
// leaves the canvas blank again. Rubbing out the expected pixels and then
// comparing the whole store, guard bands included, with a blank one keeps this
// cheap enough for hundreds of thousands of segments under the sanitizers.
testing::AssertionResult DrawsTheOracle(CCanvas& canvas, int x0, int y0, int x1, int y1)
{
    const int w = canvas.screen.Width();
    const int h = canvas.screen.Height();
    canvas.screen.Line(x0, y0, x1, y1, ink);
    const CLineOracle::Points expected = CLineOracle::Pixels(x0, y0, x1, y1, w, h);
    bool match = true;
    for (const auto& [x, y] : expected) {
        match = match && canvas.screen.GetPixel(x, y) == ink;
        canvas.screen.SetPixel(x, y, background);
    }
    if (match && canvas.Blank())
        return testing::AssertionSuccess();

    const std::string name = Name(x0, y0, x1, y1);
    if (canvas.GuardChanges() > 0)
        return testing::AssertionFailure() << name << ": stored outside the array";
    canvas.screen.Clear(background);
    canvas.screen.Line(x0, y0, x1, y1, ink);
    return SameImage(canvas.Image(), InkedPicture(w, h, expected), name);
}

} // namespace

// The checker's table holds each of these cases; the pixels were worked out by hand.
TEST(Line, TellingCasesSetExactlyTheListedPixels)
{
    struct Case {
        int x0, y0, x1, y1;
        CLineOracle::Points pixels;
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
    const std::vector<CLineCheck::Case>& table = CLineCheck::Cases();
    for (const Case& c : cases) {
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&c](const CLineCheck::Case& t) {
                                    return t.x0 == c.x0 && t.y0 == c.y0 && t.x1 == c.x1 && t.y1 == c.y1 &&
                                           t.width == 8 && t.height == 6;
                                }))
            << Name(c.x0, c.y0, c.x1, c.y1) << " is missing from the checker's table";
        CCanvas canvas(8, 6, background);
        canvas.screen.Line(c.x0, c.y0, c.x1, c.y1, ink);
        EXPECT_TRUE(SameImage(canvas.Image(), InkedPicture(8, 6, c.pixels), Name(c.x0, c.y0, c.x1, c.y1)));
        EXPECT_EQ(CLineOracle::Pixels(c.x0, c.y0, c.x1, c.y1, 8, 6), c.pixels) << "the oracle disagrees with the table";
    }
}

// The table a learner's rasteriser is checked on: every octant, axis and
// diagonal each way, ties, the array's edges and corners, long segments, and
// segments partly or wholly off the array, out to the limits of int. Off the
// array the walk goes on unseen: what shows is exactly the part of the whole
// segment that lies on the array, wherever its ends are.
TEST(Line, EveryCaseOfTheCheckersTableMatchesTheOracle)
{
    for (const CLineCheck::Case& c : CLineCheck::Cases()) {
        const std::string name = Name(c.x0, c.y0, c.x1, c.y1);
        CCanvas canvas(c.width, c.height, background);
        EXPECT_TRUE(DrawsTheOracle(canvas, c.x0, c.y0, c.x1, c.y1));
        const CLineOracle::Points expected = CLineOracle::Pixels(c.x0, c.y0, c.x1, c.y1, c.width, c.height);
        EXPECT_EQ(expected.size(), static_cast<size_t>(c.visible)) << name << " (" << c.what << ")";
        if (canvas.screen.Contains(c.x0, c.y0) && canvas.screen.Contains(c.x1, c.y1)) {
            const long long dx = std::llabs(static_cast<long long>(c.x1) - c.x0);
            const long long dy = std::llabs(static_cast<long long>(c.y1) - c.y0);
            const long long steps = std::max(dx, dy);
            EXPECT_EQ(expected.size(), static_cast<size_t>(steps == 0 ? 0 : steps + 1)) << name;
        }
    }
}

TEST(Line, RandomSegmentsMatchTheClosedForm)
{
    SeededRandom seeded("Line.Random");
    std::mt19937& random = seeded.random;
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
        ASSERT_TRUE(DrawsTheOracle(canvas, x0, y0, x1, y1)) << "segment " << i;
    }
}

// Every segment of up to 9 steps each way, from a pixel with room all round
// and from the corners, where the ends touch the edges: each length, slope and
// direction the short segments' own path draws, and the lengths either side
// of where longer ones take another.
TEST(Line, EveryShortSegmentMatchesTheClosedForm)
{
    const int w = 40;
    const int h = 30;
    const std::pair<int, int> starts[] = {{20, 15}, {0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    CCanvas canvas(w, h, background);
    for (const auto& [x0, y0] : starts) {
        for (int dy = -9; dy <= 9; ++dy) {
            for (int dx = -9; dx <= 9; ++dx)
                ASSERT_TRUE(DrawsTheOracle(canvas, x0, y0, x0 + dx, y0 + dy));
        }
    }
}

TEST(Line, RandomClippedSegmentsMatchTheClosedForm)
{
    SeededRandom seeded("Line.RandomClipped");
    std::mt19937& random = seeded.random;
    std::uniform_int_distribution<int> anyInt(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> nearEdge(0, 1000);
    // A coordinate within 1000 of either end of the int range, or anywhere in it.
    const auto far = [&]() {
        switch (random() % 3) {
        case 0:
            return INT_MIN + nearEdge(random);
        case 1:
            return INT_MAX - nearEdge(random);
        default:
            return anyInt(random);
        }
    };

    int w = 0;
    int h = 0;
    std::unique_ptr<CCanvas> canvas;
    for (int i = 0; i < 300000; ++i) {
        if (i % 1000 == 0) {
            std::tie(w, h) = RandomSize(random);
            canvas = std::make_unique<CCanvas>(w, h, background);
        }
        std::uniform_int_distribution<int> xs(-3 * w, 4 * w);
        std::uniform_int_distribution<int> ys(-3 * h, 4 * h);
        int x0 = xs(random);
        int y0 = ys(random);
        int x1 = xs(random);
        int y1 = ys(random);
        switch (i % 4) {
        case 1:
            // One end far out.
            x1 = far();
            y1 = far();
            break;
        case 2: {
            // Both ends far out, on a line through a point of the screen, so
            // that most of these are seen.
            x0 = far();
            y0 = far();
            x1 = static_cast<int>(random() % static_cast<uint32_t>(w));
            y1 = static_cast<int>(random() % static_cast<uint32_t>(h));
            long long bx = 0;
            long long by = 0;
            for (int shift = 0; shift < 33; ++shift) {
                bx = x1 + ((static_cast<long long>(x1) - x0) >> shift);
                by = y1 + ((static_cast<long long>(y1) - y0) >> shift);
                if (bx >= INT_MIN && bx <= INT_MAX && by >= INT_MIN && by <= INT_MAX)
                    break;
            }
            x1 = static_cast<int>(bx);
            y1 = static_cast<int>(by);
            break;
        }
        case 3:
            x0 = far();
            y0 = far();
            x1 = far();
            y1 = far();
            break;
        default:
            break;
        }
        ASSERT_TRUE(DrawsTheOracle(*canvas, x0, y0, x1, y1)) << "segment " << i << " on " << w << "x" << h;
    }
}

// Long and shallow (or steep) segments are drawn as runs along the major axis,
// whose lengths are the whole part of major / minor plus a carry. The slopes
// here put run ends on exact halves (major a multiple of minor, or of half of
// it) and next to them, both on the array and as long as 2^32 steps through
// it, where the carries need more than 32 bits.
TEST(Line, RunsOfEverySlopeAndLengthMatchTheClosedForm)
{
    const uint32_t seed = Seed("Line.Runs");
    SCOPED_TRACE("CURVANEL_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);
    const int w = 97;
    const int h = 71;
    const auto pick = [&](long long lo, long long hi) {
        return std::uniform_int_distribution<long long>(lo, hi)(random);
    };

    CCanvas canvas(w, h, background);
    for (int i = 0; i < 40000; ++i) {
        const bool far = i % 2 == 1;
        const long long whole = pick(1, 40);
        // Far segments cross the array near their middle, ends up to 2^31 away.
        const long long minor = far ? pick(1, ((1LL << 32) - (1LL << 22)) / (whole + 1)) : pick(1, 96 / (whole + 1));
        long long rest = 0;
        switch (pick(0, 4)) {
        case 0:
            rest = 0;
            break;
        case 1:
            rest = minor / 2;
            break;
        case 2:
            rest = std::max(0LL, minor - 1);
            break;
        case 3:
            rest = std::min(1LL, minor - 1);
            break;
        default:
            rest = pick(0, minor - 1);
            break;
        }
        const long long major = whole * minor + rest;
        const bool xMajor = pick(0, 1) == 0;
        long long dx = (xMajor ? major : minor) * (pick(0, 1) == 0 ? 1 : -1);
        long long dy = (xMajor ? minor : major) * (pick(0, 1) == 0 ? 1 : -1);
        long long x0 = 0;
        long long y0 = 0;
        if (far) {
            const long long cx = pick(0, w - 1);
            const long long cy = pick(0, h - 1);
            // Moved along itself by up to 2^20 steps, so the array is not always at the middle.
            const long long shift = pick(-(1LL << 20), 1LL << 20);
            x0 = cx - dx / 2 - shift * dx / major;
            y0 = cy - dy / 2 - shift * dy / major;
        } else {
            // Ends on the array where the segment fits, else one end off it.
            x0 = dx >= 0 ? pick(0, std::max(0LL, w - 1 - dx)) : pick(std::min<long long>(-dx, w - 1), w - 1);
            y0 = dy >= 0 ? pick(0, std::max(0LL, h - 1 - dy)) : pick(std::min<long long>(-dy, h - 1), h - 1);
        }
        const auto x1 = static_cast<int>(x0 + dx);
        const auto y1 = static_cast<int>(y0 + dy);
        ASSERT_TRUE(DrawsTheOracle(canvas, static_cast<int>(x0), static_cast<int>(y0), x1, y1)) << "segment " << i;
    }
}
