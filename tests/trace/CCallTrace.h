#pragma once

#include "CFigureUploads.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// The calls made to SDL in this process, one line each with its arguments and
// what came back, as the linker's wraps (SdlWraps.cpp) see them. Handles
// appear by the names they were given when SDL returned them, so a call on the
// wrong window reads as such; the counter and frequency can be scripted.
class CCallTrace {
public:
    // Appends "name(arg, ...)", or "name(arg, ...) -> result" for a non-empty result, then runs after(name).
    void Record(const char* name, std::initializer_list<std::string> args, const std::string& result = "");
    // Takes the next value of script, or real()'s once it is empty, records "name() -> value" and returns it.
    uint64_t RecordScripted(const char* name, std::deque<uint64_t>& script, uint64_t (*real)());
    // Names p for the lines to come.
    void Name(const void* p, const std::string& name);
    // Names a handle SDL has just returned: kind, or "kind 2" and so on when kind is taken; returns the name.
    std::string NameNew(const void* p, const std::string& kind);
    // Returns the name given to p, "NULL" for a null pointer, else p's address.
    std::string NameOf(const void* p) const;
    // Forgets the lines, names, scripts and hook, and what the uploads showed.
    void Reset();

    // Returns "" when the traces are equal, else the first call at which they
    // part, with the calls around it in both.
    static std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

    std::vector<std::string> calls;
    std::map<const void*, std::string> names;
    // Handed out in turn by the wraps of SDL_GetPerformanceCounter and
    // SDL_GetPerformanceFrequency in place of SDL's values; SDL's once empty.
    std::deque<uint64_t> counters;
    std::deque<uint64_t> frequencies;
    // Runs after each recorded call has returned from SDL, with the call's name.
    std::function<void(const std::string& name)> after;
    CFigureUploads uploads;
};

// The one trace the wraps write to.
extern CCallTrace callTrace;
