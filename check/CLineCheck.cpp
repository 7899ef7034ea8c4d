/*
 * Checks a caller's line function against the pixels CLineOracle gives for a fixed table of
 * segments. Bound() turns a table row into the form CCheckLoop runs: a call of the function, the
 * expected picture, a description and a hint for a failure. Loop() holds the one loop, set up with
 * the wording for lines and the table's size, and the public checks, the report and the main all
 * go through it. Hint() explains a wrong picture by redrawing the segment as common mistakes would
 * and looking for an exact match.
 */
#include "CLineCheck.h"

#include "CCheckLoop.h"
#include "CCheckReport.h"
#include "CLineOracle.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <tuple>
#include <utility>

namespace {

using Case = CLineCheck::Case;

// Grouped by what they tell, each group's simplest first, so that the first
// failure is the plainest one a fault has: points, single steps, axes,
// diagonals, ties, every direction, the array's edges, long segments, then
// clipping, and last the ends that only exact arithmetic survives.
const std::vector<Case>& Table()
{
    // Each row holds x0, y0, x1, y1, the array's width and height, the words for the report, and
    // last the number of pixels that show on the array. A step from (3, 3) to (4, 3) counts 2,
    // since both ends belong to the segment, while (12, 2) to (25, 7) counts 4 in an array 16
    // wide: columns 12 to 15. Rows that count 0 catch a function that draws what lies just
    // outside. Put a new row into the group it belongs to, behind the simpler ones, because the
    // order decides which failure is reported.
    static const std::vector<Case> table = {
        {2, 3, 2, 3, 8, 6, "equal ends draw nothing", 0},

        {0, 0, 1, 0, 8, 6, "one step right, from the corner", 2},
        {0, 0, 0, 1, 8, 6, "one step down, from the corner", 2},
        {3, 3, 4, 3, 8, 6, "one step right", 2},
        {3, 3, 4, 4, 8, 6, "one step right and down", 2},
        {3, 3, 3, 4, 8, 6, "one step down", 2},
        {3, 3, 2, 4, 8, 6, "one step left and down", 2},
        {3, 3, 2, 3, 8, 6, "one step left", 2},
        {3, 3, 2, 2, 8, 6, "one step left and up", 2},
        {3, 3, 3, 2, 8, 6, "one step up", 2},
        {3, 3, 4, 2, 8, 6, "one step right and up", 2},

        {0, 2, 7, 2, 8, 6, "a whole row, rightwards", 8},
        {5, 5, 0, 5, 8, 6, "along the bottom row, leftwards", 6},
        {7, 1, 7, 4, 8, 6, "down the last column", 4},
        {3, 5, 3, 0, 8, 6, "a whole column, upwards", 6},

        {0, 0, 3, 3, 8, 6, "a diagonal, right and down", 4},
        {5, 0, 0, 5, 8, 6, "a diagonal, left and down", 6},
        {5, 5, 0, 0, 8, 6, "a diagonal, left and up", 6},
        {0, 5, 5, 0, 8, 6, "a diagonal, right and up", 6},

        // Reversing a segment with half-way ties changes its pixels: each tie
        // goes to the pixel nearer the end point.
        {0, 0, 4, 2, 8, 6, "half-way ties, shallow, right and down", 5},
        {4, 2, 0, 0, 8, 6, "the same ties walked back, left and up", 5},
        {0, 0, 2, 1, 8, 6, "one half-way tie, right and down", 3},
        {2, 1, 0, 0, 8, 6, "the same tie walked back, left and up", 3},
        {0, 0, 2, 4, 8, 6, "half-way ties, steep, down and right", 5},
        {2, 4, 0, 0, 8, 6, "the same ties walked back, up and left", 5},
        {7, 0, 3, 2, 8, 6, "half-way ties, shallow, left and down", 5},
        {3, 2, 7, 0, 8, 6, "the same ties walked back, right and up", 5},
        {7, 0, 5, 4, 8, 6, "half-way ties, steep, down and left", 5},
        {5, 4, 7, 0, 8, 6, "the same ties walked back, up and right", 5},
        {0, 0, 1, 5, 8, 6, "steep, nearly a column", 6},

        // Every octant, both axes and both diagonals, each way, from one centre.
        {10, 10, 17, 13, 21, 21, "shallow, right and down", 8},
        {10, 10, 13, 17, 21, 21, "steep, down and right", 8},
        {10, 10, 7, 17, 21, 21, "steep, down and left", 8},
        {10, 10, 3, 13, 21, 21, "shallow, left and down", 8},
        {10, 10, 3, 7, 21, 21, "shallow, left and up", 8},
        {10, 10, 7, 3, 21, 21, "steep, up and left", 8},
        {10, 10, 13, 3, 21, 21, "steep, up and right", 8},
        {10, 10, 17, 7, 21, 21, "shallow, right and up", 8},
        {10, 10, 19, 10, 21, 21, "rightwards", 10},
        {10, 10, 1, 10, 21, 21, "leftwards", 10},
        {10, 10, 10, 19, 21, 21, "downwards", 10},
        {10, 10, 10, 1, 21, 21, "upwards", 10},
        {10, 10, 16, 16, 21, 21, "a diagonal, right and down", 7},
        {10, 10, 4, 16, 21, 21, "a diagonal, left and down", 7},
        {10, 10, 4, 4, 21, 21, "a diagonal, left and up", 7},
        {10, 10, 16, 4, 21, 21, "a diagonal, right and up", 7},
        {10, 10, 18, 14, 21, 21, "a slope of 1/2, right and down", 9},
        {10, 10, 14, 18, 21, 21, "a slope of 2, down and right", 9},
        {10, 10, 2, 6, 21, 21, "a slope of 1/2, left and up", 9},
        {10, 10, 6, 2, 21, 21, "a slope of 2, up and left", 9},

        // The corners of the array and whole edges.
        {0, 0, 15, 8, 16, 9, "corner to corner, right and down", 16},
        {15, 8, 0, 0, 16, 9, "corner to corner, left and up", 16},
        {15, 0, 0, 8, 16, 9, "corner to corner, left and down", 16},
        {0, 8, 15, 0, 16, 9, "corner to corner, right and up", 16},
        {0, 0, 15, 0, 16, 9, "the top edge", 16},
        {0, 8, 15, 8, 16, 9, "the bottom edge", 16},
        {0, 0, 0, 8, 16, 9, "the left edge", 9},
        {15, 8, 15, 0, 16, 9, "the right edge, upwards", 9},

        {0, 0, 159, 119, 160, 120, "long, corner to corner", 160},
        {159, 119, 0, 0, 160, 120, "long, corner to corner, walked back", 160},
        {159, 0, 0, 119, 160, 120, "long, the other diagonal", 160},
        {0, 0, 158, 1, 160, 120, "long and shallow, one tie in the middle", 159},
        {158, 1, 0, 0, 160, 120, "the same, walked back", 159},
        {0, 0, 1, 118, 160, 120, "long and steep, one tie in the middle", 119},
        {1, 118, 0, 0, 160, 120, "the same, walked back", 119},

        // Off the array the walk goes on unseen: what shows is the part of the
        // whole segment that lies on the array.
        {8, -5, 8, 5, 16, 9, "across the top edge, downwards", 6},
        {8, 5, 8, -5, 16, 9, "across the top edge, upwards", 6},
        {8, 3, 8, 12, 16, 9, "across the bottom edge, downwards", 6},
        {8, 12, 8, 3, 16, 9, "across the bottom edge, upwards", 6},
        {-5, 4, 5, 4, 16, 9, "across the left edge, rightwards", 6},
        {5, 4, -5, 4, 16, 9, "across the left edge, leftwards", 6},
        {10, 4, 20, 4, 16, 9, "across the right edge, rightwards", 6},
        {20, 4, 10, 4, 16, 9, "across the right edge, leftwards", 6},
        {-4, -1, 4, 1, 16, 9, "shallow, in at the top left", 5},
        {4, 1, -4, -1, 16, 9, "shallow, out at the top left", 5},
        {3, -4, 6, 6, 16, 9, "steep, in through the top edge", 7},
        {6, 6, 3, -4, 16, 9, "steep, out through the top edge", 7},
        {12, 2, 25, 7, 16, 9, "shallow, out through the right edge", 4},
        {25, 7, 12, 2, 16, 9, "shallow, in through the right edge", 4},
        {2, 5, 5, 14, 16, 9, "steep, out through the bottom edge", 4},
        {5, 14, 2, 5, 16, 9, "steep, in through the bottom edge", 4},
        {-3, -3, 3, 3, 16, 9, "in through the top left corner", 4},
        {3, 3, -3, -3, 16, 9, "out through the top left corner", 4},
        {18, -3, 12, 3, 16, 9, "in through the top right corner", 4},
        {-3, 11, 3, 5, 16, 9, "in through the bottom left corner", 4},
        {18, 11, 12, 5, 16, 9, "in through the bottom right corner", 4},
        {12, 5, 18, 11, 16, 9, "out through the bottom right corner", 4},
        {-3, 3, 3, -3, 16, 9, "touching only the top left pixel", 1},
        {12, 11, 18, 5, 16, 9, "touching only the bottom right pixel", 1},
        {-3, 2, 2, -3, 16, 9, "just missing the top left corner", 0},
        {13, 11, 18, 6, 16, 9, "just missing the bottom right corner", 0},
        {-10, 4, -1, 4, 16, 9, "just off the left side", 0},
        {16, 4, 30, 4, 16, 9, "just off the right side", 0},
        {0, -1, 15, -1, 16, 9, "just above the top", 0},
        {0, 9, 15, 9, 16, 9, "just below the bottom", 0},
        {-1, 0, -1, 8, 16, 9, "just off the left side, downwards", 0},
        {16, 0, 16, 8, 16, 9, "just off the right side, downwards", 0},
        {4, -10, 4, -1, 16, 9, "a column ending just above the top", 0},
        {4, 9, 4, 20, 16, 9, "a column starting just below the bottom", 0},
        {-1, -1, 1, 1, 1, 1, "across a single-pixel array", 1},
        {1, 0, 0, 0, 1, 1, "onto a single-pixel array", 1},
        {-2, 1, 2, -1, 1, 1, "a tie on a single-pixel array", 1},
        {3, 3, 3, 3, 16, 9, "equal ends on the array", 0},
        {-1, -1, -1, -1, 16, 9, "equal ends off the array", 0},

        // Ends as far out as an int reaches: a walk over every step is 2^32 long.
        {-1000000, 3, 1000000, 3, 16, 9, "a million pixels out on both sides", 16},
        {7, INT_MIN, 7, INT_MAX, 16, 9, "a column over the whole int range", 9},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 16, 9, "the whole int range, through the top left corner", 9},
        {INT_MAX, INT_MIN, INT_MIN, INT_MAX, 16, 9, "the whole int range, missing the array", 0},
        {INT_MIN, 0, INT_MAX, 8, 16, 9, "the whole int range, nearly flat", 16},
        {0, INT_MIN, 15, INT_MAX, 16, 9, "the whole int range, nearly upright", 9},
        {INT_MAX, INT_MAX, 0, 0, 16, 9, "from the far corner of the int range", 9},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, 16, 9, "equal ends at the limit of int", 0},
    };
    // The table is built on the first call and lives until the program ends, so the reference may
    // be kept.
    return table;
}

