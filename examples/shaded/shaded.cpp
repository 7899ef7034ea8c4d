// curvanel-shaded: two triangles with a colour at each corner, blended
// smoothly across them (Gouraud shading). Each pixel's colour is the corners'
// colours weighted by the pixel's barycentric coordinates, which
// ShadeTriangle hands over as exact integer weights. The triangles share an
// edge, and the shared edge's pixels are shaded once, by one of them. The
// picture stays until the window is closed.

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
    CColor colour;
};

// One channel of the blend, rounded to the nearest integer: each weight
// over their sum is that corner's share. The products fit easily: a weight
// is at most twice the triangle's area, well under 2^40 on this window.
uint8_t Blend(uint64_t w0, uint64_t w1, uint64_t w2, uint8_t c0, uint8_t c1, uint8_t c2)
{
    const uint64_t sum = w0 + w1 + w2;
    return static_cast<uint8_t>((w0 * c0 + w1 * c1 + w2 * c2 + sum / 2) / sum);
}

void DrawShaded(CScreen& screen, const Corner& a, const Corner& b, const Corner& c)
{
    CColor* pixels = screen.Pixels();
    // w0 belongs to the first corner, w1 to the second, w2 to the third.
    screen.ShadeTriangle(a.x, a.y, b.x, b.y, c.x, c.y,
                         [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
                             pixels[screen.Index(x, y)] = CColor(Blend(w0, w1, w2, a.colour.r, b.colour.r, c.colour.r),
                                                                 Blend(w0, w1, w2, a.colour.g, b.colour.g, c.colour.g),
                                                                 Blend(w0, w1, w2, a.colour.b, b.colour.b, c.colour.b));
                         });
}

} // namespace

int main(int, char*[])
{
    CScreen screen;
    screen.Init("Curvanel shaded", width, height);
    screen.CreateBuffer();
    screen.Clear(black);
    const Corner top{320, 40, CColor(255, 0, 0)};
    const Corner left{60, 300, CColor(0, 255, 0)};
    const Corner right{580, 260, CColor(0, 0, 255)};
    const Corner bottom{300, 450, CColor(255, 255, 255)};
    DrawShaded(screen, top, left, right);
    // The other way round: either winding shades the same.
    DrawShaded(screen, bottom, left, right);

    CEvents events;
    while (!events.QuitRequested()) {
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
