#pragma once

#include <atomic>
#include <cstddef>

// A test program with CountingNew.cpp among its sources has operator new
// replaced for its whole process by one that notes every call, so that a test
// can see what the code under it allocates, and can make it refuse large
// sizes with std::bad_alloc, as the standard one does when memory runs out.
// When memory really runs out it aborts.

// Calls of operator new since the process began.
extern std::atomic<long> newCalls;
// The largest single size asked of operator new since the test last set it to 0.
extern std::atomic<size_t> largestNew;
// Sizes beyond it are refused with std::bad_alloc, as when memory runs out; SIZE_MAX unless a test sets it.
extern std::atomic<size_t> refuseAbove;
// The bytes operator new has handed out and not had back, and the most of
// them at any one time since the test last set peakLive to liveBytes.
extern std::atomic<size_t> liveBytes;
extern std::atomic<size_t> peakLive;
