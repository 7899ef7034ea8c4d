#pragma once

#include "graphics/CColor.h"

#include <cstdint>

class CScreen;
class CInput;

// The program's run from set-up to shutdown, over the screen and event state it is given.
class CProgram {
public:
    static constexpr const char* title = "Curvanel";
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr CColor background = CColor(0, 0, 0, 255);
    static constexpr uint32_t frameDelayMs = 20;

    // Sets up, draws the whole figure, idles until a quit is taken, shuts down; returns the exit status, 0.
    static int Main(CScreen& screen, CInput& input);
    // Presents frames, each followed by a delay and one poll, until a quit has been taken; returns the frame count.
    static int Idle(CScreen& screen, CInput& input);
};
