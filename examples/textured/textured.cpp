// curvanel-textured: a tilted square of two triangles, covered by a
// checkerboard of 8 × 8 texels that the program makes itself, repeated twice
// across and twice down (the texture wraps). Each pixel takes the texel under
// its texture coordinates, blended from the corners' by the pixel's exact
// weights (FillTriangleTextured). The picture stays until the window is closed.

#include <curvanel/graphics/CImage.h>
#include <curvanel/graphics/CScreen.h>
#include <curvanel/graphics/CTexture.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <cstdint>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr CColor night(16, 24, 40);

// Texel (x, y): cream where x + y is even; elsewhere a colour whose red grows
// to the right and whose blue falls downwards, so that the texture's
// orientation shows.
CImage Checkerboard()
{
    CImage image(8, 8, 0);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const CColor dark(static_cast<uint8_t>(40 + 24 * x), 60, static_cast<uint8_t>(200 - 20 * y));
            image.Set(x, y, (x + y) % 2 == 0 ? CColor(240, 232, 208).Argb() : dark.Argb());
        }
    }
    return image;
}

struct Corner {
    int32_t x;
    int32_t y;
    // Texture coordinates in units of 1 / CTexture::one: one is a whole texture.
    int32_t u;
    int32_t v;
};

void DrawTextured(CScreen& screen, const Corner& a, const Corner& b, const Corner& c, const CTexture& texture)
{
    screen.FillTriangleTextured(a.x, a.y, b.x, b.y, c.x, c.y, a.u, a.v, b.u, b.v, c.u, c.v, texture);
}

} // namespace

int main(int, char*[])
{
    CScreen screen;
    screen.Init("Curvanel textured", width, height);
    screen.CreateBuffer();
    screen.Clear(night);
    const CImage board = Checkerboard();
    const CTexture texture(board, CTexture::Edges::wrap);
    constexpr int32_t twice = 2 * CTexture::one;
    const Corner topLeft{160, 60, 0, 0};
    const Corner topRight{520, 130, twice, 0};
    const Corner bottomRight{460, 430, twice, twice};
    const Corner bottomLeft{100, 360, 0, twice};
    // The two triangles share the diagonal, whose pixels one of them takes.
    DrawTextured(screen, topLeft, topRight, bottomRight, texture);
    DrawTextured(screen, topLeft, bottomRight, bottomLeft, texture);

    CEvents events;
    while (!events.QuitRequested()) {
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
