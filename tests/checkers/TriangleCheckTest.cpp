// What only the triangle checker has: a table whose counts were worked out
// apart from the oracle, and meshes, whose triangles are looked at one by one.
#include "PlantedFills.h"
#include "check/CTriangleCheck.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t amber = 0xFFFFBF00U;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(TriangleCheck, TheOracleFillsThePixelsOfTheTableCountedApartFromIt)
{
    for (const CTriangleCheck::Case& c : CTriangleCheck::Cases()) {
        std::vector<CColor> pixels(static_cast<size_t>(c.width * c.height), CTriangleCheck::background);
        for (const CTriangleCheck::Triangle& t : c.triangles) {
            CTriangleOracle::Fill(pixels.data(), c.width, c.height, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2,
                                  CTriangleCheck::ink);
        }
        int filled = 0;
        for (const CColor& p : pixels)
            filled += p != CTriangleCheck::background ? 1 : 0;
        EXPECT_EQ(filled, c.visible) << c.what;
    }
}

// The square (1, 1)-(5, 5) of two triangles shares the diagonal (5, 1)-(1, 5)
// and its five pixels, which the second triangle owns (a left edge of it).
// Filling every edge, the first triangle has them too, and (5, 1) of its
// right edge, the first wrong pixel in row order; the second fills all five again.
TEST(TriangleCheck, AMeshShowsThePixelsStoredTwice)
{
    const CTriangleCheck::Case square = {
        {{1, 1, 5, 1, 1, 5}, {5, 1, 5, 5, 1, 5}}, 8, 6, "a square of two triangles", 16};
    const CTriangleCheck::Outcome o = CTriangleCheck::Check(EveryEdgeFill, square);
    ASSERT_FALSE(o.passed);
    EXPECT_EQ(o.call, 0);
    EXPECT_EQ(o.x, 5);
    EXPECT_EQ(o.y, 1);
    EXPECT_EQ(o.expectedColour.Argb(), black);
    EXPECT_EQ(o.foundColour.Argb(), amber);
    EXPECT_EQ(o.storedTwice, 5);
    const std::string report = CTriangleCheck::Describe(o);
    EXPECT_TRUE(Contains(report,
                         "The case fails: a square of two triangles\n  a mesh of 2 triangles in an array 8 wide "
                         "and 6 high, 16 pixels in all\n  after triangle 1 of 2, (1, 1), (5, 1), (1, 5):\n"))
        << report;
    EXPECT_TRUE(Contains(report, "found triangle 1's colour 0xFFFFBF00")) << report;
    EXPECT_TRUE(Contains(report, "  5 pixels were stored twice: filled by one triangle of the mesh, then again by a "
                                 "later one\n"))
        << report;
}
