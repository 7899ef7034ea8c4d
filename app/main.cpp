#include "CInput.h"
#include "CProgram.h"
#include "graphics/CScreen.h"

// On Windows this renames main so that SDL's entry glue can call it.
#include <SDL_main.h>

CScreen screen;
CInput input;

int main(int argc, char* argv[])
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    return CProgram::Main(screen, input);
}
