#pragma once

#include "graphics/CColor.h"

class CScreen;
class CInput;

// The figure of eight x = cos t, y = sin 2t, drawn one whole-degree segment
// per frame. Samples are kept in curve units and mapped to pixels afresh each
// frame, so each segment starts exactly where the previous one ended.
class CFigure {
public:
    struct CSample {
        double x;
        double y;
    };
    struct CPixel {
        int x;
        int y;
    };

    static constexpr int segments = 360;
    static constexpr double pi = 3.141592653589793;
    static constexpr double scale = 200.0;
    static constexpr double centreX = 320.0;
    static constexpr double centreY = 240.0;
    static constexpr CColor stroke = CColor(255, 255, 255, 255);

    // Returns the curve's point at k degrees, the angle rounded to float first.
    static CSample Sample(int k);
    // Returns the pixel a sample falls in: scaled, centred and truncated.
    static CPixel Map(CSample s);

    // Draws segment k (1 ... segments) from the kept sample k - 1 to sample k, and keeps sample k.
    void Step(CScreen& screen, int k);
    // Draws every segment, one frame each: segment, present, the program's frame delay. Reads no events.
    void Run(CScreen& screen, const CInput& input);

    CSample previous = {1.0, 0.0};
};
