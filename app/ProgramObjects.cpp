#include "ProgramObjects.h"

#include "platform/CSDL.h"

#include <type_traits>

CNoDestroy<CScreen> screen;
CNoDestroy<CInput> input;

// Nothing of the program's objects runs at exit: a holder with a destructor of
// its own, even an empty one, would be registered to run there.
static_assert(std::is_trivially_destructible_v<CNoDestroy<CScreen>>);
static_assert(std::is_trivially_destructible_v<CNoDestroy<CInput>>);
static_assert(std::is_trivially_destructible_v<CSDL>);
