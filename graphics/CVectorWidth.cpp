#include "CVectorWidth.h"

#include <algorithm>

std::vector<int32_t> CVectorWidth::Available()
{
    std::vector<int32_t> widths = {16};
    // CURVANEL_CPU_DISPATCH marks the builds (x86-64 Linux with GCC or clang)
    // where __builtin_cpu_supports exists and the wider loops were compiled
    // with the target attribute.
#if defined(CURVANEL_CPU_DISPATCH)
    // The first drawing call can come from a static constructor, before
    // libgcc's own has run.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        widths.push_back(32);
        // The blend at this width runs its AVX2 loop.
        if (__builtin_cpu_supports("avx512f"))
            widths.push_back(64);
    }
#endif
    return widths;
}

int32_t CVectorWidth::Choose()
{
    current = Available().back();
    return current;
}

bool CVectorWidth::Use(int32_t bytes)
{
    const std::vector<int32_t> widths = Available();
    if (std::find(widths.begin(), widths.end(), bytes) == widths.end())
        return false;
    current = bytes;
    return true;
}
