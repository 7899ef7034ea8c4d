#pragma once

#include "graphics/CColor.h"

#include <cstddef>
#include <string>

// An array of CColor far larger than the machine's memory, all 0x00000000,
// for tests of addressing: the pages are reserved but backed only where
// something is stored, so a test that stores a few rows of an 8 GiB array costs
// those rows. Where the platform has no such mapping (32-bit address spaces,
// Windows), Pixels() is null and Why() says why.
class CHugeArray {
public:
    explicit CHugeArray(size_t count);
    ~CHugeArray();
    CHugeArray(const CHugeArray&) = delete;
    CHugeArray& operator=(const CHugeArray&) = delete;

    CColor* Pixels() const { return pixels; }
    const std::string& Why() const { return why; }

private:
    CColor* pixels = nullptr;
    size_t bytes = 0;
    std::string why;
};
