#include "PlainWalk.h"

#include "graphics/CScreen.h"

#include <cstdlib>

// Kept out of line in its own file, as CScreen::Line is, so that neither gets
// inlined into the benchmark loop and the two calls cost the same.
void PlainWalk(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    const int row = sy * screen.Width();
    CColor* p = screen.Pixels() + screen.Index(x0, y0);
    if (adx == 0 && ady == 0)
        return;
    if (ady == 0 || adx == 0) {
        const int step = ady == 0 ? sx : row;
        for (int k = adx + ady;; --k) {
            *p = colour;
            if (k == 0)
                return;
            p += step;
        }
    }
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady;
    const int minor = xMajor ? ady : adx;
    const int majorStep = xMajor ? sx : row;
    const int minorStep = xMajor ? row : sx;
    int e = -major;
    for (int k = major;; --k) {
        e += 2 * minor;
        *p = colour;
        if (k == 0)
            return;
        if (e >= 0) {
            p += minorStep;
            e -= 2 * major;
        }
        p += majorStep;
    }
}
