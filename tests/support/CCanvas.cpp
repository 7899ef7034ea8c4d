#include "CCanvas.h"

CCanvas::CCanvas(int w, int h, CColor fill) : store(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
{
    screen.width = w;
    screen.height = h;
    screen.pixels = store.data();
}
