#include "DummyVideo.h"

#include "app/CProgram.h"
#include "graphics/CScreen.h"

#include <cstdlib>

void UseDummyVideo()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

void OpenProgramScreen(CScreen& screen)
{
    UseDummyVideo();
    screen.Init(CProgram::title, CProgram::width, CProgram::height);
    screen.CreateBuffer();
    screen.Clear(CProgram::background);
}
