/*
 * Clips a triangle's bounding box to the screen and prepares its edge functions so that a caller
 * moves between pixels by addition alone.
 */
#include "COwnEdges.h"

#include <algorithm>

COwnEdges::COwnEdges(const CTriangle& t, int32_t width, int32_t height)
    : left(std::max(0, std::min({t.x0, t.x1, t.x2}))), right(std::min(width - 1, std::max({t.x0, t.x1, t.x2}))),
      top(std::max(0, std::min({t.y0, t.y1, t.y2}))), bottom(std::min(height - 1, std::max({t.y0, t.y1, t.y2})))
{
    const int32_t vx[3] = {t.x0, t.x1, t.x2};
    const int32_t vy[3] = {t.y0, t.y1, t.y2};
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        const int64_t ex = int64_t{vx[b]} - vx[a];
        const int64_t ey = int64_t{vy[b]} - vy[a];
        // Clockwise with y downwards, a left edge runs up and a top edge runs right.
        bias[i] = ey < 0 || (ey == 0 && ex > 0) ? 0 : 1;
        stepX[i] = -ey;
        stepY[i] = ex;
        rowStart[i] = ex * (top - vy[a]) - ey * (left - vx[a]);
    }
}
