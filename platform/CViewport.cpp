#include "CViewport.h"

#include <algorithm>

namespace {

// Rounds towards minus infinity, so that the bar left of the picture maps to
// negative pixels rather than onto column 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

CViewport CViewport::Fit(int32_t arrayW, int32_t arrayH, int32_t windowW, int32_t windowH, int32_t outputW,
                         int32_t outputH, bool integer)
{
    CViewport v;
    v.arrayWidth = arrayW;
    v.arrayHeight = arrayH;
    v.windowWidth = windowW;
    v.windowHeight = windowH;
    v.outputWidth = outputW;
    v.outputHeight = outputH;
    if (arrayW <= 0 || arrayH <= 0 || outputW <= 0 || outputH <= 0)
        return v;
    if (!integer) {
        v.width = outputW;
        v.height = outputH;
        v.scale = outputW % arrayW == 0 && outputH % arrayH == 0 && outputW / arrayW == outputH / arrayH
                      ? outputW / arrayW
                      : 0;
        return v;
    }
    const int32_t k = std::min(outputW / arrayW, outputH / arrayH);
    if (k >= 1) {
        v.scale = k;
        v.width = arrayW * k;
        v.height = arrayH * k;
    } else if (static_cast<int64_t>(outputW) * arrayH <= static_cast<int64_t>(outputH) * arrayW) {
        // Smaller than the array: the whole array, shrunk, rather than a part of it.
        v.width = outputW;
        v.height = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(outputW) * arrayH / arrayW));
    } else {
        v.height = outputH;
        v.width = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(outputH) * arrayW / arrayH));
    }
    v.left = (outputW - v.width) / 2;
    v.top = (outputH - v.height) / 2;
    return v;
}

bool CViewport::ToArray(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const
{
    if (width <= 0 || height <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        x = wx;
        y = wy;
        return false;
    }
    // The first output pixel of the window unit, then the array pixel whose block holds it.
    int64_t ox = FloorDiv(static_cast<int64_t>(wx) * outputWidth, windowWidth);
    int64_t oy = FloorDiv(static_cast<int64_t>(wy) * outputHeight, windowHeight);
    // Any position a window system reports is within 2^32 of the window, so
    // clamping there keeps the products below in 64 bits and changes no result.
    constexpr int64_t far = int64_t{1} << 32;
    ox = std::clamp(ox, -far, far);
    oy = std::clamp(oy, -far, far);
    const int64_t ax = FloorDiv((ox - left) * arrayWidth, width);
    const int64_t ay = FloorDiv((oy - top) * arrayHeight, height);
    x = Clamp32(ax);
    y = Clamp32(ay);
    return ax >= 0 && ax < arrayWidth && ay >= 0 && ay < arrayHeight;
}