// Draws points in ink on a fresh background, both for the expected picture and for the mistaken
// ones Hint() tries. Its colours must be those that words and Bound() use, or a correct line would
// compare as different.
CImage Picture(const CLineOracle::Points& points, int w, int h)
{
    CImage image(w, h, CLineCheck::background.Argb());
    for (const auto& [x, y] : points)
        image.Set(x, y, CLineCheck::ink.Argb());
    return image;
}

// Returns what the pixels that differ from the oracle's have in common with a
// mistake learners often make, or nothing.
std::string Hint(const Case& c, const CImage& expected, const CImage& actual)
{
    const int w = c.width;
    const int h = c.height;
    // The expected picture of such a case is bare background, so whatever differs was drawn by the
    // function.
    if (c.x0 == c.x1 && c.y0 == c.y1)
        return "equal ends draw nothing, not a point";
    // Compares whole pictures, colours included. A mistake is named when it accounts for every
    // pixel, and a line in the wrong colour matches none of the pictures below and falls through
    // to the last test.
    const auto same = [&actual](const CImage& image) { return image.pixels == actual.pixels; };
    // Swapping the ends changes nothing but the ties. From (0, 0) to (4, 2) the tie at column 1
    // goes to row 1 and the one at column 3 to row 2; walked from the other end they go to rows 0
    // and 1. A segment without ties gives the expected picture again, which a failing one cannot
    // equal.
    if (same(Picture(CLineOracle::Pixels(c.x1, c.y1, c.x0, c.y0, w, h), w, h))) {
        return "these are the pixels of the segment walked from (x1, y1) back to (x0, y0): a half-way tie must go "
               "to the pixel nearer (x1, y1), so walk from (x0, y0) and step the minor axis as soon as the error "
               "reaches 0, not only once it exceeds 0";
    }
    // Tries each end in turn, from a fresh copy of the expected picture, so that the first end
    // taken out is back when the last is tried.
    for (const auto& [x, y, which] : {std::tuple(c.x0, c.y0, "first"), std::tuple(c.x1, c.y1, "last")}) {
        // An end off the array has no pixel that could be missing.
        if (x < 0 || x >= w || y < 0 || y >= h)
            continue;
        CImage missing = expected;
        missing.Set(x, y, CLineCheck::background.Argb());
        if (same(missing)) {
            return std::string("the ") + which +
                   " end is left out: both ends belong to the segment, or a chain of segments shows gaps";
        }
    }
    // Imitates a function that moves far ends onto the array rather than clipping. In an array 16
    // × 9, the segment from (12, 2) to (25, 7) would end at (15, 7), and its slope would go from
    // 5/13 to 5/3. The upper bounds need a width and height of at least 1.
    const int cx0 = std::clamp(c.x0, 0, w - 1);
    const int cy0 = std::clamp(c.y0, 0, h - 1);
    const int cx1 = std::clamp(c.x1, 0, w - 1);
    const int cy1 = std::clamp(c.y1, 0, h - 1);
    // When no end moved, the clamped segment is the segment itself and its picture tells nothing,
    // so it is not drawn.
    if ((cx0 != c.x0 || cy0 != c.y0 || cx1 != c.x1 || cy1 != c.y1) &&
        same(Picture(CLineOracle::Pixels(cx0, cy0, cx1, cy1, w, h), w, h))) {
        return "these are the pixels of the segment with its ends clamped to the array, which changes its slope: "
               "clipping must keep the pixels of the whole segment that lie on the array";
    }
    const auto isBackground = [](CColor v) { return v == CLineCheck::background; };
    // Looks at which pixels were drawn and not at their colour: a pixel counts as drawn when it
    // differs from the background. This form of std::equal reads as many pixels from expected as
    // actual has, so both pictures must have the same size.
    const bool shapeRight = std::equal(actual.pixels.begin(), actual.pixels.end(), expected.pixels.begin(),
                                       [&](CColor a, CColor e) { return isBackground(a) == isBackground(e); });
    if (shapeRight)
        return "the right pixels, but not in the colour passed in";
    return {};
}

