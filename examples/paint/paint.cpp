// curvanel-paint [SCALE]: painting with the mouse on a 160 × 120 picture, each
// of its pixels shown as a SCALE × SCALE block (without SCALE, the largest
// that fits the screen). Resize the window as you like: the picture keeps the
// largest whole scale that fits, between black bars.
//
//     left button   paints while held, joining every move of the pointer
//                   with a line, however fast it goes
//     wheel         the next or previous colour: white, red, green, blue
//     C             clears the picture to black
//
// The bottom 8 rows are the palette, four swatches of 40 columns; the chosen
// colour's swatch is 8 rows high, the others 4. Strokes never cover it.
//     S             saves the picture, 160 × 120, as curvanel-paint.png in the current folder
//
// The close button, Ctrl+C in the terminal or SIGTERM ends it.

#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int width = 160;
constexpr int height = 120;
constexpr CColor black(0, 0, 0);
constexpr CColor colours[] = {
    CColor(255, 255, 255), // white
    CColor(255, 64, 64),   // red
    CColor(64, 224, 64),   // green
    CColor(64, 128, 255),  // blue
};
constexpr int colourCount = sizeof colours / sizeof colours[0];
const char* const pictureFile = "curvanel-paint.png";
constexpr int paletteTop = height - 8;
constexpr int swatchWidth = width / colourCount;

void DrawPalette(CScreen& screen, int chosen)
{
    for (int y = paletteTop; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int swatch = x / swatchWidth;
            const bool shown = swatch == chosen || y >= paletteTop + 4;
            screen.SetPixel(x, y, shown ? colours[swatch] : black);
        }
    }
}

// Returns the scale the argument asks for, 1 to 16, or CScreen::fitDisplay without one; -1 for anything else.
int ScaleFrom(int argc, char* argv[])
{
    if (argc < 2)
        return CScreen::fitDisplay;
    char* end = nullptr;
    const long scale = std::strtol(argv[1], &end, 10);
    return end != argv[1] && *end == '\0' && scale >= 1 && scale <= 16 ? static_cast<int>(scale) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    const int scale = ScaleFrom(argc, argv);
    if (scale < 0) {
        std::printf("usage: curvanel-paint [SCALE], SCALE a whole number from 1 to 16\n");
        return 2;
    }
    CScreen screen;
    screen.Init("Curvanel paint", width, height, scale);
    screen.CreateBuffer();
    screen.Clear(black);

    CEvents events;
    int colour = 0;
    // The stroke: whether the left button is down, and where the pointer was last.
    bool painting = false;
    int lastX = 0;
    int lastY = 0;
    while (!events.QuitRequested()) {
        // Every move since the last frame, in order, each in picture pixels:
        // a fast stroke stays one unbroken line.
        for (const CPointerEvent& e : events.PointerEvents()) {
            switch (e.kind) {
            case CPointerEvent::Kind::press:
                if (e.button == 1) {
                    painting = true;
                    screen.SetPixel(e.x, e.y, colours[colour]);
                }
                break;
            case CPointerEvent::Kind::release:
                if (e.button == 1)
                    painting = false;
                break;
            case CPointerEvent::Kind::motion:
                // Off the picture too, so that a stroke leaving it ends at its edge.
                if (painting)
                    screen.Line(lastX, lastY, e.x, e.y, colours[colour]);
                break;
            case CPointerEvent::Kind::wheel:
                colour = ((colour + e.wheelY) % colourCount + colourCount) % colourCount;
                break;
            }
            lastX = e.x;
            lastY = e.y;
        }
        if (events.KeyPressed('c'))
            screen.Clear(black);
        DrawPalette(screen, colour);
        if (events.KeyPressed('s')) {
            std::printf(screen.SavePng(pictureFile) ? "saved %s\n" : "could not save %s\n", pictureFile);
            std::fflush(stdout);
        }
        screen.Present();
        events.Delay(20);
        events.Poll(screen.Viewport());
    }
    screen.Close();
    return 0;
}
