#include "CCanvas.h"

#include <cstring>

CCanvas::CCanvas(int w, int h, CColor colour)
    : fill(colour), bands(w, h), store(bands.Size(), colour), blank(store), screen(store.data() + bands.Band(), w, h)
{
}

bool CCanvas::Blank() const
{
    // memcmp stays fast in a Debug build, where a loop here would not.
    return std::memcmp(store.data(), blank.data(), store.size() * sizeof(CColor)) == 0;
}

int CCanvas::GuardChanges() const
{
    return bands.Strays(store.data(), fill);
}
