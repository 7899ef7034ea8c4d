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
// Whether fills of 1 MiB and more take the string store, which was measured
// faster than glibc's wmemset on AMD's Zen 5 and slower on Zen 3 (the numbers
// are at CScreenSpans::Fill()): taken on Zen 5 only, the one CPU where it was
// seen to gain.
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

    // Whether the long fills take the string store; only ever true on x86-64 builds.
    static bool StringStores() { return stringStores >= 0 ? stringStores != 0 : ChooseStringStores(); }
    // Takes it or not, whatever the CPU, where the build has it.
    static void UseStringStores(bool use);

private:
    static int32_t ChooseWidth();
    static bool ChooseStringStores();

    // 0 until the first call of Width() or UseWidth().
    static inline int32_t width = 0;
    // -1 until the first call of StringStores() or UseStringStores(), then 0 or 1.
    static inline int32_t stringStores = -1;
};
