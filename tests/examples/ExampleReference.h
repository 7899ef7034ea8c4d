#pragma once

#include "graphics/CImage.h"

#include <cstdint>

// What each example's window must show, worked out from what its comment and
// the guide say it draws, with the line oracle for every Line. None of it
// comes from the examples' code.

// The fan: 32 white rays to far points on every side, the amber diamond.
CImage FanPicture();
// The gold star turned clockwise by degrees.
CImage StarPicture(int degrees);
// The axes, the parabola and the sine on dark blue.
CImage PlotPicture();
// The pointer example with the pointer at (x, y) and the line in argb.
CImage PointerPicture(int x, int y, uint32_t argb);
