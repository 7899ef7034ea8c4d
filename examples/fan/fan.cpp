// curvanel-fan: a fan of 32 rays from the centre of the window to points
// 100 million pixels away on every side, and a diamond whose corners all lie
// off the screen. The framework's Line() clips exactly, so every segment shows
// precisely the pixels that the whole segment would have on screen, and the
// far ends cost nothing. The picture is drawn once; it is presented again
// whenever the window is uncovered, until the window is closed.

#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CSDL.h>
#include <curvanel/platform/CTimer.h>

#include <SDL.h>

#include <cstdio>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int centreX = width / 2;
constexpr int centreY = height / 2;
constexpr int far = 100'000'000;
constexpr int raysPerSide = 8;
constexpr int diamond = 400; // centre to corner: every corner is off the screen
constexpr CColor background(0, 0, 0);
constexpr CColor ray(255, 255, 255);
constexpr CColor edge(255, 191, 0);

void Draw(CScreen& screen)
{
    // The rays end on a square 2 * far across, eight to a side, each side's
    // first at one of its corners: 32 ends evenly round the square.
    for (int i = 0; i < raysPerSide; ++i) {
        const int t = -far + i * (2 * far / raysPerSide);
        screen.Line(centreX, centreY, centreX + far, centreY + t, ray);
        screen.Line(centreX, centreY, centreX - t, centreY + far, ray);
        screen.Line(centreX, centreY, centreX - far, centreY - t, ray);
        screen.Line(centreX, centreY, centreX + t, centreY - far, ray);
    }
    screen.Line(centreX + diamond, centreY, centreX, centreY + diamond, edge);
    screen.Line(centreX, centreY + diamond, centreX - diamond, centreY, edge);
    screen.Line(centreX - diamond, centreY, centreX, centreY - diamond, edge);
    screen.Line(centreX, centreY - diamond, centreX + diamond, centreY, edge);
}

} // namespace

int main(int argc, char* argv[])
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    CScreen screen;
    screen.Init("Curvanel fan", width, height);
    screen.CreateBuffer();
    screen.Clear(background);

    CTimer timer;
    timer.Start();
    Draw(screen);
    std::printf("drew %d lines in %.3f ms\n", 4 * raysPerSide + 4, static_cast<double>(timer.ElapsedMs()));
    screen.Present();

    // Nothing changes after the first frame, so a frame is presented only
    // when the window system has lost what the window showed.
    for (;;) {
        SDL_Event event;
        if (csdl.PollEvent(&event) == 0) {
            csdl.Delay(20);
        } else if (event.type == SDL_QUIT) {
            break;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            screen.Present();
        }
    }
    screen.Close();
    return 0;
}
