/*
 * Scales a coordinate to a cell index, rounding down and clamping at 2^62 either way.
 */
#include "CTexture.h"

#include <cmath>

int64_t CTexture::Cell(double c, int32_t size)
{
    constexpr double bound = 4611686018427387904.0; // 2^62
    const double scaled = std::floor(c * size);
    // Only NaN differs from itself, and casting it would be undefined.
    if (!(scaled == scaled))
        return 0;
    if (scaled >= bound)
        return int64_t{1} << 62;
    if (scaled <= -bound)
        return -(int64_t{1} << 62);
    return static_cast<int64_t>(scaled);
}
