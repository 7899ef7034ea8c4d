#include "CGuardBands.h"

#include <algorithm>

CGuardBands::CGuardBands(int width, int height)
    : area(static_cast<size_t>(width) * static_cast<size_t>(height)), band(std::max(area, size_t{4096}))
{
}

int CGuardBands::Strays(const CColor* block, CColor fill, long long* first) const
{
    int strays = 0;
    for (size_t i = 0; i < Size(); ++i) {
        if (i == band)
            i += area;
        if (i < Size() && block[i] != fill && strays++ == 0 && first != nullptr)
            *first = static_cast<long long>(i) - static_cast<long long>(band);
    }
    return strays;
}
