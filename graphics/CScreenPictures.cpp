// CScreen::Draw() and CScreen::DrawBlended(): the clipping both share, the
// copy, and the blend at each vector width.
#include "CScreen.h"

#include "CCpuChoice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>
// The blend's vector loops, only where their instruction sets exist.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(CURVANEL_CPU_DISPATCH)
#include <immintrin.h>
#endif

bool CScreen::Clip(const char* operation, const CImage& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                   int32_t h, Copy& copy) const
{
    if (pixels == nullptr) {
        Unbuffered(operation);
        return false;
    }
    if (width <= 0 || height <= 0)
        return false;
    // In 64 bits, so that no sum of int coordinates overflows. Within the
    // image first, then within the screen, where image pixel (u, v) lands at
    // (u + dx, v + dy).
    const int64_t dx = int64_t{x} - sx;
    const int64_t dy = int64_t{y} - sy;
    const int64_t left = std::max({int64_t{sx}, int64_t{0}, -dx});
    const int64_t top = std::max({int64_t{sy}, int64_t{0}, -dy});
    const int64_t right = std::min({int64_t{sx} + w, int64_t{image.width}, width - dx});
    const int64_t bottom = std::min({int64_t{sy} + h, int64_t{image.height}, height - dy});
    if (left >= right || top >= bottom)
        return false;
    copy.from = image.pixels.data() + top * image.width + left;
    copy.to = pixels + (top + dy) * width + (left + dx);
    copy.fromRow = image.width;
    copy.width = right - left;
    copy.rows = bottom - top;
    return true;
}

bool CScreen::Overlaps(const Copy& copy) const
{
    // As integers: comparing pointers into two different arrays is unspecified.
    const auto read = reinterpret_cast<uintptr_t>(copy.from);
    const auto written = reinterpret_cast<uintptr_t>(copy.to);
    const auto span = [&copy](int64_t row) {
        return static_cast<uintptr_t>((copy.rows - 1) * row + copy.width) * sizeof(CColor);
    };
    return read < written + span(width) && written < read + span(copy.fromRow);
}

void CScreen::Hold(Copy& copy, std::vector<CColor>& held)
{
    held.resize(static_cast<size_t>(copy.width) * static_cast<size_t>(copy.rows));
    for (int64_t row = 0; row < copy.rows; ++row)
        std::copy_n(copy.from + row * copy.fromRow, copy.width, held.data() + row * copy.width);
    copy.from = held.data();
    copy.fromRow = copy.width;
}

void CScreen::Draw(const CImage& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    Copy c{};
    if (!Clip("CScreen::Draw", image, x, y, sx, sy, w, h, c))
        return;
    const auto bytes = static_cast<size_t>(c.width) * sizeof(CColor);
    if (!Overlaps(c)) {
        for (int64_t row = 0; row < c.rows; ++row)
            std::memcpy(static_cast<void*>(c.to + row * width), c.from + row * c.fromRow, bytes);
        return;
    }
    // The picture is in the array itself. Rows of the array's own stride move
    // in place: from the last row up when they move to higher addresses, so
    // that each source row is read before a written row reaches it, and each
    // row by memmove, which allows for the overlap within it. Another stride
    // meets no such order, and takes a copy first.
    std::vector<CColor> held;
    if (c.fromRow != width)
        Hold(c, held);
    if (std::greater<const CColor*>()(c.to, c.from)) {
        for (int64_t row = c.rows - 1; row >= 0; --row)
            std::memmove(static_cast<void*>(c.to + row * width), c.from + row * c.fromRow, bytes);
    } else {
        for (int64_t row = 0; row < c.rows; ++row)
            std::memmove(static_cast<void*>(c.to + row * width), c.from + row * c.fromRow, bytes);
    }
}

namespace {

// Source over, for one pixel: (s * a + d * (255 - a) + 128) / 255 is
// (t + t / 256) / 256 for t = s * a + d * (255 - a) + 128, exactly, since t
// stays below 65536. The alpha byte blends with a source of 255, which makes
// it a + da * (255 - a) / 255. A = 255 and a = 0 need no branch: the rounding
// gives back s and d exactly.
inline CColor BlendPixel(CColor s, CColor d)
{
    const unsigned a = s.a;
    const auto mix = [a](unsigned sc, unsigned dc) {
        const unsigned t = sc * a + dc * (255 - a) + 128;
        return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    return CColor(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a));
}

// CURVANEL_CPU_DISPATCH is set by the build for x86-64 Linux with GCC or clang
// only: the loop needs their target attribute, and mingw-w64's GCC does not
// align the stack for AVX spills.
#if defined(CURVANEL_CPU_DISPATCH)
// The SSE2 loop below on eight pixels at a time, for the CPUs that have AVX2;
// returns how many pixels it blended. AVX2's unpacks and packs work within
// each 128-bit half, so the pixels come back in their order.
__attribute__((target("avx2"))) inline __m256i BlendHalfAvx2(__m256i sv, __m256i dv)
{
    const __m256i alphaSource = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    __m256i a = _mm256_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    sv = _mm256_or_si256(sv, alphaSource);
    __m256i t = _mm256_sub_epi16(_mm256_slli_epi16(dv, 8), dv);
    t = _mm256_add_epi16(t, _mm256_mullo_epi16(_mm256_sub_epi16(sv, dv), a));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) size_t BlendAvx2(const CColor* from, CColor* to, size_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; count - i >= 8; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i low = BlendHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = BlendHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

#endif

// Lays count pixels of from over to by BlendPixel's rule.
void Blend(const CColor* from, CColor* to, size_t count)
{
    size_t i = 0;
    // Only where the build gave the AVX2 loop (above), and only at a width that has it.
#if defined(CURVANEL_CPU_DISPATCH)
    if (CCpuChoice::Width() >= 32)
        i = BlendAvx2(from, to, count);
#endif
#if defined(__SSE2__)
    // Every x86-64 CPU has SSE2, where the four channels of two pixels blend in
    // one 16-bit vector: GCC at -O2 vectorises none of the scalar loop, which
    // took 1.3-2 times as long as SDL's blit on the AMD EPYC measured
    // (bench/PictureBench.cpp); this loop is 2.8-4.3 times as fast as that
    // blit, and the AVX2 one 5.4-6.1 times. An #if because the vector type
    // exists only where the instruction set does.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaSource = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i half = _mm_set1_epi16(128);
    const auto blendHalf = [&](__m128i sv, __m128i dv) {
        __m128i a = _mm_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        sv = _mm_or_si128(sv, alphaSource);
        // t = d * 256 - d + (s - d) * a + 128 with one multiply: the
        // products wrap in 16 bits, but t itself lies in [0, 65535].
        __m128i t = _mm_sub_epi16(_mm_slli_epi16(dv, 8), dv);
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_sub_epi16(sv, dv), a));
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; count - i >= 4; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i low = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        to[i] = BlendPixel(from[i], to[i]);
}

} // namespace

void CScreen::DrawBlended(const CImage& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    Copy c{};
    if (!Clip("CScreen::DrawBlended", image, x, y, sx, sy, w, h, c))
        return;
    // The blend reads ahead of what it writes, a vector at a time: a picture
    // in the array itself is read from a copy.
    std::vector<CColor> held;
    if (Overlaps(c))
        Hold(c, held);
    for (int64_t row = 0; row < c.rows; ++row)
        Blend(c.from + row * c.fromRow, c.to + row * width, static_cast<size_t>(c.width));
}