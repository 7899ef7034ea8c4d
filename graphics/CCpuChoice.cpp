#include "CCpuChoice.h"

#include <algorithm>
// CURVANEL_CPU_DISPATCH marks the builds (x86-64 Linux with GCC or clang)
// where __builtin_cpu_supports and <cpuid.h> exist and the wider loops were
// compiled with the target attribute.
#if defined(CURVANEL_CPU_DISPATCH)
#include <cpuid.h>
#endif

std::vector<int32_t> CCpuChoice::Widths()
{
    std::vector<int32_t> widths = {16};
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

int32_t CCpuChoice::ChooseWidth()
{
    width = Widths().back();
    return width;
}

bool CCpuChoice::UseWidth(int32_t bytes)
{
    const std::vector<int32_t> widths = Widths();
    if (std::find(widths.begin(), widths.end(), bytes) == widths.end())
        return false;
    width = bytes;
    return true;
}

bool CCpuChoice::ChooseStringStores()
{
    bool zen5 = false;
#if defined(CURVANEL_CPU_DISPATCH)
    // AMD's family 26 (0x1A): base family 15 plus extended family 11.
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    __builtin_cpu_init();
    if (__builtin_cpu_is("amd") && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        const unsigned int base = (eax >> 8) & 0xF;
        const unsigned int family = base == 0xF ? base + ((eax >> 20) & 0xFF) : base;
        zen5 = family == 0x1A;
    }
#endif
    stringStores = zen5 ? 1 : 0;
    return zen5;
}

void CCpuChoice::UseStringStores(bool use)
{
    stringStores = use ? 1 : 0;
}
