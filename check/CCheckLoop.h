#pragma once

#include "../graphics/CScreen.h"
#include "CCaseRun.h"
#include "CCheckReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// What each checker does around its own Check(): the walk through its table,
// stopping at the first failure, and the warning for a case that passes far
// slower than the oracle. A Checker has Cases(), Check(function, case) and
// CostWarning(function, case, outcome); its Outcome has passed, seconds,
// oracleSeconds, casesPassed, index and warnings. Used by the checkers'
// sources only.
class CCheckLoop {
public:
    // One case's run over an array between guard bands, with the array as it
    // was after each call of the case kept behind them.
    struct Guarded {
        CCaseRun::Result run;
        size_t band = 0;
        size_t area = 0;
        // Pixels of the guard bands that changed, and the first of them as an index from pixels[0].
        int strayStores = 0;
        long long strayIndex = 0;
        // The array after call i, width × height colours.
        const CColor* After(size_t i) const { return run.memory.data() + 2 * band + area + i * area; }
    };

    // Makes the calls of a case, draw(screen, i) for i from 0 to calls - 1,
    // through CCaseRun on a screen over a fresh array of background between
    // bands as large as the array and never under 4096 pixels (so that a store
    // a few rows out from a tiny array is caught too), then counts the stray stores.
    static Guarded Run(int width, int height, size_t calls, CColor background,
                       const std::function<void(CScreen&, size_t)>& draw, const std::string& farewell);
    // The hint for a call that did not return: timedOut for one that ran too long.
    static std::string EndingHint(CCaseRun::Ending ending, const char* timedOut);

    // Starts a case's outcome from its run: the case, how the calls came
    // back, their time and the stray stores. Returns false, with the outcome
    // failed and its hint set (timedOut for a call that ran too long), when a
    // call did not return.
    template <typename Outcome, typename Case>
    static bool Returned(const Guarded& guarded, const Case& c, const char* timedOut, Outcome& outcome)
    {
        outcome.failed = c;
        outcome.ending = guarded.run.ending;
        outcome.seconds = guarded.run.seconds;
        if (outcome.ending != CCaseRun::Ending::returned) {
            outcome.passed = false;
            outcome.ended = CCaseRun::Describe(guarded.run);
            outcome.hint = EndingHint(outcome.ending, timedOut);
            return false;
        }
        outcome.strayStores = guarded.strayStores;
        outcome.strayIndex = guarded.strayIndex;
        return true;
    }

    // Returns the warning for a case that passed but took over 100 times as
    // long as the oracle, and over 0.2 ms, after timing it twice again to rule
    // out a pause of the machine; empty when it did not. advice ends the line.
    template <typename Checker, typename Function>
    static std::string CostWarning(Function function, const typename Checker::Case& c,
                                   const typename Checker::Outcome& outcome, const char* advice)
    {
        const auto slow = [&outcome](double s) { return s > 100 * outcome.oracleSeconds && s > 0.2e-3; };
        double seconds = outcome.seconds;
        for (int again = 0; again < 2 && slow(seconds); ++again) {
            const typename Checker::Outcome repeat = Checker::Check(function, c);
            if (!repeat.passed)
                break;
            seconds = std::min(seconds, repeat.seconds);
        }
        if (!slow(seconds))
            return {};
        char text[320];
        std::snprintf(text, sizeof text, "took %.3g ms on \"%s\", %.0f times as long as the oracle: %s", seconds * 1e3,
                      c.what != nullptr ? c.what : "", seconds / std::max(outcome.oracleSeconds, 1e-9), advice);
        return text;
    }

    // Checks the cases of Checker::Cases() in order, stopping at the first
    // that fails; the outcome carries the warnings of the cases before it.
    template <typename Checker, typename Function>
    static typename Checker::Outcome CheckAll(Function function)
    {
        const auto& cases = Checker::Cases();
        std::vector<std::string> warnings;
        for (size_t i = 0; i < cases.size(); ++i) {
            typename Checker::Outcome outcome = Checker::Check(function, cases[i]);
            if (!outcome.passed) {
                outcome.casesPassed = static_cast<int>(i);
                outcome.index = static_cast<int>(i);
                outcome.warnings = warnings;
                return outcome;
            }
            const std::string warning = Checker::CostWarning(function, cases[i], outcome);
            if (!warning.empty())
                warnings.push_back("case " + std::to_string(i + 1) + " " + warning);
        }
        typename Checker::Outcome outcome;
        outcome.casesPassed = static_cast<int>(cases.size());
        outcome.warnings = warnings;
        return outcome;
    }

    // A checker's main: checks every case of Checker with function (what it
    // is, in a few words), prints the report to out and, on a failure, writes
    // FOLDER/NAME.expected.png and NAME.actual.png; returns the exit status.
    template <typename Checker, typename Function>
    static int Main(int argc, char* argv[], Function function, std::FILE* out, const char* what, const char* name)
    {
        std::string folder;
        const std::string stem = std::string("FOLDER/") + name;
        const std::string usage = std::string("checks ") + what + " on " + std::to_string(Checker::Cases().size()) +
                                  " cases; on a failure writes " + stem + ".expected.png and " + stem + ".actual.png";
        if (!CCheckReport::ReadFolder(argc, argv, usage, out, folder))
            return 1;
        const typename Checker::Outcome outcome = Checker::CheckAll(function);
        std::fputs(Checker::Describe(outcome).c_str(), out);
        if (outcome.passed)
            return 0;
        if (!outcome.expected.pixels.empty())
            CCheckReport::ShowPictures(outcome.expected, outcome.actual, folder, name, out);
        return 1;
    }

    // The verdict's first line when every case checked passed, then the warnings, one line each.
    static std::string Passed(int casesPassed, const std::vector<std::string>& warnings)
    {
        return (casesPassed == 1 ? "The case passes.\n" : "All " + std::to_string(casesPassed) + " cases pass.\n") +
               Warnings(warnings);
    }

    static std::string Warnings(const std::vector<std::string>& warnings)
    {
        std::string text;
        for (const std::string& warning : warnings)
            text += "  warning: " + warning + "\n";
        return text;
    }

    // The report's first line for a failed case: its number and what it tells
    // (index -1 for a case of one's own, which has no number).
    static std::string Heading(int index, size_t total, const char* what)
    {
        if (index < 0)
            return std::string("The case fails: ") + (what != nullptr ? what : "a case of one's own") + "\n";
        return "Case " + std::to_string(index + 1) + " of " + std::to_string(total) + " fails" +
               (index > 0 ? " (the " + std::to_string(index) + " before it pass)" : "") + ": " + what + "\n";
    }

    // The report's lines for the first wrong pixel and the count of them.
    static std::string WrongPixels(int x, int y, const std::string& expected, const std::string& found, int differing)
    {
        return "  first wrong pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               "), rows from the top: expected " + expected + ", found " + found + "\n  " + std::to_string(differing) +
               (differing == 1 ? " pixel differs" : " pixels differ") + " from the oracle's\n";
    }

    // The report's line for stores in the guard bands: how many, the first of
    // them as an index from pixels[0], and that index as (x, y) of an array width wide.
    static std::string Strays(int count, long long index, int width)
    {
        const long long row = index / width - (index % width != 0 && index < 0 ? 1 : 0);
        char line[256];
        std::snprintf(line, sizeof line,
                      "  stored outside the array: %d pixels of the guard bands changed, the first at pixels[%lld], "
                      "which is (%lld, %lld) as x + y * width\n",
                      count, index, index - row * width, row);
        return line;
    }
};
