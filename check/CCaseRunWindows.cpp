// Windows has no fork(), so each case runs in the checker's own process. A
// throw is caught around the call. A crash or a call past the time limit
// cannot be carried on from: a vectored exception handler and a watchdog
// thread print the case, say why, and end the process with exit status 1,
// so that the learner still learns which case it was.
#include "CCaseRun.h"

#include <windows.h>

#include <cstdio>
#include <utility>

namespace {

// The case being run, while one is; read by the handler and the watchdog.
const std::string* running = nullptr;

[[noreturn]] void Farewell(const char* why)
{
    std::fprintf(stderr, "%s  the call %s\nThe check fails; it cannot go on after this on Windows.\n",
                 running != nullptr ? running->c_str() : "", why);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 1);
    for (;;) {
    }
}

LONG CALLBACK OnFault(EXCEPTION_POINTERS* info)
{
    if (running == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    // C++ exceptions come through here too; only faults end the check.
    switch (info->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
        Farewell("crashed: an access violation, most often a store far outside the array");
    case EXCEPTION_STACK_OVERFLOW:
        Farewell("crashed: its stack overflowed");
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        Farewell("crashed: an integer division by zero");
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
        Farewell("crashed: an illegal instruction");
    default:
        return EXCEPTION_CONTINUE_SEARCH;
    }
}

DWORD WINAPI Watch(void* finished)
{
    const auto limit = static_cast<DWORD>(CCaseRun::timeLimitSeconds * 1000);
    if (WaitForSingleObject(static_cast<HANDLE>(finished), limit) == WAIT_TIMEOUT)
        Farewell("did not return within the time limit");
    return 0;
}

} // namespace

const bool CCaseRun::survivesCrashes = false;

bool CCaseRun::BoundsMemory()
{
    return false;
}

CCaseRun::Result CCaseRun::Run(const std::vector<CColor>& memory, const std::function<void(CColor*)>& run,
                               const std::string& farewell)
{
    static void* const handler = AddVectoredExceptionHandler(1, OnFault);
    (void)handler;
    std::vector<CColor> words = memory;
    HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE watchdog = finished != nullptr ? CreateThread(nullptr, 0, Watch, finished, 0, nullptr) : nullptr;
    running = &farewell;
    Result result = RunHere(words.data(), run);
    running = nullptr;
    if (watchdog != nullptr) {
        SetEvent(finished);
        WaitForSingleObject(watchdog, INFINITE);
        CloseHandle(watchdog);
    }
    if (finished != nullptr)
        CloseHandle(finished);
    // Not in a conditional, whose one type would copy words rather than move them.
    if (result.ending == Ending::returned) {
        result.memory = std::move(words);
    } else {
        result.memory = memory;
    }
    return result;
}
