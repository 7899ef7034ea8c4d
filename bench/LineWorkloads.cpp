/*
 * Builds the segment lists that the line benchmarks draw, some from formulas and some from seeded
 * generators. Named picks a builder by workload name and fixes its count, reach and seed.
 * LineCount.cpp then takes its number of passes from IsBig and, for one peer, cuts the list down
 * with VisibleParts. The builders share no state: each seeded one owns its generator, so the order
 * of calls does not change a result.
 */
#include "LineWorkloads.h"

#include "app/CFigure.h"
#include "check/CLineOracle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <utility>

namespace LineWorkloads {

std::vector<CSegment> Figure()
{
    std::vector<CSegment> segments;
    segments.reserve(CFigure::segments);
    for (int k = 1; k <= CFigure::segments; ++k) {
        // Sample k - 1 was the end of the segment before, so the segments form a chain.
        const CFigure::CPixel a = CFigure::Map(CFigure::Sample(k - 1));
        const CFigure::CPixel b = CFigure::Map(CFigure::Sample(k));
        segments.push_back({a.x, a.y, b.x, b.y});
    }
    return segments;
}

std::vector<CSegment> Short(int count, uint32_t seed)
{
    // The standard fixes this generator's output but not how the distributions map it, so another
    // standard library may give other segments for the same seed.
    std::mt19937 random(seed);
    // The margin of 8 exceeds the largest span of 7, so no end needs clipping: x starts in 8..631
    // and ends in 1..638.
    std::uniform_int_distribution<int> xs(8, width - 9);
    std::uniform_int_distribution<int> ys(8, height - 9);
    std::uniform_int_distribution<int> span(-7, 7);
    std::vector<CSegment> segments;
    while (static_cast<int>(segments.size()) < count) {
        const int x = xs(random);
        const int y = ys(random);
        const int dx = span(random);
        const int dy = span(random);
        // The longer side plus one is the pixel count, so 2 to 7 here gives 3 to 8 pixels. A
        // rejected draw still advances the generator and does not count.
        if (std::max(std::abs(dx), std::abs(dy)) >= 2)
            segments.push_back({x, y, x + dx, y + dy});
    }
    return segments;
}

std::vector<CSegment> Wireframe()
{
    // 89 steps round the ring, 28 round the tube, tilted so that the edges
    // point every way and shorten as they turn from the viewer.
    constexpr int around = 89;
    constexpr int tube = 28;
    constexpr double ring = 90;
    constexpr double thickness = 32;
    constexpr double tilt = 1.0472; // 60 degrees about x
    constexpr double turn = 0.3491; // then 20 about y
    constexpr double fullTurn = 6.283185307179586;
    // Rotation keeps lengths, so every corner lies within 90 + 32 = 122 pixels of the screen's
    // centre, before rounding. Depth is dropped without perspective. Index 89 or 28 is a full
    // turn, which closes the ring without a modulo.
    const auto corner = [&](int i, int j) {
        const double t = fullTurn * i / around;
        const double f = fullTurn * j / tube;
        const double reach = ring + thickness * std::cos(f);
        const double x = reach * std::cos(t);
        const double y0 = reach * std::sin(t);
        const double z0 = thickness * std::sin(f);
        const double y = y0 * std::cos(tilt) - z0 * std::sin(tilt);
        const double z = y0 * std::sin(tilt) + z0 * std::cos(tilt);
        return std::pair<int, int>{static_cast<int>(std::lround(0.5 * width + x * std::cos(turn) + z * std::sin(turn))),
                                   static_cast<int>(std::lround(0.5 * height + y))};
    };
    std::vector<CSegment> segments;
    segments.reserve(size_t{3} * around * tube);
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            // Each quad's edge along the ring, along the tube, and the diagonal
            // that splits it into two triangles.
            const auto [ax, ay] = corner(i, j);
            // The quad's other two sides belong to its neighbours, so each edge is listed once.
            for (const auto& [bx, by] : {corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1)})
                segments.push_back({ax, ay, bx, by});
        }
    }
    return segments;
}

