// curvanel-pointer: a line from the centre of the window to the mouse pointer,
// on black, redrawn every frame.
//
//     C   changes the line's colour: white, red, green, blue, then white again
//     S   saves what the window shows as curvanel-pointer.png in the current folder
//
// Until the pointer first moves over the window the line ends at its top left
// corner; with the pointer on the centre pixel the line has equal ends and
// draws nothing. The close button, Ctrl+C in the terminal or SIGTERM ends it.

#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cstdio>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr CColor black(0, 0, 0);
constexpr CColor colours[] = {
    CColor(255, 255, 255), // white
    CColor(255, 64, 64),   // red
    CColor(64, 224, 64),   // green
    CColor(64, 128, 255),  // blue
};
constexpr int colourCount = sizeof colours / sizeof colours[0];
const char* const pictureFile = "curvanel-pointer.png";

} // namespace

int main(int argc, char* argv[])
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    CScreen screen;
    screen.Init("Curvanel pointer", width, height);
    screen.CreateBuffer();

    CEvents events;
    int colour = 0;
    while (!events.QuitRequested()) {
        // Keys are read as lower-case letters, whether or not Shift is held.
        if (events.KeyPressed('c'))
            colour = (colour + 1) % colourCount;

        screen.Clear(black);
        screen.Line(width / 2, height / 2, events.x, events.y, colours[colour]);
        if (events.KeyPressed('s')) {
            if (const CImage::Result saved = screen.SavePng(pictureFile)) {
                std::printf("saved %s\n", pictureFile);
            } else {
                std::printf("%s\n", saved.reason.c_str());
            }
            std::fflush(stdout);
        }
        screen.Present();

        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
