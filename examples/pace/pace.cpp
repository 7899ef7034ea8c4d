// curvanel-pace: an orange square that slides to and fro across the window,
// 4 pixels a frame at 50 frames a second, held to that rate by CPacer, with
// the frame's number written in the top-left corner. The square is drawn
// where the frame's deadline puts it, so after a stall it jumps to where it
// should be instead of hurrying to catch up. After 500 frames (10 s) it stops
// and stays where it is until the window is closed.
//
//     curvanel-pace        runs 500 frames
//     curvanel-pace 25     stops at frame 25, half a second in
//
// When it stops, it prints how long the frames took and how many deadlines
// were skipped.

#include <curvanel/graphics/CFont.h>
#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>
#include <curvanel/platform/CPacer.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int side = 40;
constexpr int speed = 4; // pixels a frame
constexpr CColor black(0, 0, 0);
constexpr CColor orange(255, 140, 0);
constexpr CColor white(255, 255, 255);
constexpr CColor grey(150, 150, 150);

// Draws frame n: the square's left edge runs from 0 to width - side and back.
void DrawFrame(CScreen& screen, const CFont& font, long n)
{
    const long travel = width - side;
    const long step = n * speed % (2 * travel);
    const int left = static_cast<int>(step <= travel ? step : 2 * travel - step);
    const int top = (height - side) / 2;
    for (int y = top; y < top + side; ++y)
        screen.Line(left, y, left + side - 1, y, orange);
    font.Draw(screen, 8, 8, "frame " + std::to_string(n), white);
    font.Draw(screen, 8, 8 + font.Height(), "50 frames a second", grey);
}

} // namespace

int main(int argc, char* argv[])
{
    long frames = 500;
    if (argc > 1) {
        char* end = nullptr;
        frames = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || frames < 0 || frames > 1000000) {
            std::printf("usage: curvanel-pace [FRAMES]\n");
            return 2;
        }
    }

    CScreen screen;
    screen.Init("Curvanel pace", width, height);
    screen.CreateBuffer();
    CEvents events;
    const CFont font;
    CPacer pacer;
    pacer.Start(20.0);

    long shown = -1;
    while (!events.QuitRequested()) {
        // The deadline just reached says which frame this is; past the last
        // one the last picture is presented again.
        const long n = static_cast<long>(pacer.Frame()) < frames ? static_cast<long>(pacer.Frame()) : frames;
        if (n != shown) {
            screen.Clear(black);
            DrawFrame(screen, font, n);
            shown = n;
            if (n == frames && frames > 0) {
                std::printf("stopped at frame %ld after %.0f ms, %llu deadlines skipped\n", n,
                            static_cast<double>(pacer.Clock().ElapsedMs()),
                            static_cast<unsigned long long>(pacer.Skipped()));
                std::fflush(stdout); // now, not when the program ends
            }
        }
        screen.Present();
        pacer.Wait();
        events.Poll();
    }
    screen.Close();
    return 0;
}