std::vector<CSegment> Long(int count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> xs(0, width - 1);
    std::uniform_int_distribution<int> ys(0, height - 1);
    std::vector<CSegment> segments;
    // A negative count would turn into a huge size here and make reserve throw.
    segments.reserve(static_cast<size_t>(count));
    // Braces evaluate left to right, which fixes the order of the four draws; function arguments
    // would not. Both ends may fall on one pixel.
    for (int i = 0; i < count; ++i)
        segments.push_back({xs(random), ys(random), xs(random), ys(random)});
    return segments;
}

std::vector<CSegment> Rows()
{
    std::vector<CSegment> segments;
    segments.reserve(height);
    for (int y = 0; y < height; ++y)
        segments.push_back(y % 2 == 0 ? CSegment{0, y, width - 1, y} : CSegment{width - 1, y, 0, y});
    return segments;
}

std::vector<CSegment> Columns()
{
    std::vector<CSegment> segments;
    segments.reserve(width);
    for (int x = 0; x < width; ++x)
        segments.push_back(x % 2 == 0 ? CSegment{x, 0, x, height - 1} : CSegment{x, height - 1, x, 0});
    return segments;
}

std::vector<CSegment> Far(int count, int reach, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> xs(0, width - 1);
    std::uniform_int_distribution<int> ys(0, height - 1);
    std::vector<CSegment> segments;
    while (static_cast<int>(segments.size()) < count) {
        // Through two pixels of the screen, stretched both ways.
        const int px = xs(random);
        const int py = ys(random);
        const long long dx = xs(random) - px;
        const long long dy = ys(random) - py;
        const long long longer = std::max(std::llabs(dx), std::llabs(dy));
        // Also keeps the division below from dividing by zero when both pixels coincide.
        if (longer < 100)
            continue;
        // One whole factor for both axes keeps the slope exact. With reach 1000000, pixels (100,
        // 200) and (300, 250) give t = 5000 and ends (-999900, -49800) and (1000100, 450200). A
        // reach below longer would give t = 0 and a single point.
        const long long t = reach / longer;
        segments.push_back({static_cast<int>(px - dx * t), static_cast<int>(py - dy * t), static_cast<int>(px + dx * t),
                            static_cast<int>(py + dy * t)});
    }
    return segments;
}

std::vector<CSegment> Named(const std::string& name)
{
    if (name == "figure")
        return Figure();
    if (name == "short")
        return Short(1000, 1);
    if (name == "short_cold")
        return Short(100000, 4);
    if (name == "wireframe")
        return Wireframe();
    if (name == "long")
        return Long(1000, 2);
    if (name == "full_rows")
        return Rows();
    if (name == "full_columns")
        return Columns();
    if (name == "far_1e6")
        return Far(100, 1000000, 3);
    // Each end fits an int, but the two can lie up to 2^31 apart, which does not.
    if (name == "far_2e30")
        return Far(100, 1 << 30, 3);
    return {};
}

bool IsFar(const std::string& name)
{
    // Searching back from position 0 tests the prefix alone, so a new far workload needs a name
    // that starts with far_.
    return name.rfind("far_", 0) == 0;
}

bool IsBig(const std::string& name)
{
    return IsFar(name) || name == "short_cold";
}

std::vector<CSegment> VisibleParts(const std::vector<CSegment>& segments)
{
    std::vector<CSegment> parts;
    for (const CSegment& s : segments) {
        // The closed form lists what shows in walking order: its ends are the first and the last.
        const CLineOracle::Points shown = CLineOracle::Pixels(s.x0, s.y0, s.x1, s.y1, width, height);
        // A segment that misses the screen is dropped, so the result can be shorter than the input
        // and indices need not match. One visible pixel gives a segment with equal ends.
        if (!shown.empty())
            parts.push_back({shown.front().first, shown.front().second, shown.back().first, shown.back().second});
    }
    return parts;
}

} // namespace LineWorkloads
