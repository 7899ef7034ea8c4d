#include "CCaseRun.h"

#include <algorithm>
#include <chrono>
#include <exception>

CCaseRun::Result CCaseRun::RunHere(CColor* words, size_t count, const std::function<void(CColor*)>& run,
                                   const std::function<void()>& warmed)
{
    Result result;
    try {
        // The oracle it is held to has run warm in the checker, while a child
        // process starts the learner's code cold: under an emulator such as
        // qemu-user its code translated afresh, any pages of memory not yet
        // touched. A second call, on the memory restored, is the one timed,
        // unless the first took so long that a cold start, a few milliseconds,
        // is lost in it (so a slow call is not made twice).
        constexpr double coldStartSeconds = 0.1;
        const std::vector<CColor> given(words, words + count);
        auto start = std::chrono::steady_clock::now();
        run(words);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.seconds < coldStartSeconds) {
            std::copy(given.begin(), given.end(), words);
            warmed();
            start = std::chrono::steady_clock::now();
            run(words);
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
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
    case Ending::timedOut:
        break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "did not return within %.0f s and was stopped", timeLimitSeconds);
    return text;
}
