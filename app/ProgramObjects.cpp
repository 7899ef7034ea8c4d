#include "ProgramObjects.h"

CNoDestroy<CScreen> screen;
CNoDestroy<CInput> input;
