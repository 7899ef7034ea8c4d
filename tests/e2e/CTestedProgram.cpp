/*
 * Turns the environment into plain fields that tests read directly. An unset variable counts the
 * same as an empty one, and only a missing program or an unparsable display makes the reading
 * fail.
 */
#include "CTestedProgram.h"

#include "LineEnds.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

std::string Variable(const char* name)
{
    // getenv() returns null for an unset name, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> Words(const std::string& list)
{
    std::vector<std::string> words;
    std::istringstream in(list);
    for (std::string word; std::getline(in, word, ',');) {
        // Drops empty words: "a,,b" gives two, and an unset list gives none rather than one empty
        // argument.
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

} // namespace

bool CTestedProgram::Read()
{
    program = Variable("CURVANEL_PROGRAM");
    failprobe = Variable("CURVANEL_FAILPROBE");
    flood = Variable("CURVANEL_FLOOD");
    launcher = Words(Variable("CURVANEL_LAUNCHER"));
    emulator = Words(Variable("CURVANEL_EMULATOR"));
    renderers = Words(Variable("CURVANEL_RENDERERS"));
    crlf = Variable("CURVANEL_CRLF") == "1";
    const std::string name = Variable("CURVANEL_DISPLAY");
    if (program.empty()) {
        error = "CURVANEL_PROGRAM names no program; ctest sets it";
        return false;
    }
    // An empty name skips Parse(), so display keeps its value, x11 from the start.
    if (!name.empty() && !CDisplay::Parse(name, display)) {
        error = "CURVANEL_DISPLAY is " + name + ", not x11 or wayland";
        return false;
    }
    return true;
}

std::string CTestedProgram::Lines(const std::string& s) const
{
    return crlf ? WithCrLf(s) : s;
}

bool CTestedProgram::HasRenderer(const std::string& name) const
{
    return std::find(renderers.begin(), renderers.end(), name) != renderers.end();
}
