#pragma once

#include <cstdint>
#include <vector>

// How wide the vectors are that the triangle rows store and the picture blend
// loads and stores: 16 bytes (SSE2 on x86-64, elsewhere whatever the compiler
// makes of a 16-byte vector), 32 (AVX2) or 64 (AVX-512 for the rows; the blend
// stays at 32 there). The one place that asks the CPU: the widest it has is
// taken at the first drawing call, and a test can run each width the CPU has
// in turn. Inside the library only; not installed.
class CVectorWidth {
public:
    // The widths in bytes this build can run on this CPU, narrowest first: 16
    // always, 32 and 64 only in the x86-64 builds that compile them.
    static std::vector<int32_t> Available();
    // The width in use.
    static int32_t Current() { return current != 0 ? current : Choose(); }
    // Makes bytes the width in use and returns true when it is Available(),
    // else returns false and leaves the width as it was.
    static bool Use(int32_t bytes);

private:
    // Sets current to the widest available and returns it.
    static int32_t Choose();

    // 0 until the first call of Current() or Use().
    static inline int32_t current = 0;
};
