// curvanel-depth: three triangles that pass through one another, drawn with
// a depth buffer. Each vertex has a depth (smaller is nearer), each pixel
// the depth its barycentric coordinates give, and a pixel shows the triangle
// nearest there, whatever the order they are drawn in: the red one comes
// nearer towards the left, the green one towards the right, the blue one
// towards the bottom, so each lies in front of the others somewhere and
// behind them elsewhere, and where two meet the line between them runs
// along the pixels at which their depths cross. The picture stays until the
// window is closed.

#include <curvanel/graphics/CDepthBuffer.h>
#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cstdint>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr CColor black(0, 0, 0);

struct Corner {
    int32_t x;
    int32_t y;
    uint32_t z;
};

void Draw(CScreen& screen, CDepthBuffer& depth, const Corner (&t)[3], CColor colour)
{
    depth.FillTriangle(screen, t[0].x, t[0].y, t[0].z, t[1].x, t[1].y, t[1].z, t[2].x, t[2].y, t[2].z, colour);
}

} // namespace

int main(int, char*[])
{
    CScreen screen;
    screen.Init("Curvanel depth", width, height);
    screen.CreateBuffer();
    screen.Clear(black);
    // Every depth starts as far as a depth goes, behind all three.
    CDepthBuffer depth(width, height);
    depth.Clear(CDepthBuffer::farthest);

    const Corner red[3] = {{60, 60, 1000}, {580, 120, 9000}, {120, 420, 1000}};
    const Corner green[3] = {{580, 60, 1000}, {520, 420, 1000}, {60, 240, 9000}};
    const Corner blue[3] = {{320, 30, 9000}, {100, 460, 2000}, {560, 460, 2000}};
    Draw(screen, depth, red, CColor(230, 60, 50));
    Draw(screen, depth, green, CColor(60, 200, 90));
    Draw(screen, depth, blue, CColor(60, 120, 240));

    CEvents events;
    while (!events.QuitRequested()) {
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