// What the segment is, in one line of the report.
std::string Segment(const Case& c)
{
    // Six ints of up to 11 characters and the fixed words come to about 125 characters, so the
    // longest segment fits with room to spare.
    char line[200];
    std::snprintf(line, sizeof line, "the segment from (%d, %d) to (%d, %d) in an array %d wide and %d high", c.x0,
                  c.y0, c.x1, c.y1, c.width, c.height);
    return line;
}

// What the shared loop needs to speak of lines: the nouns for its sentences, advice for a function
// that takes every step of a far segment, the background and the colour of a call. The last
// ignores its index, because every case draws with the same ink.
const CCheckLoop::Words words = {"line",
                                 "the line function",
                                 "a line function",
                                 "a walk over every step of a segment with far ends takes as many steps as the segment "
                                 "is long; clip the segment to the array first, then walk only the part on it",
                                 "the time goes on steps off the array, so clip the segment first",
                                 CLineCheck::background,
                                 [](size_t) { return CLineCheck::ink; }};

const CCheckLoop& Loop()
{
    // Made on the first use, with the size of the same table that CheckAll() and Main() index, so
    // a row added to the table is checked without a change here.
    static const CCheckLoop loop(words, Table().size());
    return loop;
}

// The case as the loop runs it: one call, of line.
CCheckLoop::Case Bound(CLineCheck::LineFunction line, const Case& c)
{
    // The lambdas hold the case and the function pointer by value, so they stay valid after the
    // reference passed in is gone. The 1 is the number of calls in a case, which is why the
    // lambdas leave their size_t index unused. The oracle is not asked until the loop calls for
    // the expected picture.
    return {c.what,
            Segment(c),
            c.width,
            c.height,
            1,
            [line, c](CScreen& screen, size_t) { line(screen, c.x0, c.y0, c.x1, c.y1, CLineCheck::ink); },
            [c](size_t) {
                return Picture(CLineOracle::Pixels(c.x0, c.y0, c.x1, c.y1, c.width, c.height), c.width, c.height);
            },
            [c](size_t) { return Segment(c); },
            [c](size_t, const CImage& expected, const CImage& actual, int) { return Hint(c, expected, actual); }};
}

} // namespace

