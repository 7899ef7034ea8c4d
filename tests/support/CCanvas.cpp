/*
 * Puts the screen in the middle third of one array and finds stray writes by comparing with the
 * fill.
 */
#include "CCanvas.h"

#include <algorithm>
#include <cstring>

// Both blank and screen are built from store, so store must be declared before them. For 4 x 2 the
// screen starts at pixel 8 of 24.
CCanvas::CCanvas(int w, int h, CColor colour)
    : fill(colour), store(3 * static_cast<size_t>(w) * static_cast<size_t>(h), colour), blank(store),
      screen(store.data() + static_cast<size_t>(w) * static_cast<size_t>(h), w, h)
{
}

bool CCanvas::Blank() const
{
    // memcmp stays fast in a Debug build, where a loop here would not.
    return std::memcmp(store.data(), blank.data(), store.size() * sizeof(CColor)) == 0;
}

int CCanvas::GuardChanges() const
{
    const size_t band = store.size() / 3;
    const auto changed = [this](CColor c) { return c != fill; };
    return static_cast<int>(std::count_if(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(band), changed) +
                            std::count_if(store.end() - static_cast<std::ptrdiff_t>(band), store.end(), changed));
}
