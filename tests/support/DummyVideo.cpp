#include "DummyVideo.h"

#include <cstdlib>

void UseDummyVideo()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}
