/*
 * Makes pictures, filled with one colour or copied from a screen's array, and counts the pixels
 * equal to a given word.
 */
#include "CImage.h"

#include "CScreen.h"

#include <algorithm>

// The array's size is worked out from the members, not the arguments, so width and height must
// stay declared before pixels.
CImage::CImage(int32_t w, int32_t h, uint32_t fill)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), CColor(fill))
{
}

CImage CImage::FromScreen(const CScreen& screen)
{
    if (screen.Pixels() == nullptr || screen.Width() <= 0 || screen.Height() <= 0)
        return {};
    CImage image;
    image.width = screen.Width();
    image.height = screen.Height();
    image.pixels.assign(screen.Pixels(),
                        screen.Pixels() + static_cast<size_t>(screen.Width()) * static_cast<size_t>(screen.Height()));
    return image;
}

int CImage::Count(uint32_t v) const
{
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), CColor(v)));
}
