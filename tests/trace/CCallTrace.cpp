/*
 * Turns calls into lines of text, keeps them in order and finds where two such lists part. A
 * handle goes into the name table when SDL returns it and is looked up there for later lines, so
 * it must be named before a call that mentions it is recorded. Scripted values go through the same
 * recorder as other calls. Lines, names, scripts and hook live in one global object, so a test
 * resets it before it starts counting.
 */
#include "CCallTrace.h"

#include <algorithm>
#include <cstdio>

CCallTrace callTrace;

void CCallTrace::Record(const char* name, std::initializer_list<std::string> args, const std::string& result)
{
    std::string line = name;
    line += '(';
    for (const std::string& arg : args) {
        if (line.back() != '(')
            line += ", ";
        line += arg;
    }
    line += ')';
    if (!result.empty())
        line += " -> " + result;
    // The line is stored before the hook runs, so a hook can read its own call from calls.back(),
    // as the pacer test's clock does.
    calls.push_back(std::move(line));
    if (after)
        after(name);
}

uint64_t CCallTrace::RecordScripted(const char* name, std::deque<uint64_t>& script, uint64_t (*real)())
{
    uint64_t value = 0;
    if (script.empty()) {
        value = real();
    } else {
        value = script.front();
        // Popped before Record, because the hook may refill the script; popping afterwards would
        // drop the new value.
        script.pop_front();
    }
    Record(name, {}, std::to_string(value));
    return value;
}

void CCallTrace::Name(const void* p, const std::string& name)
{
    names[p] = name;
}

std::string CCallTrace::NameNew(const void* p, const std::string& kind)
{
    if (p == nullptr)
        return "NULL";
    std::string name = kind;
    // Names stay in the table after a handle is destroyed, so the next window is "window 2" even
    // at a reused address.
    for (int n = 2; std::any_of(names.begin(), names.end(), [&](const auto& entry) { return entry.second == name; });
         ++n)
        name = kind + " " + std::to_string(n);
    names[p] = name;
    return name;
}

std::string CCallTrace::NameOf(const void* p) const
{
    if (p == nullptr)
        return "NULL";
    const auto found = names.find(p);
    if (found != names.end())
        return found->second;
    char text[32];
    std::snprintf(text, sizeof text, "unnamed %p", p);
    return text;
}

void CCallTrace::Reset()
{
    calls.clear();
    names.clear();
    counters.clear();
    frequencies.clear();
    after = nullptr;
    uploads = CFigureUploads();
}

namespace {

constexpr size_t context = 4;

// Lists calls from - 1 ... to - 1 of trace, numbered from 1, marking call at.
std::string Excerpt(const std::vector<std::string>& trace, size_t from, size_t to, size_t at)
{
    std::string text;
    for (size_t i = from; i < to; ++i) {
        text += i == at ? "> " : "  ";
        const std::string number = std::to_string(i + 1);
        // Pads to six columns; the size test keeps the unsigned subtraction from wrapping.
        text += std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') + number + "  ";
        text += i < trace.size() ? trace[i] : "(no more calls)";
        text += '\n';
        if (i >= trace.size())
            break;
    }
    return text;
}

} // namespace

std::string CCallTrace::Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    if (expected == actual)
        return "";
    // This form of mismatch stops at the shorter end: traces of 3 and 5 calls that agree so far
    // part at index 3, reported as call 4.
    const size_t at = static_cast<size_t>(
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin());
    // Avoids wrapping below zero: index 2 gives calls 1 to 7, index 10 calls 7 to 15.
    const size_t from = at > context ? at - context : 0;
    const size_t to = at + context + 1;
    return "The calls part at call " + std::to_string(at + 1) + " (" + std::to_string(expected.size()) +
           " calls expected, " + std::to_string(actual.size()) + " recorded).\nexpected:\n" +
           Excerpt(expected, from, to, at) + "recorded:\n" + Excerpt(actual, from, to, at);
}
