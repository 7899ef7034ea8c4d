/*
 * Walks a segment along its longer axis with an integer error term, which decides when the shorter
 * axis steps too.
 */
#include "CheckedWalk.h"

#include "graphics/CScreen.h"

#include <cstdint>
#include <cstdlib>

void CheckedWalk(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    // 64-bit throughout, so that any int ends walk without overflow.
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const int64_t sx = (dx > 0) - (dx < 0);
    const int64_t sy = (dy > 0) - (dy < 0);
    const int64_t adx = std::llabs(dx);
    const int64_t ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t minor = xMajor ? ady : adx;
    if (major == 0)
        return;
    int64_t x = x0;
    int64_t y = y0;
    // From (0, 0) to (4, 2), e starts at -4 and reaches 0 at the first pixel, so y steps at once:
    // (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int64_t e = -major;
    for (int64_t k = major;; --k) {
        e += 2 * minor;
        if (x >= 0 && x < screen.Width() && y >= 0 && y < screen.Height())
            screen.Pixels()[x + y * screen.Width()] = colour;
        // Leaving before the step stores both ends, major + 1 pixels in all.
        if (k == 0)
            return;
        if (e >= 0) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            e -= 2 * major;
        }
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
}
