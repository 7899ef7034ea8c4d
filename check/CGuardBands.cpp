/*
 * Sizes two guard bands around a colour array and counts the pixels in them that no longer hold
 * the fill.
 */
#include "CGuardBands.h"

#include <algorithm>

CGuardBands::CGuardBands(int width, int height)
    : area(static_cast<size_t>(width) * static_cast<size_t>(height)), band(std::max(area, size_t{4096}))
{
}

int CGuardBands::Strays(const CColor* block, CColor fill, long long* first) const
{
    int strays = 0;
    const auto look = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            // Only the first stray sets first; one in the leading band gives a negative index.
            if (block[i] != fill && strays++ == 0 && first != nullptr)
                *first = static_cast<long long>(i) - static_cast<long long>(band);
        }
    };
    look(0, band);
    look(band + area, Size());
    return strays;
}
