#include "CImage.h"

#include "CScreen.h"

#include <algorithm>

CImage::CImage(int w, int h, uint32_t fill)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
      argb(static_cast<size_t>(width) * static_cast<size_t>(height), CColor(fill))
{
}

CImage CImage::FromScreen(const CScreen& screen)
{
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0)
        return {};
    CImage image;
    image.width = screen.width;
    image.height = screen.height;
    image.argb.assign(screen.pixels,
                      screen.pixels + static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height));
    return image;
}

int CImage::Count(uint32_t v) const
{
    return static_cast<int>(std::count(argb.begin(), argb.end(), CColor(v)));
}
