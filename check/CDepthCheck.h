#pragma once

// Relative, so that the same line finds the framework in this tree and under
// an installed include/curvanel/.
#include "../graphics/CColor.h"
#include "../graphics/CDepthBuffer.h"
#include "../graphics/CScreen.h"
#include "CCheckOutcome.h"
#include "CDepthOracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Checks a depth-tested triangle fill of one's own against CDepthOracle on a
// table of telling cases. A checker program is three lines:
//
//     #include <curvanel/check/CDepthCheck.h>
//     void MyFill(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1,
//                 int32_t y1, uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour);
//     int main(int argc, char* argv[]) { return CDepthCheck::Main(argc, argv, MyFill); }
//
// and with a clear of one's own too, Main(argc, argv, MyClear, MyFill).
//
// What the fill may rely on, for every call: the screen is as
// CTriangleCheck hands it over (Width() and Height() at least 1, only the
// array set up), and depth is a CDepthBuffer of the same size. A case is a
// few triangles filled one after another, each in a colour of its own
// (ColourOf()), onto an array of background. Before its first triangle the
// buffer holds leftover everywhere, a previous frame's depths, and the clear
// (the learner's, or CDepthBuffer::Clear()) is called once with
// CDepthBuffer::farthest.
//
// What is checked, call by call, as CTriangleCheck checks: that the fill
// returned (through CCaseRun), that nothing was stored in the guard bands
// around the colours, and that after each triangle the colours are exactly
// the oracle's: the pixels of the fill rule whose depth, the vertices'
// depths weighted by the barycentric coordinates at the pixel's centre and
// rounded down, is strictly less than the depth held, each taking the
// triangle's colour and that depth. The depths themselves are seen through
// the colours of the triangles after them, which the cases are laid out to
// show: a depth wrong by one, or stored when the test failed, lets a later
// triangle through or keeps it out. A store just outside the depth buffer is
// not seen unless it crashes.
class CDepthCheck {
public:
    // The learner's fill: CDepthBuffer::FillTriangle()'s arguments, the buffer first.
    using FillFunction = void (*)(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1,
                                  int32_t y1, uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour);
    // The learner's clear: every depth of the buffer to value.
    using ClearFunction = void (*)(CDepthBuffer& depth, uint32_t value);

    // Three vertices with their depths, in the order the fill is given them.
    struct Triangle {
        CDepthOracle::Vertex a, b, c;
    };

    // A few triangles, filled in order onto one array and buffer of its size.
    struct Case {
        std::vector<Triangle> triangles;
        int width, height;
        // What the case tells, in a few words.
        const char* what;
    };

    using Outcome = CCheckOutcome;

    // The colour of a fresh array, and the colour of a case's first triangle.
    static constexpr CColor background = CColor(0, 0, 0, 255);
    static constexpr CColor ink = CColor(255, 191, 0, 255);
    // The depth the buffer holds everywhere before the clear: halfway, so a
    // triangle nearer than it shows without a clear and one beyond it does not.
    static constexpr uint32_t leftover = 0x80000000U;
    // Returns the colour triangle i of a case is filled in: ink for the first,
    // and a colour of its own for each of the next seven, then round again.
    static CColor ColourOf(size_t i);

    // Returns the telling cases, simplest first.
    static const std::vector<Case>& Cases();
    // Fills one case on a fresh guarded array and buffer, clearing the buffer
    // with clear (CDepthBuffer::Clear() when null) first, and compares the
    // array with the oracle's after each triangle.
    static Outcome Check(ClearFunction clear, FillFunction fill, const Case& c);
    // Checks the cases of Cases() in order, stopping at the first that fails.
    static Outcome CheckAll(ClearFunction clear, FillFunction fill);

    // Writes folder/NAME.expected.png and folder/NAME.actual.png of a failed
    // outcome, scaled up as the other checkers scale their own.
    static bool WritePictures(const Outcome& outcome, const std::string& folder, const std::string& name);
    // Returns the report printed for an outcome, as CTriangleCheck::Describe() words it.
    static std::string Describe(const Outcome& outcome);

    // A checker's main: `PROGRAM [FOLDER]` checks every case, prints the
    // report to out and on a failure writes FOLDER/depth.expected.png and
    // depth.actual.png; returns 0 when all cases pass, 1 otherwise. The first
    // clears with CDepthBuffer::Clear().
    static int Main(int argc, char* argv[], FillFunction fill, std::FILE* out = stdout);
    static int Main(int argc, char* argv[], ClearFunction clear, FillFunction fill, std::FILE* out = stdout);
};
