#pragma once

// Relative, so that the same line finds the screen in this tree and under an
// installed include/curvanel/.
#include "../graphics/CColor.h"
#include "../graphics/CImage.h"
#include "../graphics/CScreen.h"
#include "CCheckOutcome.h"

#include <cstdio>
#include <string>
#include <vector>

// Checks a line function of one's own against CLineOracle on a table of
// telling cases, the same table the project's own tests draw CScreen::Line on.
// A checker program is three lines:
//
//     #include <curvanel/check/CLineCheck.h>
//     void MyLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);
//     int main(int argc, char* argv[]) { return CLineCheck::Main(argc, argv, MyLine); }
//
// What the line function may rely on, for every call:
// - screen.Width() and screen.Height() are at least 1, and screen.Pixels()
//   holds Width() × Height() colours row by row: pixel (x, y) is
//   Pixels()[x + y * Width()]. Nothing else of the screen is set up (no
//   window, renderer or texture), so only what touches the array may be
//   used: Pixels(), Width(), Height(), Index, Contains,
//   SetPixel and GetPixel, never Init, CreateBuffer, Clear, Present or Close.
// - Every pixel of the array holds background, and colour is ink.
// - Each call is one case on an array of its own; the cases come in the order
//   of Cases(), and the check stops at the first that fails.
//
// What is checked, case by case: that the call returned (a call that throws,
// crashes or runs past CCaseRun::timeLimitSeconds fails its case, and where
// the platform allows it the checker survives it: see CCaseRun.h); that
// nothing was stored in the guard bands of at least width × height pixels
// before and after the array (a store off the left or right side of a row
// lands in the neighbouring row and shows as a wrong pixel instead; one
// farther out is seen only as a crash, where it causes one); then
// that afterwards the array holds ink at exactly the pixels the oracle gives
// and background everywhere else: both ends included, walking from (x0, y0)
// with a half-way tie going to the pixel nearer (x1, y1), equal ends drawing
// nothing, and ends off the array showing the part of the whole segment that
// lies on it. Not checked: the order of the stores, a pixel stored twice.
// Warned of, beside the verdict: a case that takes far longer than the
// oracle's pixels cost to work out (stores that change nothing cannot be
// seen, so the cost is measured as time). The last cases have ends at the
// limits of int: a walk that visits every step of such a segment makes 2^32
// of them, so clip before walking.
class CLineCheck {
public:
    // The learner's rasteriser: the signature of CScreen::Line, the screen passed in.
    using LineFunction = void (*)(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour);

    // One segment on an array of its own size.
    struct Case {
        int x0, y0, x1, y1;
        int width, height;
        // What the case tells, in a few words.
        const char* what;
        // How many of the segment's pixels lie on the array, worked out by hand.
        int visible;
    };

    // What came of a check: when it failed, which case and how.
    using Outcome = CCheckOutcome;

    // The colour of a fresh array, and the colour every case is drawn in.
    static constexpr CColor background = CColor(0, 0, 0, 255);
    static constexpr CColor ink = CColor(255, 191, 0, 255);

    // Returns the telling cases, simplest first; the project's own tests draw
    // every one of them with CScreen::Line.
    static const std::vector<Case>& Cases();
    // Draws one case with line on a fresh guarded array and compares it with the oracle.
    static Outcome Check(LineFunction line, const Case& c);
    // Checks the cases of Cases() in order, stopping at the first that fails;
    // the outcome carries the warnings of the cases before it.
    static Outcome CheckAll(LineFunction line);

    // Writes folder/NAME.expected.png and folder/NAME.actual.png of a failed
    // outcome, each pixel a square 16 screen pixels a side (fewer for arrays
    // over 32 pixels across, so that a picture stays within 512) and, from 8
    // up, a grey grid line along each square's right and bottom edges; makes
    // the folder if it is missing; returns false when a file cannot be
    // written, the folder is empty or the outcome passed.
    static bool WritePictures(const Outcome& outcome, const std::string& folder, const std::string& name);
    // Returns the report printed for an outcome: one line when it passed, else
    // the case, the stray stores, the first wrong pixel, the count and the hint.
    static std::string Describe(const Outcome& outcome);

    // A checker's main: `PROGRAM [FOLDER]` checks every case, prints the report
    // to out and on a failure writes FOLDER/line.expected.png and
    // line.actual.png (FOLDER defaults to the working directory, and an empty
    // one is refused); returns 0 when all cases pass, 1 otherwise.
    static int Main(int argc, char* argv[], LineFunction line, std::FILE* out = stdout);
};
