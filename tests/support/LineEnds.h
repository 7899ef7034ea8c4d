#pragma once

#include <string>

// Returns s with every line end LF made CR LF, as a Windows program's text
// output ends its lines.
std::string WithCrLf(const std::string& s);
