// curvanel-sprite: a 16 × 16 sprite from a palette PNG with transparency,
// laid over a dark blue background crossed by a white diagonal.
//
// One copy at the top left is drawn with Draw(), which copies alpha as it
// stands: the window shows no alpha, so the transparent corners appear in
// their palette colour, magenta. The others use DrawBlended(): the transparent
// pixels leave the background, the orange rim at half alpha mixes with it.
// The copies on the edges are clipped. The picture is read from sprite.png
// beside the program, or from the file named as the first argument; a file
// that cannot be read ends the program with the reader's reason and status 1.
// The close button, Ctrl+C in the terminal or SIGTERM ends it.

#include <curvanel/graphics/CImage.h>
#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cstdio>
#include <string>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr CColor background(20, 40, 80);
constexpr CColor white(255, 255, 255);

// The folder the program was started from, as argv[0] names it, with its slash.
std::string ProgramFolder(const char* argv0)
{
    const std::string path = argv0;
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string file = argc > 1 ? argv[1] : ProgramFolder(argv[0]) + "sprite.png";
    CImage sprite;
    if (const CImage::Result read = sprite.ReadPng(file); !read) {
        std::printf("%s\n", read.reason.c_str());
        return 1;
    }

    CScreen screen;
    screen.Init("Curvanel sprite", width, height);
    screen.CreateBuffer();
    CEvents events;
    while (!events.QuitRequested()) {
        screen.Clear(background);
        screen.Line(0, 0, width - 1, height - 1, white);
        // Draw copies alpha too: the transparent corners show as magenta.
        screen.Draw(sprite, 8, 8);
        // A grid of blended copies, 80 pixels apart.
        for (int y = 60; y < height; y += 80) {
            for (int x = 40; x < width; x += 80)
                screen.DrawBlended(sprite, x, y);
        }
        // Half off each edge: clipped.
        screen.DrawBlended(sprite, -8, 200);
        screen.DrawBlended(sprite, width - 8, 200);
        screen.DrawBlended(sprite, 300, -8);
        screen.DrawBlended(sprite, 300, height - 8);
        // Only the sprite's right half, a rectangle of it.
        screen.DrawBlended(sprite, 600, 20, 8, 0, 8, 16);
        screen.Present();

        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
