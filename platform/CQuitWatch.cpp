#include "CQuitWatch.h"

#include "CSDL.h"

#include <SDL.h>

CQuitWatch::~CQuitWatch()
{
    if (watching)
        csdl.DelEventWatch(Note, this);
}

void CQuitWatch::Start()
{
    if (watching)
        return;
    csdl.AddEventWatch(Note, this);
    watching = true;
}

int CQuitWatch::Note(void* self, SDL_Event* event)
{
    // SDL calls this from the pump, on the thread that pumps, for window
    // events and for the quit it makes from SIGINT and SIGTERM alike.
    if (event->type == SDL_QUIT)
        static_cast<CQuitWatch*>(self)->sent = true;
    return 0;
}
