// Each case in the checker's own process, for the platforms without fork():
// a throw is caught around the call, and nothing else can be.
#include "CCaseRun.h"

#include <chrono>
#include <exception>

const bool CCaseRun::survivesCrashes = false;

CCaseRun::Result CCaseRun::Run(const std::vector<CColor>& memory, const std::function<void(CColor*)>& run,
                               const std::string&, std::FILE*)
{
    Result result;
    result.memory = memory;
    try {
        const auto start = std::chrono::steady_clock::now();
        run(result.memory.data());
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (const std::exception& e) {
        result.ending = Ending::threw;
        result.detail = e.what();
        result.memory = memory;
    } catch (...) {
        result.ending = Ending::threw;
        result.detail = "something that is not a std::exception";
        result.memory = memory;
    }
    return result;
}
