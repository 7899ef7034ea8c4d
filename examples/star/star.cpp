// curvanel-star: a gold five-pointed star that turns round the centre of the
// window, one degree clockwise each frame, drawn afresh every frame with five
// calls to Line. Its points lie 200 pixels from the centre, each rounded to
// the nearest pixel; in the first frame one of them points straight up. After
// a full turn (360 frames) the star stops and stays where it is until the
// window is closed.
//
//     curvanel-star        turns once round
//     curvanel-star 45     stops after 45 frames, turned by 45 degrees
//
// When it stops, it prints how long the frames took: each lasts the 20 ms
// delay plus the time spent drawing and presenting.

#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>
#include <curvanel/platform/CTimer.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int centreX = width / 2;
constexpr int centreY = height / 2;
constexpr double radius = 200;
constexpr double pi = 3.14159265358979323846;
constexpr CColor black(0, 0, 0);
constexpr CColor gold(255, 200, 0);

// Draws the star turned by `degrees`. Point i sits 72 * i degrees further
// round; joining every point to the next but one gives the star's five lines.
void DrawStar(CScreen& screen, int degrees)
{
    int x[5];
    int y[5];
    for (int i = 0; i < 5; ++i) {
        // Angles run clockwise from straight up; screen y grows downwards.
        const double angle = (degrees + 72 * i) * pi / 180;
        x[i] = static_cast<int>(std::lround(centreX + radius * std::sin(angle)));
        y[i] = static_cast<int>(std::lround(centreY - radius * std::cos(angle)));
    }
    for (int i = 0; i < 5; ++i) {
        const int j = (i + 2) % 5;
        screen.Line(x[i], y[i], x[j], y[j], gold);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    int frames = 360;
    if (argc > 1) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || n < 0 || n > 100000) {
            std::printf("usage: curvanel-star [FRAMES]\n");
            return 2;
        }
        frames = static_cast<int>(n);
    }

    CScreen screen;
    screen.Init("Curvanel star", width, height);
    screen.CreateBuffer();
    CEvents events;
    CTimer timer;
    timer.Start();

    int frame = 0;
    while (!events.QuitRequested()) {
        // Once the star has stopped, the same picture is presented again.
        if (frame <= frames) {
            screen.Clear(black);
            DrawStar(screen, frame); // turned by one degree a frame
            if (frame == frames && frames > 0) {
                const double ms = static_cast<double>(timer.ElapsedMs());
                std::printf("turned %d frames in %.0f ms: %.1f ms a frame\n", frames, ms, ms / frames);
                std::fflush(stdout); // now, not when the program ends
            }
            ++frame;
        }
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
