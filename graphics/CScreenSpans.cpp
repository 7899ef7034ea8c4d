#include "CScreenSpans.h"

#include "CCpuChoice.h"

#include <cwchar>
// The fence after a long column, where the instruction set has it.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Below this many pixels a call to the C library costs more than the stores.
constexpr size_t shortFill = 64;

} // namespace

void CScreenSpans::Fill(CColor* p, size_t count, CColor colour)
{
    const uint32_t word = Word(colour);
    if (count < shortFill) {
        if (count >= 8) {
            for (size_t i = 0; i + 8 < count; i += 8)
                StoreGroup<8>(p + i, word);
            StoreGroup<8>(p + count - 8, word);
        } else {
            StoreUnder8(p, count, word);
        }
        return;
    }
#if defined(__GLIBC__) && defined(__x86_64__)
    // glibc's wmemset stores 4-byte units with the widest vector stores the
    // CPU has, picked when the program loads; memset itself switches to the
    // string store (rep stosb) from 2 KiB on. Measured on an AMD EPYC (Zen 5)
    // with a 1 MiB L2 a core: up to 768 KiB wmemset took 0.65-0.70 of the
    // string store's time, from 1 MiB on (larger than the L2) the string store
    // 0.79-0.87 of wmemset's, the same as memset. On the Zen 3 EPYC of
    // docs/PERFORMANCE.md a whole 1.2 MB clear by wmemset took 0.87-0.99 of
    // memset's time, and on an AMD EPYC 7003 (Zen 3, family 25, 512 KiB of
    // L2 a core) the string store took 1.02-1.05 of wmemset's for that clear,
    // run after run: so the string store is Zen 5's alone (CCpuChoice). An
    // #if, not a build option, because the choice follows the C library
    // compiled against and the instruction set.
    constexpr size_t longFill = size_t{1} << 18; // 1 MiB
    if (count >= longFill && CCpuChoice::StringStores()) {
        void* destination = p;
        size_t n = count;
        asm volatile("rep stosl" : "+D"(destination), "+c"(n) : "a"(word) : "memory");
        return;
    }
    static_assert(sizeof(wchar_t) == sizeof(CColor), "glibc's wchar_t is 32 bits");
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(word), count);
#else
    // Elsewhere wmemset may store one wide character at a time. An inner loop
    // of a fixed count is one the compilers turn into vector stores at -O2,
    // where GCC leaves a loop of unknown count at one 4-byte store a pixel
    // (4.3-5.5 times memset's time).
    constexpr size_t group = 16;
    size_t i = 0;
    for (; count - i >= group; i += group) {
        for (size_t k = 0; k < group; ++k)
            std::memcpy(static_cast<void*>(p + i + k), &word, sizeof word);
    }
    for (; i < count; ++i)
        std::memcpy(static_cast<void*>(p + i), &word, sizeof word);
#endif
}

// Stores a column of count + 1 pixels from p, row apart. Every store of a long
// column misses the L1 cache (a row's stride puts the column's lines in a few
// of its sets), and on the AMD EPYC (Zen 5) of docs/PERFORMANCE.md the
// machine at times falls into a state where a column whose stores start while
// the previous column's are still in flight takes twice as long: 480 pixels
// in 1.1-1.3 us rather than 0.5-0.65. An mfence after each long column, which
// holds back the next one's instructions until the stores are done, took
// 0.49-0.51 us in that state and 5% more than none outside it. A locked
// instruction, which is what a C++ fence becomes on x86, lets the next
// column's stores start and did not help; hence the intrinsic, where it exists.
// On an AMD EPYC 7003 (Zen 3) the state came with the code around the column:
// of four builds without the fence, two took 1.15 us a column, the plain
// walk's time, and two 0.60; every build with it took 0.61-0.63.
void CScreenSpans::StoreColumn(CColor* p, int steps, int row, CColor colour)
{
    StoreRun(p, steps, row, colour);
#if defined(__SSE2__)
    // A column of this many steps or more waits for its stores to finish.
    constexpr int drainColumnsFrom = 64;
    if (steps >= drainColumnsFrom)
        _mm_mfence();
#endif
}
