/*
 * Makes the call into the learner's code that each platform's Run() relies on, and words its
 * result for a report. RunHere turns a return or a throw into an Ending, and Describe turns an
 * Ending and its detail into text.
 */
#include "CCaseRun.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <new>

CCaseRun::Result CCaseRun::RunHere(CColor* words, const std::function<void(CColor*)>& run)
{
    Result result;
    try {
        const auto start = std::chrono::steady_clock::now();
        run(words);
        // A throw skips this line, so seconds stays 0 unless the call returned.
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (const std::bad_alloc&) {
        // Nothing more is allocated here: what the function took may still be taken.
        result.ending = Ending::outOfMemory;
    } catch (const std::exception& e) {
        result.ending = Ending::threw;
        result.detail = e.what();
    } catch (...) {
        result.ending = Ending::threw;
        result.detail = "something that is not a std::exception";
    }
    return result;
}

std::string CCaseRun::Describe(const Result& result)
{
    switch (result.ending) {
    case Ending::returned:
        return {};
    case Ending::threw:
        return "threw " + (result.detail.empty() ? std::string("an exception") : "\"" + result.detail + "\"");
    case Ending::crashed:
        return result.detail;
    case Ending::outOfMemory:
        // Run() may have said already how memory ran out, as for a killed child; without a detail
        // it was a caught std::bad_alloc, and the bound is named only where one holds.
        if (!result.detail.empty())
            return result.detail;
        if (!BoundsMemory())
            return "ran out of memory: an allocation failed";
        {
            char text[128];
            std::snprintf(text, sizeof text, "ran out of memory: an allocation failed, past the %u MiB a case may take",
                          memoryBoundMiB);
            return text;
        }
    case Ending::timedOut:
        break;
    }
    // Only timedOut gets here.
    char text[64];
    std::snprintf(text, sizeof text, "did not return within %.0f s and was stopped", timeLimitSeconds);
    return text;
}
