/*
 * Puts a CR before every LF, even one already after a CR.
 */
#include "LineEnds.h"

std::string WithCrLf(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
