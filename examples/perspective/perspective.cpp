// curvanel-perspective: the same checkerboard floor twice, receding from the
// viewer, its near edge at depth 1 and its far edge at depth 4. On the left
// the texture coordinates are blended straight across the screen (affine), and
// the squares bend along each triangle's diagonal; on the right u / w and
// 1 / w are blended and divided at each pixel (perspective-correct), and the
// squares shrink into the distance as a real floor's do. The picture stays
// until the window is closed.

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
constexpr CColor sky(120, 170, 230);

// A checkerboard of 2 × 2 texels, dark and light.
CImage Checkerboard()
{
    CImage image(2, 2, CColor(30, 40, 60).Argb());
    image.Set(0, 0, CColor(235, 225, 200).Argb());
    image.Set(1, 1, CColor(235, 225, 200).Argb());
    return image;
}

struct Corner {
    int32_t x;
    int32_t y;
    // Texture coordinates in units of 1 / CTexture::one, and the depth.
    int32_t u;
    int32_t v;
    double w;
};

// The floor's corners with its left edge at x: 4 squares across and 8 deep.
// The far edge is a quarter of the near one's width, as depth 4 makes it. The
// coordinates stop inside the texture's edges, by 1234 / 65536 on the left and
// near side and twice that on the right and far side, which keeps every
// pixel's coordinates off the squares' edges (the floor's middle among them).
void Floor(int32_t x, Corner corners[4])
{
    constexpr int32_t in = 1234;
    constexpr int32_t one = CTexture::one;
    corners[0] = {x + 20, 450, in, 4 * one - in, 1};                // near left
    corners[1] = {x + 300, 450, 2 * one - 2 * in, 4 * one - in, 1}; // near right
    corners[2] = {x + 195, 130, 2 * one - 2 * in, 2 * in, 4};       // far right
    corners[3] = {x + 125, 130, in, 2 * in, 4};                     // far left
}

} // namespace

int main(int, char*[])
{
    CScreen screen;
    screen.Init("Curvanel perspective", width, height);
    screen.CreateBuffer();
    screen.Clear(sky);
    const CImage board = Checkerboard();
    const CTexture texture(board, CTexture::Edges::wrap);
    Corner left[4];
    Corner right[4];
    Floor(0, left);
    Floor(width / 2, right);
    // Two triangles each, sharing the diagonal from near left to far right.
    constexpr int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
        const Corner& a = left[t[0]];
        const Corner& b = left[t[1]];
        const Corner& c = left[t[2]];
        screen.FillTriangleTextured(a.x, a.y, b.x, b.y, c.x, c.y, a.u, a.v, b.u, b.v, c.u, c.v, texture);
        const Corner& p = right[t[0]];
        const Corner& q = right[t[1]];
        const Corner& r = right[t[2]];
        screen.FillTrianglePerspective(p.x, p.y, q.x, q.y, r.x, r.y, p.u, p.v, q.u, q.v, r.u, r.v, p.w, q.w, r.w,
                                       texture);
    }

    CEvents events;
    while (!events.QuitRequested()) {
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
