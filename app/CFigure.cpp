#include "CFigure.h"

#include "CInput.h"
#include "CProgram.h"
#include "graphics/CScreen.h"

#include <cmath>

CFigure::CSample CFigure::Sample(int k)
{
    // The float angle decides pixels: kept in double, a dozen samples move by
    // one pixel (sample 90 among them). Widening it back is exact.
    const auto theta = static_cast<double>(static_cast<float>(k * pi / 180.0));
    return {std::cos(theta), std::sin(2.0 * theta)};
}

CFigure::CPixel CFigure::Map(CSample s)
{
    // Double precision matters: six samples land within 1e-11 of a pixel edge.
    return {static_cast<int>(std::trunc(s.x * scale + centreX)), static_cast<int>(std::trunc(s.y * scale + centreY))};
}

void CFigure::Step(CScreen& screen, int k)
{
    const CSample current = Sample(k);
    const CPixel from = Map(previous);
    const CPixel to = Map(current);
    screen.Line(from.x, from.y, to.x, to.y, stroke);
    previous = current;
}

void CFigure::Run(CScreen& screen, const CInput& input)
{
    previous = Sample(0);
    for (int k = 1; k <= segments; ++k) {
        Step(screen, k);
        screen.Present();
        input.Delay(CProgram::frameDelayMs);
    }
}
