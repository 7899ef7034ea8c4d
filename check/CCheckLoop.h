#pragma once

#include "../graphics/CScreen.h"
#include "CCheckOutcome.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// The loop both checkers run: through a table of cases in order, each case's
// calls of the learner's function made once on a fresh array between guard
// bands, the array compared with the oracle's picture after every call,
// stopping at the first case that fails; then the report a learner reads and
// the command line of a checker's program. What differs between the checkers
// comes in as Words and, case by case, as a Case. Used by the checkers' sources only.
class CCheckLoop {
public:
    // What a checker calls things in its report, the same for every case.
    struct Words {
        // What one call draws ("line", "triangle"), which also names the pictures' files.
        const char* drawn;
        // What the learner's function is ("the line function"), and what the usage line says it checks.
        const char* function;
        const char* checks;
        // The hint for a call that ran past the time limit.
        const char* timedOut;
        // What ends the warning of a case far slower than the oracle.
        const char* slowAdvice;
        // The colour of a fresh array, and the colour call i of a case draws in.
        CColor background;
        CColor (*colourOf)(size_t call);
    };

    // One case of a checker's table, with the learner's function bound in.
    struct Case {
        // What the case tells, and what it draws, as the report gives them.
        const char* what = nullptr;
        std::string shape;
        int width = 1;
        int height = 1;
        size_t calls = 1;
        // Makes call i of the learner's function, in colourOf(i).
        std::function<void(CScreen&, size_t)> call;
        // Returns the oracle's picture after the first n calls.
        std::function<CImage(size_t n)> oracle;
        // Returns call i's arguments, as the report gives them.
        std::function<std::string(size_t)> callShape;
        // Returns what the pixels of call i, which differ from the oracle's,
        // have in common with a mistake learners often make, or nothing.
        std::function<std::string(size_t i, const CImage& expected, const CImage& actual, int storedTwice)> hint;
    };

    CCheckLoop(const Words& said, size_t count) : words(said), cases(count) {}

    // Checks one case: its calls on a fresh guarded array, through CCaseRun,
    // then the bands and, after every call, the array against the oracle's.
    CCheckOutcome Check(const Case& c) const;
    // Checks caseAt(0) to caseAt(cases - 1) in order, stopping at the first
    // that fails; the outcome carries the warnings of the cases before it.
    CCheckOutcome CheckAll(const std::function<Case(size_t)>& caseAt) const;
    // Returns the report printed for an outcome: one line when it passed, else
    // the case, how it ended, the stray stores, the first wrong pixel, the
    // count, the pixels stored twice and the hint; then the warnings.
    std::string Describe(const CCheckOutcome& outcome) const;
    // A checker's main: `PROGRAM [FOLDER]` checks every case, prints the
    // report to out and on a failure writes FOLDER/DRAWN.expected.png and
    // DRAWN.actual.png (FOLDER defaults to the working directory, and an empty
    // one is refused); returns 0 when all cases pass, 1 otherwise.
    int Main(int argc, char* argv[], std::FILE* out, const std::function<Case(size_t)>& caseAt) const;

private:
    // Returns the warning for a case that passed but took over 100 times as
    // long as the oracle, and over 1 ms, after timing it twice again to rule
    // out a pause of the machine; empty when it did not. A millisecond, not
    // less: under the sanitizers on a loaded machine a case that draws nothing
    // was seen at 0.21 ms three times running, while a fill that visits
    // millions of pixels takes 2 to 5 ms even in a Release build.
    std::string CostWarning(const Case& c, const CCheckOutcome& outcome) const;
    std::string ColourName(CColor colour, int calls) const;

    Words words;
    size_t cases;
};
