#include "CountingNew.h"

#include <cstdint>
#include <cstdlib>
#include <new>

std::atomic<long> newCalls{0};
std::atomic<size_t> largestNew{0};
std::atomic<size_t> refuseAbove{SIZE_MAX};
std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakLive{0};

namespace {

// Each block is preceded by its size, so that a delete knows what it frees;
// as large as malloc's alignment, so that the block keeps it.
constexpr size_t header = alignof(std::max_align_t);

} // namespace

void* operator new(size_t size)
{
    ++newCalls;
    size_t seen = largestNew.load();
    while (size > seen && !largestNew.compare_exchange_weak(seen, size)) {
    }
    if (size > refuseAbove.load())
        throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (block == nullptr)
        std::abort();
    *reinterpret_cast<size_t*>(block) = size;
    const size_t live = liveBytes += size;
    size_t peak = peakLive.load();
    while (live > peak && !peakLive.compare_exchange_weak(peak, live)) {
    }
    return block + header;
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    unsigned char* block = static_cast<unsigned char*>(p) - header;
    liveBytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}
