#include "CountingNew.h"

#include <cstdint>
#include <cstdlib>
#include <new>

std::atomic<long> newCalls{0};
std::atomic<size_t> largestNew{0};
std::atomic<size_t> refuseAbove{SIZE_MAX};

void* operator new(size_t size)
{
    ++newCalls;
    size_t seen = largestNew.load();
    while (size > seen && !largestNew.compare_exchange_weak(seen, size)) {
    }
    if (size > refuseAbove.load())
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    std::abort();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
