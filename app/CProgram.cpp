#include "CProgram.h"

#include "CFigure.h"
#include "CInput.h"
#include "graphics/CScreen.h"

int CProgram::Main(CScreen& screen, CInput& input)
{
    screen.Init(title, width, height);
    screen.CreateBuffer();
    screen.Clear(background);
    input.Watch();
    CFigure figure;
    figure.Run(screen, input);
    Idle(screen, input);
    screen.Close();
    return 0;
}

int CProgram::Idle(CScreen& screen, CInput& input)
{
    // One event per frame: a close queued during the drawing phase waits
    // behind whatever came before it.
    int frames = 0;
    while (!input.QuitRequested()) {
        screen.Present();
        input.Delay(frameDelayMs);
        input.Poll();
        ++frames;
    }
    return frames;
}
