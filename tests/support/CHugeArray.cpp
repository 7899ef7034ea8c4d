#include "CHugeArray.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
// An anonymous mapping that reserves no swap is a POSIX and Linux call; the
// Windows build has none, and says so instead.
#if !defined(_WIN32)
#include <sys/mman.h>
#endif

CHugeArray::CHugeArray(size_t count)
{
    if (count > SIZE_MAX / sizeof(CColor)) {
        why = "an array of " + std::to_string(count) + " pixels does not fit this address space";
        return;
    }
    bytes = count * sizeof(CColor);
#if defined(_WIN32)
    why = "this platform has no mapping of " + std::to_string(bytes) + " bytes that reserves no memory";
#else
    void* const p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        why = "cannot map " + std::to_string(bytes) + " bytes: " + std::strerror(errno);
        return;
    }
    pixels = static_cast<CColor*>(p);
#endif
}

CHugeArray::~CHugeArray()
{
#if !defined(_WIN32)
    if (pixels != nullptr)
        munmap(pixels, bytes);
#endif
}
