/*
 * Checks a series of looks in time order and returns the first broken rule as text. One pass drops
 * the leading unreadable looks, checks order and collects partial figures; a second compares pairs
 * for speed.
 */
#include "FigureGrowth.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace {

constexpr double frameDelayMs = 20;
constexpr int segments = 360;

std::string Describe(const CLook& look)
{
    char text[96];
    std::snprintf(text, sizeof text, "%d segments in a look from %.0f ms to %.0f ms", look.segments, look.begun,
                  look.done);
    return text;
}

} // namespace

std::string FigureGrowthFault(const std::vector<CLook>& looks, size_t minPartials)
{
    // Looks before the first frame reached the screen may show anything.
    size_t first = 0;
    while (first < looks.size() && looks[first].segments < 0)
        ++first;
    // The program's start stands in as look 0 with nothing shown, so back() always has an element
    // and the speed check covers the start too.
    std::vector<CLook> watched = {{0, 0, 0}};
    std::set<int> partials;
    for (size_t i = first; i < looks.size(); ++i) {
        const CLook& look = looks[i];
        if (look.segments < 0)
            return "look " + std::to_string(i) + " is not a part of the figure, after " + Describe(watched.back());
        if (look.segments < watched.back().segments)
            return "the figure shrank: " + Describe(watched.back()) + ", then " + Describe(look);
        if (look.segments > 0 && look.segments < segments)
            partials.insert(look.segments);
        watched.push_back(look);
    }
    if (partials.size() < minPartials) {
        return std::to_string(partials.size()) + " different partial figures seen in " + std::to_string(looks.size()) +
               " looks, fewer than " + std::to_string(minPartials);
    }
    // Neighbours alone would not do, as the allowance of two would add up: gaining 3 every 20 ms
    // passes each step, yet 30 in 200 ms exceeds 10 + 2.
    for (size_t i = 0; i < watched.size(); ++i) {
        for (size_t j = i + 1; j < watched.size(); ++j) {
            // Takes the longest span the two looks allow: begun at 100 and done at 165 gives 3
            // delays, so up to 5 segments.
            const double delays = std::floor((watched[j].done - watched[i].begun) / frameDelayMs);
            if (watched[j].segments - watched[i].segments > delays + 2) {
                return "faster than a segment per 20 ms: from " +
                       (i == 0 ? std::string("the program's start") : Describe(watched[i])) + " to " +
                       Describe(watched[j]);
            }
        }
    }
    return "";
}
