// Where the curve's samples land. What the drawing phase makes of them, frame
// by frame, is the call trace's to check (trace/), against a reference
// figure worked out from the curve alone.

#include "app/CFigure.h"

#include <gtest/gtest.h>

TEST(Figure, TellingSamplesLandOnTheirPixels)
{
    struct Case {
        int k, px, py;
    };
    // Several of these sit within 1e-11 of a pixel edge, or move if the angle
    // is kept in double or the trigonometry done in float.
    const Case cases[] = {
        {0, 520, 240},   {1, 519, 246},  {2, 519, 253},   {45, 461, 439},  {89, 323, 246},
        {90, 319, 239},  {91, 316, 233}, {135, 178, 40},  {180, 120, 240}, {225, 178, 439},
        {270, 320, 239}, {315, 461, 40}, {359, 519, 233}, {360, 519, 240},
    };
    for (const Case& c : cases) {
        const CFigure::CPixel p = CFigure::Map(CFigure::Sample(c.k));
        EXPECT_EQ(p.x, c.px) << "sample " << c.k;
        EXPECT_EQ(p.y, c.py) << "sample " << c.k;
    }
    EXPECT_EQ(CFigure::Sample(0).x, 1.0);
    EXPECT_EQ(CFigure::Sample(0).y, 0.0);
}
