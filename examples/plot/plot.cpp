// curvanel-plot: the graphs of y = sin x and y = x * x - 1, drawn one pixel at
// a time with SetPixel on a dark blue background. The origin is the centre of
// the window, 100 pixels make one unit, and y points up as in a maths book.
// The grey axes have a tick every unit, reaching 4 pixels to either side; the
// orange parabola comes next, and the light blue sine is drawn last, over the
// rest.
//
// Each graph gets one pixel per column. That joins up where a graph rises by
// at most one pixel from one column to the next, as the sine does everywhere;
// where the parabola is steeper its pixels fall apart, and where it leaves the
// window SetPixel quietly leaves them out.

#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cmath>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int originX = width / 2;
constexpr int originY = height / 2;
constexpr int unit = 100; // pixels
constexpr CColor background(0, 0, 48);
constexpr CColor grey(96, 96, 96);
constexpr CColor orange(255, 128, 0);
constexpr CColor lightBlue(0, 192, 255);

void DrawAxes(CScreen& screen)
{
    for (int x = 0; x < width; ++x)
        screen.SetPixel(x, originY, grey);
    for (int y = 0; y < height; ++y)
        screen.SetPixel(originX, y, grey);
    for (int k = -3; k <= 3; ++k) {
        for (int d = -4; d <= 4; ++d) {
            screen.SetPixel(originX + k * unit, originY + d, grey); // ticks on the x axis
            screen.SetPixel(originX + d, originY + k * unit, grey); // and on the y axis
        }
    }
}

// Plots y = f(x) with one pixel in every column of the window.
template <typename Function>
void Plot(CScreen& screen, Function f, CColor colour)
{
    for (int column = 0; column < width; ++column) {
        const double x = static_cast<double>(column - originX) / unit;
        const double y = f(x);
        // Screen rows grow downwards, so y is subtracted.
        const int row = originY - static_cast<int>(std::lround(y * unit));
        screen.SetPixel(column, row, colour);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    CScreen screen;
    screen.Init("Curvanel plot", width, height);
    screen.CreateBuffer();

    screen.Clear(background);
    DrawAxes(screen);
    Plot(
        screen, [](double x) { return x * x - 1; }, orange);
    Plot(
        screen, [](double x) { return std::sin(x); }, lightBlue);

    // The picture is finished; the loop only shows it until the window is closed.
    CEvents events;
    while (!events.QuitRequested()) {
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
