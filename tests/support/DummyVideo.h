#pragma once

class CScreen;

// Points SDL at its dummy video driver and software renderer, which need no
// display; call before the first SDL call of a test.
void UseDummyVideo();
// Opens screen on the dummy driver the way the program opens its own: the
// window, renderer and texture, and the array cleared to the background.
void OpenProgramScreen(CScreen& screen);
