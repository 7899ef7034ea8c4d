// The colour and texture checker, held to fills with the faults learners
// make planted in them: each fails the case that tells its fault first, with
// the hint that names it, and the right fills pass every case.
#include "CTestFolder.h"
#include "PlantedShading.h"
#include "check/CInterpolationCheck.h"
#include "check/CInterpolationOracle.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

using Kind = CInterpolationCheck::Kind;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct Planted {
    const char* name;
    Kind kind;
    std::function<CCheckOutcome()> check;
    // The case it fails first, from 1 (0: it passes them all), and a part of the hint.
    int failing;
    const char* hint;
};

const Planted planted[] = {
    {"ScreenGouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(ScreenGouraud); }, 0, ""},
    {"Uint64Gouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(Uint64Gouraud); }, 7, "near 2^64"},
    {"Uint32Gouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(Uint32Gouraud); }, 6, "pass 2^32"},
    {"TruncatedGouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(TruncatedGouraud); }, 2,
     "rounded down"},
    {"AreaGouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(AreaGouraud); }, 1, "twice as bright"},
    {"CornerGouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(CornerGouraud); }, 2,
     "half a pixel right and down"},
    {"RotatedGouraud", Kind::colours, [] { return CInterpolationCheck::CheckAll(RotatedGouraud); }, 2,
     "another corner's weight"},
    {"ScreenTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(ScreenTextured); }, 0, ""},
    {"DoubleTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(DoubleTextured); }, 6, "pass 2^32"},
    {"WidthLessOneTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(WidthLessOneTextured); }, 1,
     "width - 1"},
    {"RoundedTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(RoundedTextured); }, 2,
     "rounded to the nearest"},
    {"TruncatedTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(TruncatedTextured); }, 5,
     "truncates towards zero"},
    {"OtherEdgesTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(OtherEdgesTextured); }, 1,
     "the other way"},
    {"CornerTextured", Kind::textured, [] { return CInterpolationCheck::CheckAll(CornerTextured); }, 2,
     "half a pixel right and down"},
    {"ScreenPerspective", Kind::perspective, [] { return CInterpolationCheck::CheckAll(ScreenPerspective); }, 0, ""},
    {"FloatPerspective", Kind::perspective, [] { return CInterpolationCheck::CheckAll(FloatPerspective); }, 0, ""},
    {"AffinePerspective", Kind::perspective, [] { return CInterpolationCheck::CheckAll(AffinePerspective); }, 2,
     "affine texels"},
    {"DepthTimesPerspective", Kind::perspective, [] { return CInterpolationCheck::CheckAll(DepthTimesPerspective); }, 2,
     "multiplied by their depths"},
    {"CornerPerspective", Kind::perspective, [] { return CInterpolationCheck::CheckAll(CornerPerspective); }, 1,
     "half a pixel right and down"},
};

class PlantedShading : public testing::TestWithParam<Planted> {};

} // namespace

TEST_P(PlantedShading, FailsTheCaseThatTellsItsFaultWithItsHint)
{
    const Planted& p = GetParam();
    const CCheckOutcome o = p.check();
    const std::string report = CInterpolationCheck::Describe(p.kind, o);
    if (p.failing == 0) {
        EXPECT_TRUE(o.passed) << report;
        return;
    }
    ASSERT_FALSE(o.passed) << report;
    EXPECT_EQ(o.index + 1, p.failing) << report;
    EXPECT_TRUE(Contains(o.hint, p.hint)) << report;
    EXPECT_TRUE(Contains(report, "first wrong pixel")) << report;
}

INSTANTIATE_TEST_SUITE_P(Checkers, PlantedShading, testing::ValuesIn(planted),
                         [](const testing::TestParamInfo<Planted>& row) { return row.param.name; });

// The perspective cases keep every pixel's exact coordinate 2^-14 texel or
// more from a texel's edge, far more than float's rounding there, so the
// texels they expect are those of any right fill, whatever its number type
// (FloatPerspective above passes them all).
TEST(InterpolationCheck, PerspectiveCasesStayClearOfTexelEdges)
{
    const CImage& texture = CInterpolationCheck::Texture();
    for (const CInterpolationCheck::Case& c : CInterpolationCheck::Cases(Kind::perspective)) {
        SCOPED_TRACE(c.what);
        long double closest = 1;
        for (const CInterpolationCheck::Triangle& t : c.triangles) {
            const CInterpolationOracle::Corners corners = {{t.x0, t.x1, t.x2}, {t.y0, t.y1, t.y2}};
            const double w[3] = {t.w0, t.w1, t.w2};
            const double su[3] = {t.u0 * 8.0 / 65536, t.u1 * 8.0 / 65536, t.u2 * 8.0 / 65536};
            const double sv[3] = {t.v0 * 8.0 / 65536, t.v1 * 8.0 / 65536, t.v2 * 8.0 / 65536};
            for (int32_t y = 0; y < c.height; ++y) {
                for (int32_t x = 0; x < c.width; ++x) {
                    if (!CTriangleOracle::Covers(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, x, y))
                        continue;
                    for (const double* a : {su, sv}) {
                        const long double q = CInterpolationOracle::Perspective(corners, a, w, x, y);
                        closest = std::min(closest, std::fabs(q - std::floor(q + 0.5L)));
                    }
                }
            }
        }
        EXPECT_GE(closest, std::ldexp(1.0L, -14)) << closest;
    }
    EXPECT_EQ(texture.width, 8);
}

// A fill that stores far outside the array crashes on the case whose first
// corner is 2^31 rows off, and the checker, where it survives crashes, names
// that case and the likely cause.
TEST(InterpolationCheck, SurvivesAFillThatCrashes)
{
    if (!CCaseRun::survivesCrashes)
        GTEST_SKIP() << "here the checker cannot go on after a crash";
    const CCheckOutcome o = CInterpolationCheck::CheckAll(FarStoreGouraud);
    ASSERT_FALSE(o.passed);
    EXPECT_EQ(o.index + 1, 7);
    EXPECT_EQ(o.ending, CCaseRun::Ending::crashed);
    EXPECT_TRUE(Contains(o.hint, "store far outside the array")) << o.hint;
}

// A fill that throws is reported with its case, and the checker goes on to
// write the pictures of a failure where it is told.
TEST(InterpolationCheck, MainReportsAndDrawsTheFirstFailure)
{
    const CCheckOutcome thrown = CInterpolationCheck::CheckAll(ThrowingGouraud);
    ASSERT_FALSE(thrown.passed);
    EXPECT_EQ(thrown.index, 0);
    EXPECT_EQ(thrown.ending, CCaseRun::Ending::threw);
    EXPECT_TRUE(Contains(CInterpolationCheck::Describe(Kind::colours, thrown), "shaded and gave up"));

    const CTestFolder own;
    const std::string folder = own.Path("pictures");
    std::string arg0 = "check";
    std::string arg1 = folder;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(CInterpolationCheck::Main(2, argv, TruncatedGouraud, out), 1);
    std::rewind(out);
    std::string report;
    for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out))
        report += static_cast<char>(ch);
    std::fclose(out);
    EXPECT_TRUE(Contains(report, "Case 2 of 8 fails (the 1 before it pass): red, green and blue corners")) << report;
    EXPECT_TRUE(Contains(report, "hint: the blends are rounded down")) << report;
    for (const char* name : {"/shaded.expected.png", "/shaded.actual.png"}) {
        CImage picture;
        EXPECT_TRUE(picture.ReadPng(folder + name)) << name;
    }
    out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(CInterpolationCheck::Main(2, argv, ScreenGouraud, out), 0);
    std::fclose(out);
}
