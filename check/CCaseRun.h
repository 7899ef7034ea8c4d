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
//   memory. A throw, a crash (a store far outside the array, any signal) or
//   a call past the time limit is reported, and the checker goes on.
// - Windows: in the checker's own process. A throw is reported; a crash or a
//   call past the time limit prints the case's report and ends the checker
//   with exit status 1, since a process cannot carry on past either there.
// - WebAssembly: in the checker's own process. A throw is reported; a store
//   outside the module's memory ends the program with the runtime's own
//   message, one inside it is not seen beyond the guard bands, and a call
//   that never returns cannot be stopped, as nothing else runs beside it.
class CCaseRun {
public:
    // How the learner's code came back.
    enum class Ending { returned, threw, crashed, timedOut };

    // What came of one call.
    struct Result {
        Ending ending = Ending::returned;
        // What was thrown (its what()), the signal, or the exit status.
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

    // Calls run(memory.data()) once and times it. Where the platform must end
    // the process during the call, farewell (the case, a line or two) and why
    // are printed to stderr before it does.
    static Result Run(const std::vector<CColor>& memory, const std::function<void(CColor*)>& run,
                      const std::string& farewell);
    // Calls run(words) here and times it, catching what it throws: what every
    // platform's Run() shares. Leaves the result's memory empty.
    static Result RunHere(CColor* words, const std::function<void(CColor*)>& run);
    // Returns the words of a report for a call that did not return, in the form
    // "threw std::runtime_error: ..."; empty when it returned.
    static std::string Describe(const Result& result);
};
