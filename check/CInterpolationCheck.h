#pragma once

// Relative, so that the same line finds the screen in this tree and under an
// installed include/curvanel/.
#include "../graphics/CColor.h"
#include "../graphics/CImage.h"
#include "../graphics/CScreen.h"
#include "../graphics/CTexture.h"
#include "CCheckOutcome.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Checks a colour or texture fill of one's own against CInterpolationOracle
// on a table of telling cases, one table for each of three kinds of fill,
// each with the signature of the screen's own fill, the screen passed in:
//
//     #include <curvanel/check/CInterpolationCheck.h>
//     void MyGouraud(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
//                    CColor c0, CColor c1, CColor c2);
//     int main(int argc, char* argv[]) { return CInterpolationCheck::Main(argc, argv, MyGouraud); }
//
// What is checked is what CScreen::FillTriangleGouraud(),
// FillTriangleTextured() and FillTrianglePerspective() say they store, at
// exactly FillTriangle()'s pixels: the colours' nearest blend with halves
// up; the affine texel floor(u × width), wrapped or clamped; the perspective
// texel of the blend of u / w and 1 / w. The perspective cases keep every
// pixel's exact coordinate 2^-14 texel or more from a texel's edge, so any
// fill in float or double that blends the right things picks the same texels. The
// fill may rely on what CTriangleCheck.h lists: a screen over an array only,
// every pixel background before a case, the cases in order, the check
// stopping at the first that fails; its report, its pictures and how a fill
// that throws, crashes or hangs is survived are CTriangleCheck's too.
class CInterpolationCheck {
public:
    using ColourFunction = void (*)(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2, CColor c0, CColor c1, CColor c2);
    using TextureFunction = void (*)(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2, int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2,
                                     const CTexture& texture);
    using PerspectiveFunction = void (*)(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                                         int32_t y2, int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2,
                                         int32_t v2, double w0, double w1, double w2, const CTexture& texture);

    // Which of the three fills a table is for.
    enum class Kind { colours, textured, perspective };

    // One triangle and what its corners carry; a kind reads only its own fields.
    struct Triangle {
        int32_t x0, y0, x1, y1, x2, y2;
        CColor c0, c1, c2;
        int32_t u0, v0, u1, v1, u2, v2;
        double w0, w1, w2;
    };

    // One triangle or a few, filled one after another on an array of its own size.
    struct Case {
        std::vector<Triangle> triangles;
        int width, height;
        // How the texture's edges read, for the texture kinds.
        CTexture::Edges edges;
        // What the case tells, in a few words.
        const char* what;
    };

    using Outcome = CCheckOutcome;

    // The colour of a fresh array: not one any case's fill stores.
    static constexpr CColor background = CColor(16, 32, 48, 1);

    // The texture every texture case reads: 8 × 8 texels, each its own colour.
    static const CImage& Texture();
    // The kind's telling cases, simplest first.
    static const std::vector<Case>& Cases(Kind kind);

    // Fills one case with fill on a fresh guarded array and compares the
    // array with the oracle's after each triangle.
    static Outcome Check(ColourFunction fill, const Case& c);
    static Outcome Check(TextureFunction fill, const Case& c);
    static Outcome Check(PerspectiveFunction fill, const Case& c);
    // Checks the kind's cases in order, stopping at the first that fails.
    static Outcome CheckAll(ColourFunction fill);
    static Outcome CheckAll(TextureFunction fill);
    static Outcome CheckAll(PerspectiveFunction fill);

    // Returns the report printed for an outcome of a kind's check, as CTriangleCheck::Describe() words its own.
    static std::string Describe(Kind kind, const Outcome& outcome);
    // A checker's main: `PROGRAM [FOLDER]` checks every case of the kind,
    // prints the report to out and on a failure writes FOLDER/NAME.expected.png
    // and NAME.actual.png, NAME shaded, textured or perspective; returns 0
    // when all cases pass, 1 otherwise.
    static int Main(int argc, char* argv[], ColourFunction fill, std::FILE* out = stdout);
    static int Main(int argc, char* argv[], TextureFunction fill, std::FILE* out = stdout);
    static int Main(int argc, char* argv[], PerspectiveFunction fill, std::FILE* out = stdout);
};
