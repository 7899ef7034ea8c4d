#pragma once

#include <cstdint>
#include <vector>

// What the drawing calls choose by the CPU, in the one place that asks it, and
// which a test can set so that every choice this machine has runs.
//
// The width of the vectors that the triangle rows store and the picture blend
// loads and stores: 16 bytes (SSE2 on x86-64, elsewhere whatever the compiler
// makes of a 16-byte vector), 32 (AVX2) or 64 (AVX-512 for the rows; the blend
// stays at 32 there). The widest the CPU has is taken at the first drawing call.
//
// Two stores measured faster on AMD's Zen 5 and slower on Zen 3 (the numbers
// are at CScreenSpans::FillLong() and CScreenSpans::StoreColumn()): the string
// store for fills of 1 MiB and more, and a fence after each long column. They
// are taken on Zen 5 only, the one CPU where they were seen to gain.
//
// Inside the library only; not installed.
class CCpuChoice {
public:
    // The widths in bytes this build can run on this CPU, narrowest first: 16
    // always, 32 and 64 only in the x86-64 builds that compile them.
    static std::vector<int32_t> Widths();
    // The width in use.
    static int32_t Width() { return width != 0 ? width : ChooseWidth(); }
    // Makes bytes the width in use and returns true when it is one of Widths(),
    // else returns false and leaves the width as it was.
    static bool UseWidth(int32_t bytes);

    // Whether the Zen 5 stores are taken; only ever true on x86-64 builds.
    static bool Zen5Stores() { return zen5Stores >= 0 ? zen5Stores != 0 : ChooseZen5Stores(); }
    // Takes them or not, whatever the CPU, where the build has them.
    static void UseZen5Stores(bool use);

private:
    static int32_t ChooseWidth();
    static bool ChooseZen5Stores();

    // 0 until the first call of Width() or UseWidth().
    static inline int32_t width = 0;
    // -1 until the first call of Zen5Stores() or UseZen5Stores(), then 0 or 1.
    static inline int32_t zen5Stores = -1;
};
