#include "CCaseRun.h"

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
