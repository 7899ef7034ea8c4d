#include "CCaseRun.h"

#include <chrono>
#include <exception>

CCaseRun::Result CCaseRun::RunHere(CColor* words, const std::function<void(CColor*)>& run)
{
    Result result;
    try {
        const auto start = std::chrono::steady_clock::now();
        run(words);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
