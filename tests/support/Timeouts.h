#pragma once

#include <chrono>

// Returns how long a test may wait for something that takes timeout on the
// build machine: timeout times CURVANEL_TIMEOUT_SCALE (a whole number from 1;
// 1 when unset), which builds running under an emulator set through CTest.
std::chrono::milliseconds Scaled(std::chrono::milliseconds timeout);
