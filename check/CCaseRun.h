#pragma once

#include "../graphics/CColor.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Runs one case of a learner's function over memory the checker inspects
// afterwards, out of harm's way as far as the platform allows, so that a
// function that throws, crashes or never returns is reported with its case.
//
// Where each case runs (check/CCaseRun*.cpp, one file for each way):
// - POSIX systems (Linux, macOS): in a child process of its own over shared
//   memory, in a process group of its own that is ended with the case. A
//   throw, a crash (a store far outside the array, any signal), a call past
//   the time limit or, on Linux, one past the memory bound is reported, and
//   the checker goes on.
// - Windows: in the checker's own process. A throw is reported; a crash or a
//   call past the time limit prints the case's report and ends the checker
//   with exit status 1, since a process cannot carry on past either there.
// - WebAssembly: in the checker's own process. A throw is reported; a store
//   outside the module's memory ends the program with the runtime's own
//   message, one inside it is not seen beyond the guard bands, and a call
//   that never returns cannot be stopped, as nothing else runs beside it.
// On each, a failed allocation (std::bad_alloc) is reported as running out of memory.
class CCaseRun {
public:
    // How the learner's code came back.
    enum class Ending { returned, threw, crashed, timedOut, outOfMemory };

    // What came of one call.
    struct Result {
        Ending ending = Ending::returned;
        // What was thrown (its what()), the signal or the exit status; for
        // outOfMemory, how it ran out when that is not a failed allocation.
        std::string detail;
        // The call's time, when it returned.
        double seconds = 0;
        // The memory as the call left it (as it was handed in when it did not return).
        std::vector<CColor> memory;
    };

    // How long a call may take before it is stopped, where it can be stopped.
    static constexpr double timeLimitSeconds = 2.0;
    // Whether a crash or a call past the time limit leaves the checker running.
    static const bool survivesCrashes;
    // How much address space a case may take beside what the checker holds
    // when it starts it, where that is bounded. A correct function needs
    // next to nothing beside the array (160 x 120 pixels at most in the
    // checkers' cases; a copy of it in 64-bit values is 150 KiB), and a few
    // threads of a learner's, each reserving a 64 MiB heap and a stack, fit
    // well inside it; a loop that allocates and touches memory reaches it
    // in well under the time limit.
    static constexpr unsigned memoryBoundMiB = 1024;
    // Whether a case's memory is bounded here.
    static bool BoundsMemory();

    // Calls run(memory.data()) once and times it. Where the platform must end
    // the process during the call, farewell (the case, a line or two) and why
    // are printed to stderr before it does.
    static Result Run(const std::vector<CColor>& memory, const std::function<void(CColor*)>& run,
                      const std::string& farewell);
    // Calls run(words) here and times it, catching what it throws: what every
    // platform's Run() shares. Leaves the result's memory empty.
    static Result RunHere(CColor* words, const std::function<void(CColor*)>& run);
    // Returns the words of a report for a call that did not return, in the form
    // "threw \"...\"" or "ran out of memory: ..."; empty when it returned.
    static std::string Describe(const Result& result);
};
