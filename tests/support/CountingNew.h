#pragma once

#include <atomic>
#include <cstddef>

// A test program with CountingNew.cpp among its sources has operator new
// replaced for its whole process by one that notes every call, so that a test
// can see what the code under it allocates. It aborts when memory runs out:
// the project uses no exceptions.

// Calls of operator new since the process began.
extern std::atomic<long> newCalls;
// The largest single size asked of operator new since the test last set it to 0.
extern std::atomic<size_t> largestNew;
