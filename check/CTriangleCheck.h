#pragma once

// Relative, so that the same line finds the screen in this tree and under an
// installed include/curvanel/.
#include "../graphics/CColor.h"
#include "../graphics/CImage.h"
#include "../graphics/CScreen.h"
#include "CCheckOutcome.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Checks a triangle fill of one's own against CTriangleOracle on a table of
// telling cases. A checker program is three lines:
//
//     #include <curvanel/check/CTriangleCheck.h>
//     void MyFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
//                 CColor colour);
//     int main(int argc, char* argv[]) { return CTriangleCheck::Main(argc, argv, MyFill); }
//
// What the fill may rely on, for every call:
// - screen.Width() and screen.Height() are at least 1, and screen.Pixels()
//   holds Width() × Height() colours row by row: pixel (x, y) is
//   Pixels()[x + y * Width()]. Nothing else of the screen is set up (no
//   window, renderer or texture), so only what touches the array may be
//   used: Pixels(), Width(), Height(), Index, Contains,
//   SetPixel and GetPixel, never Init, CreateBuffer, Clear, Present or Close.
// - A case is one triangle, or a small mesh of triangles that share edges,
//   filled one after another on one array, each in a colour of its own
//   (ColourOf()). Every pixel holds background before a case's first call.
// - The cases come in the order of Cases(), and the check stops at the first
//   that fails.
//
// What is checked, call by call: that the fill returned (a fill that throws,
// crashes or runs past CCaseRun::timeLimitSeconds fails its case, and where
// the platform allows it the checker survives it: see CCaseRun.h); that
// nothing was stored in the guard bands of at least width × height pixels
// before and after the array; and that after each call the array holds
// exactly the oracle's picture of the triangles filled so far: pixel (x, y)
// has its centre at the point (x, y), and is filled when that centre lies
// inside the triangle, or on an edge that is a top edge (horizontal, the
// triangle below it) or a left edge (the triangle to its right); either
// winding fills the same pixels, and zero area fills none. Since the array
// is looked at after every triangle of a mesh, a pixel that two triangles
// both fill shows as a wrong pixel of the first, and is counted as stored
// twice. Warned of, beside the verdict: a case that takes far longer than the
// oracle's picture of it (stores that change nothing cannot be seen, so the
// cost is measured as time). Some cases have vertices at the limits of
// int32: their edge functions need more than 64 bits; and some a far edge a
// hair from a pixel centre, which a fill that rounds them (in float or
// double) puts on the edge.
class CTriangleCheck {
public:
    // The learner's fill: the signature of CScreen::FillTriangle, the screen passed in.
    using FillFunction = void (*)(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2, CColor colour);

    // Three vertices, in the order the fill is given them.
    struct Triangle {
        int32_t x0, y0, x1, y1, x2, y2;
    };

    // One triangle, or a mesh of them, on an array of its own size.
    struct Case {
        std::vector<Triangle> triangles;
        int width, height;
        // What the case tells, in a few words.
        const char* what;
        // How many pixels of the array the triangles fill, counted apart from the oracle.
        int visible;
    };

    // What came of a check: when it failed, which case, after which triangle and how.
    using Outcome = CCheckOutcome;

    // The colour of a fresh array, and the colour of a case's first triangle.
    static constexpr CColor background = CColor(0, 0, 0, 255);
    static constexpr CColor ink = CColor(255, 191, 0, 255);
    // Returns the colour triangle i of a case is filled in: ink for the first,
    // and a colour of its own for each of the next seven, then round again.
    static CColor ColourOf(size_t i);

    // Returns the telling cases, simplest first, the meshes last.
    static const std::vector<Case>& Cases();
    // Fills one case with fill on a fresh guarded array and compares the array
    // with the oracle's after each triangle.
    static Outcome Check(FillFunction fill, const Case& c);
    // Checks the cases of Cases() in order, stopping at the first that fails;
    // the outcome carries the warnings of the cases before it.
    static Outcome CheckAll(FillFunction fill);

    // Writes folder/NAME.expected.png and folder/NAME.actual.png of a failed
    // outcome, scaled up as CLineCheck::WritePictures() scales its own.
    static bool WritePictures(const Outcome& outcome, const std::string& folder, const std::string& name);
    // Returns the report printed for an outcome: one line when it passed, else
    // the case, the stray stores, the first wrong pixel, the count, the
    // pixels stored twice and the hint; then the warnings.
    static std::string Describe(const Outcome& outcome);

    // A checker's main: `PROGRAM [FOLDER]` checks every case, prints the
    // report to out and on a failure writes FOLDER/triangle.expected.png and
    // triangle.actual.png (FOLDER defaults to the working directory, and an
    // empty one is refused); returns 0 when all cases pass, 1 otherwise.
    static int Main(int argc, char* argv[], FillFunction fill, std::FILE* out = stdout);
};
