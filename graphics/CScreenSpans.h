#pragma once

#include "CColor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The stores every drawing call of CScreen ends in: a span of one row, a run of
// pixels a fixed step apart, a column. Each writes a colour's four bytes as
// they sit in the CColor, so a pixel holds the same bytes whichever call stored
// it and whatever the machine's byte order. Inside the library only; not installed.
class CScreenSpans {
public:
    // The colour's bytes read as one word in the machine's own order: storing
    // the word stores the CColor. Argb() is the same number only on a
    // little-endian machine.
    static uint32_t Word(CColor colour)
    {
        uint32_t word = 0;
        std::memcpy(&word, &colour, sizeof word);
        return word;
    }

    // Stores n copies of word from p, n a constant, in one go: memcpy from a
    // local array is what GCC and Clang turn into a vector store at -O2.
    template <size_t n>
    static void StoreGroup(CColor* p, uint32_t word)
    {
        uint32_t words[n];
        for (uint32_t& w : words)
            w = word;
        std::memcpy(static_cast<void*>(p), words, sizeof words);
    }

    // Stores word at p[0] to p[count - 1] for a count under 8, in groups that
    // overlap where the count is not a multiple of theirs, so that a short span
    // costs a few stores and no loop of unknown length, whose exit a predictor
    // misses on the varying rows of a triangle.
    static void StoreUnder8(CColor* p, size_t count, uint32_t word)
    {
        if (count >= 4) {
            StoreGroup<4>(p, word);
            StoreGroup<4>(p + count - 4, word);
        } else if (count >= 2) {
            StoreGroup<2>(p, word);
            StoreGroup<2>(p + count - 2, word);
        } else if (count == 1) {
            StoreGroup<1>(p, word);
        }
    }

    // Stores colour at p[0] to p[count - 1]. Out of line, so that the short
    // segments' path through Line() stays as small as it was.
    static void Fill(CColor* p, size_t count, CColor colour);

    // Stores colour at p and at the steps positions after it, step apart:
    // steps + 1 pixels, as a segment's walk counts them. The position stops on
    // the last pixel, so it never leaves the array.
    static void StoreRun(CColor* p, int steps, int step, CColor colour)
    {
        for (int k = steps;; --k) {
            *p = colour;
            if (k == 0)
                return;
            p += step;
        }
    }

    // Stores a column of steps + 1 pixels from p, row apart.
    static void StoreColumn(CColor* p, int steps, int row, CColor colour);
};
