#include "CLineOracle.h"

#include <cstdint>

namespace {

// round(minor * k / major), halves up, for 0 <= k <= major and minor <=
// major < 2^32 (any int end points): the product fits in 64 unsigned bits,
// and the half is judged from the remainder, so no wider integer is needed
// (32-bit targets have none).
long long RoundedRatio(long long minor, long long k, long long major)
{
    const uint64_t product = static_cast<uint64_t>(minor) * static_cast<uint64_t>(k);
    const uint64_t divisor = static_cast<uint64_t>(major);
    const uint64_t quotient = product / divisor;
    const uint64_t remainder = product % divisor;
    const uint64_t rounded = 2 * remainder >= divisor ? quotient + 1 : quotient;
    return static_cast<long long>(rounded);
}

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
        const long long offset = RoundedRatio(minor, k, major);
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
