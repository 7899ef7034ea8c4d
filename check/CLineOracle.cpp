#include "CLineOracle.h"

namespace {

// Products of two 33-bit lengths need more than 64 bits; GCC and Clang have a
// 128-bit integer on every 64-bit target and on WebAssembly.
__extension__ using Wide = __int128;

} // namespace

CLineOracle::Points CLineOracle::Pixels(int x0, int y0, int x1, int y1, int w, int h)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    // Walk along the major axis of the segment, but only over the rectangle's
    // own columns (or rows), in walking order.
    const long long start = xMajor ? x0 : y0;
    const long long minorStart = xMajor ? y0 : x0;
    const long long delta = xMajor ? dx : dy;
    const long long minorDelta = xMajor ? dy : dx;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    const int size = xMajor ? w : h;
    const int minorSize = xMajor ? h : w;

    Points points;
    if (major == 0)
        return points;
    for (int i = 0; i < size; ++i) {
        const long long a = delta > 0 ? i : size - 1 - i;
        const long long k = delta > 0 ? a - start : start - a;
        if (k < 0 || k > major)
            continue;
        const auto offset = static_cast<long long>((2 * Wide{minor} * k + major) / (2 * Wide{major}));
        const long long b = minorStart + (minorDelta < 0 ? -offset : offset);
        if (b < 0 || b >= minorSize)
            continue;
        if (xMajor) {
            points.emplace_back(static_cast<int>(a), static_cast<int>(b));
        } else {
            points.emplace_back(static_cast<int>(b), static_cast<int>(a));
        }
    }
    return points;
}
