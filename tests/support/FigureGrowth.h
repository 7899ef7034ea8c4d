#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One look at the figure while it is drawn: when the look began and when it
// was done, in milliseconds since the program started, and how many of the
// figure's segments it showed (-1: not the first k segments for any k).
struct CLook {
    double begun;
    double done;
    int segments;
};

// The rule the figure grows by, wherever it is watched (a window, a browser's
// canvas): once a look shows part of the figure every later look does, the
// parts never shrink, at least minPartials different partial figures are
// seen, and from any look, or the program's start with nothing shown, to any
// later one the segments gained are at most the 20 ms frame delays between
// them plus two (segment k + 1 may land just after the first look began, and
// a compositor may show a frame up to one frame late). Returns what broke
// the rule, or "" when the looks keep it.
std::string FigureGrowthFault(const std::vector<CLook>& looks, size_t minPartials);
