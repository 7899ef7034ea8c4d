#pragma once

#include "graphics/CColor.h"

#include <cstddef>

// Ways to set count pixels to one colour, measured beside CScreen::Clear and
// memset. They sit in a translation unit of their own, so that the count is
// known only at run time, as it is for Clear, unless the name says otherwise.
// "Words" store the colour as a uint32_t through memcpy; "pixels" assign the
// CColor, which GCC copies as a struct and leaves out of its vectoriser.
namespace ClearFills {

// The pixels of the benchmarks' 640x480 array, for the fixed-count loops.
constexpr size_t fixedCount = size_t{640} * 480;

// for (i = 0; i < fixedCount; ++i) p[i] = c, the count a constant.
void FixedCountPixels(CColor* p, CColor c);
void FixedCountWords(CColor* p, CColor c);
// The same loops with the count a parameter.
void RunTimeCountPixels(CColor* p, size_t count, CColor c);
void RunTimeCountWords(CColor* p, size_t count, CColor c);
// std::fill_n.
void FillN(CColor* p, size_t count, CColor c);
// The first row by hand, then the filled part copied onto the rest with
// memcpy, doubling up to block pixels a copy.
void Doubling(CColor* p, size_t rowLength, size_t count, CColor c, size_t block);
// Groups of 8 or 16 pixels in an inner loop of a fixed count, then a tail of
// single pixels.
void Groups8Pixels(CColor* p, size_t count, CColor c);
void Groups8Words(CColor* p, size_t count, CColor c);
void Groups16Words(CColor* p, size_t count, CColor c);
// Four or eight pixels built once as 16 or 32 bytes, stored through memcpy,
// then a tail.
void Pattern128(CColor* p, size_t count, CColor c);
void Pattern256(CColor* p, size_t count, CColor c);
// Two pixels as a 64-bit word, stored through memcpy, then a tail.
void Pattern64(CColor* p, size_t count, CColor c);
// The C library's fill of wchar_t, where that is 4 bytes wide (elsewhere the
// plain loop); glibc runs it on the same code as memset.
void WideMemset(CColor* p, size_t count, CColor c);
// Groups8Words compiled for AVX2 (x86-64 with GCC or clang only; elsewhere
// Groups8Words): what 32-byte stores would give, for comparison.
void Groups8Avx2(CColor* p, size_t count, CColor c);
// x86-64's string store of 4-byte words (rep stosl), the count in a register;
// elsewhere RunTimeCountWords.
void RepStos(CColor* p, size_t count, CColor c);
// Short counts by a plain loop, longer ones by wmemset or by rep stosl: the
// two ways CScreen's span fill could pick, for spans of every length.
void ShortLoopThenWmemset(CColor* p, size_t count, CColor c);
void ShortLoopThenRepStos(CColor* p, size_t count, CColor c);
// RunTimeCountWords with GCC's vectoriser at its dynamic cost model for this
// one function (GCC only; clang vectorises the loop at -O2 anyway).
void Vectorised(CColor* p, size_t count, CColor c);

} // namespace ClearFills