// Gives callers the very table the checks run through, so that a single row can be picked out and
// passed to Check().
const std::vector<CLineCheck::Case>& CLineCheck::Cases()
{
    return Table();
}

CLineCheck::Outcome CLineCheck::Check(LineFunction line, const Case& c)
{
    // The case need not come from the table: it is bound as it stands, and the oracle works out
    // its pixels from its own ends and size.
    return Loop().Check(Bound(line, c));
}

CLineCheck::Outcome CLineCheck::CheckAll(LineFunction line)
{
    // Rows are bound one at a time as the loop asks for them. The index must stay below the size
    // Loop() was given, since the table is read without a bounds check.
    return Loop().CheckAll([line](size_t i) { return Bound(line, Table()[i]); });
}

bool CLineCheck::WritePictures(const Outcome& outcome, const std::string& folder, const std::string& name)
{
    // Needs none of the wording for lines, so it goes straight to the report code and past the
    // loop.
    return CCheckReport::WritePictures(outcome, folder, name);
}

std::string CLineCheck::Describe(const Outcome& outcome)
{
    // Uses the same loop as the checks, so the report speaks of lines in the terms set in words.
    return Loop().Describe(outcome);
}

int CLineCheck::Main(int argc, char* argv[], LineFunction line, std::FILE* out)
{
    // Binds rows exactly as CheckAll() does, so a checker program and a direct call run the same
    // cases in the same order. The loop takes the arguments and the stream and supplies the exit
    // code.
    return Loop().Main(argc, argv, out, [line](size_t i) { return Bound(line, Table()[i]); });
}
