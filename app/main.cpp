#include "CProgram.h"
#include "ProgramObjects.h"

// On Windows this renames main so that SDL's entry glue can call it.
#include <SDL_main.h>

int main(int argc, char* argv[])
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    return CProgram::Main(*screen, *input);
}
