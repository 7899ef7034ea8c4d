/*
 * Steers SDL through environment variables, then opens a screen with the program's own title, size
 * and background.
 */
#include "DummyVideo.h"

#include "app/CProgram.h"
#include "graphics/CScreen.h"

#include <SDL.h>

void UseDummyVideo()
{
    // SDL's own setenv: POSIX's is missing on Windows.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The 1 overwrites a value already set.
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
}

void OpenProgramScreen(CScreen& screen)
{
    UseDummyVideo();
    screen.Init(CProgram::title, CProgram::width, CProgram::height);
    screen.CreateBuffer();
    screen.Clear(CProgram::background);
}
