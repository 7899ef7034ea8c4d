#pragma once

#include "CInput.h"
#include "CNoDestroy.h"
#include "graphics/CScreen.h"

// The program's screen and event state, one each for the whole run (the third
// such object, the platform facade csdl, has nothing to destroy). Neither is
// destroyed at exit: only CScreen::Close() releases anything, and after a
// refused platform call nothing is released at all.
extern CNoDestroy<CScreen> screen;
extern CNoDestroy<CInput> input;
