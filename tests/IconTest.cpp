// The installed icon against the curve it shows: every vertex of its path must
// lie on x = cos t, y = sin 2t, which is the curve y^2 = 4 x^2 (1 - x^2), and
// the path must run all the way round it, white on a black tile.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string ReadIcon()
{
    std::ifstream in(CURVANEL_ICON);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the value of attribute name in the first element of kind tag, or "".
std::string Attribute(const std::string& svg, const std::string& tag, const std::string& name)
{
    std::smatch element;
    if (!std::regex_search(svg, element, std::regex("<" + tag + "\\s[^>]*>")))
        return "";
    std::smatch value;
    const std::string text = element.str();
    if (!std::regex_search(text, value, std::regex("\\s" + name + "=\"([^\"]*)\"")))
        return "";
    return value[1];
}

std::vector<std::pair<double, double>> Vertices(const std::string& path)
{
    std::vector<std::pair<double, double>> points;
    const std::regex number(R"(([ML])(-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(path.begin(), path.end(), number); it != std::sregex_iterator(); ++it)
        points.emplace_back(std::stod((*it)[2]), std::stod((*it)[3]));
    return points;
}

} // namespace

TEST(IconTest, IsWhiteOnABlackTile)
{
    const std::string svg = ReadIcon();
    ASSERT_FALSE(svg.empty()) << "cannot read " << CURVANEL_ICON;
    EXPECT_EQ(Attribute(svg, "svg", "viewBox"), "0 0 256 256");
    EXPECT_EQ(Attribute(svg, "rect", "width"), "256");
    EXPECT_EQ(Attribute(svg, "rect", "height"), "256");
    EXPECT_EQ(Attribute(svg, "rect", "fill"), "#000000");
    EXPECT_EQ(Attribute(svg, "path", "stroke"), "#ffffff");
    EXPECT_EQ(Attribute(svg, "path", "fill"), "none");
}

TEST(IconTest, PathRunsRoundTheFigureOfEight)
{
    const std::string path = Attribute(ReadIcon(), "path", "d");
    const auto points = Vertices(path);
    ASSERT_GE(points.size(), 100U) << path;
    EXPECT_EQ(path.back(), 'Z') << "the path is not closed";

    // The figure spans [-1, 1] on both axes: its box gives the scale.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& [x, y] : points) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_NEAR((left + right) / 2, 128.0, 0.01) << "not centred across";
    EXPECT_NEAR((top + bottom) / 2, 128.0, 0.01) << "not centred down";
    EXPECT_NEAR(right - left, bottom - top, 0.01) << "a figure of eight on its side is as tall as it is wide";
    EXPECT_GT(right - left, 256.0 * 0.6) << "too small for the tile";
    EXPECT_LT(right - left, 256.0 - 14.0) << "the stroke would run off the tile";

    const double half = (right - left) / 2;
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = (points[i].first - 128.0) / half;
        const double y = (points[i].second - 128.0) / half;
        ASSERT_NEAR(y * y, 4 * x * x * (1 - x * x), 1e-3) << "vertex " << i << " is off the curve";
        // Consecutive vertices close together: the path traces the curve in
        // order rather than jumping across it.
        const auto& next = points[(i + 1) % points.size()];
        ASSERT_LT(std::hypot(next.first - points[i].first, next.second - points[i].second), 0.05 * half)
            << "a jump after vertex " << i;
    }
}
