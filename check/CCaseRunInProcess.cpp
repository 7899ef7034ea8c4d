// Each case in the checker's own process, for WebAssembly: a throw is caught
// around the call, and nothing else can be, with no second thread or process
// to watch the call from.
#include "CCaseRun.h"

#include <utility>

const bool CCaseRun::survivesCrashes = false;

bool CCaseRun::BoundsMemory()
{
    return false;
}

CCaseRun::Result CCaseRun::Run(const std::vector<CColor>& memory, const std::function<void(CColor*)>& run,
                               const std::string&)
{
    std::vector<CColor> words = memory;
    Result result = RunHere(words.data(), run);
    // Not in a conditional, whose one type would copy words rather than move them.
    if (result.ending == Ending::returned) {
        result.memory = std::move(words);
    } else {
        result.memory = memory;
    }
    return result;
}
