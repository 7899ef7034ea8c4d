#include "PlantedLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

enum class Fault { none, tieGreater, lastLeftOut };

// The walk of a textbook: the error is the doubled distance of the next minor
// step's midpoint, less the major length, so that e >= 0 means "step now".
template <typename Store>
void Walk(int x0, int y0, int x1, int y1, Fault fault, Store store)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    const long long last = fault == Fault::lastLeftOut ? major - 1 : major;
    long long x = x0;
    long long y = y0;
    long long e = -major;
    for (long long k = 0; k <= last; ++k) {
        store(static_cast<int>(x), static_cast<int>(y));
        e += 2 * minor;
        if (fault == Fault::tieGreater ? e > 0 : e >= 0) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            e -= 2 * major;
        }
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
}

void ClippedWalk(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour, Fault fault)
{
    Walk(x0, y0, x1, y1, fault, [&](int x, int y) { screen.SetPixel(x, y, colour); });
}

} // namespace

void TieGreaterLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    ClippedWalk(screen, x0, y0, x1, y1, colour, Fault::tieGreater);
}

void LastLeftOutLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    ClippedWalk(screen, x0, y0, x1, y1, colour, Fault::lastLeftOut);
}

void ClampedEndsLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    const auto inX = [&screen](int x) { return std::clamp(x, 0, screen.Width() - 1); };
    const auto inY = [&screen](int y) { return std::clamp(y, 0, screen.Height() - 1); };
    ClippedWalk(screen, inX(x0), inY(y0), inX(x1), inY(y1), colour, Fault::none);
}

void WrongEndLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    ClippedWalk(screen, x1, y1, x0, y0, colour, Fault::none);
}

void UnclippedLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    Walk(x0, y0, x1, y1, Fault::none, [&](int x, int y) { screen.Pixels()[x + y * screen.Width()] = colour; });
}

void WalkingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    ClippedWalk(screen, x0, y0, x1, y1, colour, Fault::none);
}

void ThrowingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (!screen.Contains(x0, y0) || !screen.Contains(x1, y1))
        throw std::out_of_range("an end is off the array");
    screen.Line(x0, y0, x1, y1, colour);
}

void ExitingLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (!screen.Contains(x0, y0) || !screen.Contains(x1, y1))
        std::exit(3);
    screen.Line(x0, y0, x1, y1, colour);
}

void StoreUnchecked(CScreen& screen, int x, int y, CColor colour)
{
    // Through an integer, so that the address is what a learner's index
    // arithmetic makes, with no pointer overflow for a sanitizer to stop.
    const long long offset = (x + static_cast<long long>(y) * screen.Width()) * static_cast<long long>(sizeof(CColor));
    // An offset beyond half a 32-bit address space wraps round there, as far
    // as onto the array itself (2^37 bytes is a whole number of 2^32), so on
    // such a system the store goes to the lowest page, which no process maps.
    // Volatile, so that no compiler sees a constant address to refuse.
    volatile intptr_t lowest = 64;
    const bool wraps = offset < INTPTR_MIN / 2 || offset > INTPTR_MAX / 2;
    const intptr_t address =
        wraps ? lowest : reinterpret_cast<intptr_t>(screen.Pixels()) + static_cast<intptr_t>(offset);
    *reinterpret_cast<CColor*>(address) = colour; // NOLINT(performance-no-int-to-ptr): the point of the fault
}

void FarStoreLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (y0 < -(1 << 30) || y0 > (1 << 30))
        StoreUnchecked(screen, x0, y0, colour);
    screen.Line(x0, y0, x1, y1, colour);
}

void ScreenLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    screen.Line(x0, y0, x1, y1, colour);
}
