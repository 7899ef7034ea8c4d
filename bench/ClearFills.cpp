/*
 * Sets a run of pixels to one colour in ways that differ in store width, loop shape and whether a
 * library or the CPU does the repeating. The word loops read the colour once through Argb() and
 * write it with Store, while the pixel loops assign the CColor itself. Two templates carry the
 * grouped and the pattern fills, and the public functions only fix their group size. Where a fill
 * depends on the compiler, the CPU or the width of wchar_t, a portable word loop stands in for it
 * elsewhere.
 */
#include "ClearFills.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace ClearFills {

namespace {

// Going through memcpy keeps the write within the aliasing rules; it relies on a CColor being four
// bytes, so that one word covers one pixel.
void Store(CColor* p, uint32_t word)
{
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
}

template <size_t group>
void GroupsOfWords(CColor* p, size_t count, CColor c)
{
    const uint32_t word = c.Argb();
    size_t i = 0;
    // Since i never passes count, the unsigned difference cannot wrap. With count 19 and group 8,
    // i stops at 16 and the tail stores the last 3.
    for (; count - i >= group; i += group) {
        for (size_t k = 0; k < group; ++k)
            Store(p + i + k, word);
    }
    for (; i < count; ++i)
        Store(p + i, word);
}

// Copies a pattern of group words at a time, so that each copy is one store of
// group * 32 bits where the CPU has one.
template <size_t group>
void PatternOfWords(CColor* p, size_t count, CColor c)
{
    const uint32_t word = c.Argb();
    uint32_t pattern[group];
    std::fill_n(pattern, group, word);
    size_t i = 0;
    for (; count - i >= group; i += group)
        std::memcpy(static_cast<void*>(p + i), pattern, sizeof pattern);
    for (; i < count; ++i)
        Store(p + i, word);
}

} // namespace

// No count is passed, so p must have room for fixedCount pixels.
void FixedCountPixels(CColor* p, CColor c)
{
    for (size_t i = 0; i < fixedCount; ++i)
        p[i] = c;
}

void FixedCountWords(CColor* p, CColor c)
{
    const uint32_t word = c.Argb();
    for (size_t i = 0; i < fixedCount; ++i)
        Store(p + i, word);
}

void RunTimeCountPixels(CColor* p, size_t count, CColor c)
{
    for (size_t i = 0; i < count; ++i)
        p[i] = c;
}

void RunTimeCountWords(CColor* p, size_t count, CColor c)
{
    const uint32_t word = c.Argb();
    for (size_t i = 0; i < count; ++i)
        Store(p + i, word);
}

void FillN(CColor* p, size_t count, CColor c)
{
    std::fill_n(p, count, c);
}

// The first row is written whole, so rowLength must not exceed count; with pixels left to copy, a
// rowLength or block of zero would keep the loop from advancing.
void Doubling(CColor* p, size_t rowLength, size_t count, CColor c, size_t block)
{
    for (size_t x = 0; x < rowLength; ++x)
        p[x] = c;
    // The source is the filled start of the array and n is at most filled, so the two ranges never
    // overlap. With rowLength 640 and block 2048 the copies are 640, 1280, then 2048 pixels each,
    // the last cut to what is left.
    for (size_t filled = rowLength; filled < count;) {
        const size_t n = std::min({filled, block, count - filled});
        std::memcpy(static_cast<void*>(p + filled), p, n * sizeof(CColor));
        filled += n;
    }
}

void Groups8Pixels(CColor* p, size_t count, CColor c)
{
    size_t i = 0;
    for (; count - i >= 8; i += 8) {
        for (size_t k = 0; k < 8; ++k)
            p[i + k] = c;
    }
    for (; i < count; ++i)
        p[i] = c;
}

void Groups8Words(CColor* p, size_t count, CColor c)
{
    GroupsOfWords<8>(p, count, c);
}
void Groups16Words(CColor* p, size_t count, CColor c)
{
    GroupsOfWords<16>(p, count, c);
}

void Pattern128(CColor* p, size_t count, CColor c)
{
    PatternOfWords<4>(p, count, c);
}

void Pattern256(CColor* p, size_t count, CColor c)
{
    PatternOfWords<8>(p, count, c);
}

void Pattern64(CColor* p, size_t count, CColor c)
{
    // Both halves hold the same word, so byte order does not change which pixel gets what.
    const uint64_t pair = uint64_t{c.Argb()} << 32 | c.Argb();
    size_t i = 0;
    for (; count - i >= 2; i += 2)
        std::memcpy(static_cast<void*>(p + i), &pair, sizeof pair);
    if (i < count)
        Store(p + i, c.Argb());
}

void WideMemset(CColor* p, size_t count, CColor c)
{
    // wchar_t is 4 bytes on Linux but 2 on Windows, where wmemset would store half a pixel per
    // element.
    if constexpr (sizeof(wchar_t) == sizeof(CColor)) {
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c.Argb()), count);
    } else {
        RunTimeCountWords(p, count, c);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The attribute allows AVX2 code in this function alone; nothing here tests the CPU, so the caller
// must run on one that has it.
__attribute__((target("avx2"))) void Groups8Avx2(CColor* p, size_t count, CColor c)
{
    const uint32_t word = c.Argb();
    size_t i = 0;
    for (; count - i >= 8; i += 8) {
        for (size_t k = 0; k < 8; ++k)
            Store(p + i + k, word);
    }
    for (; i < count; ++i)
        Store(p + i, word);
}
#else
void Groups8Avx2(CColor* p, size_t count, CColor c)
{
    Groups8Words(p, count, c);
}
#endif

void RepStos(CColor* p, size_t count, CColor c)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The instruction advances the destination and counts down to zero, so both are in-out
    // operands on local copies. The memory clobber tells the compiler that the pixels changed.
    void* d = p;
    size_t n = count;
    asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(c.Argb()) : "memory");
#else
    RunTimeCountWords(p, count, c);
#endif
}

namespace {

// Below this many pixels a call costs more than the stores.
constexpr size_t shortFill = 8; // as CScreen's span fill has it

void ShortLoop(CColor* p, size_t count, CColor c)
{
    const uint32_t word = c.Argb();
    for (size_t i = 0; i < count; ++i)
        Store(p + i, word);
}

} // namespace

void ShortLoopThenWmemset(CColor* p, size_t count, CColor c)
{
    // Counts 0 to 7 stay in the loop; 8 is the first to go to the library.
    if (count < shortFill) {
        ShortLoop(p, count, c);
        return;
    }
    WideMemset(p, count, c);
}

void ShortLoopThenRepStos(CColor* p, size_t count, CColor c)
{
    if (count < shortFill) {
        ShortLoop(p, count, c);
        return;
    }
    RepStos(p, count, c);
}

#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
void Vectorised(CColor* p, size_t count, CColor c)
{
    const uint32_t word = c.Argb();
    for (size_t i = 0; i < count; ++i)
        Store(p + i, word);
}

} // namespace ClearFills
