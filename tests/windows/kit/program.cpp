// kit-program PICTURE OUT: reads the 16 × 16 PNG picture, lays it into the
// top-left corner of a 64 × 32 screen that has a white line across row 20 and
// the word "kit" at (24, 2), saves the screen as the PNG file OUT, reads that
// back, and prints what it found: a failing step prints why and exits 1.

#include <curvanel/graphics/CFont.h>
#include <curvanel/graphics/CImage.h>
#include <curvanel/graphics/CScreen.h>

#include <glm/vec2.hpp>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kit-program PICTURE OUT\n");
        return 2;
    }
    CImage picture;
    if (const CImage::Result read = picture.ReadPng(argv[1]); !read) {
        std::printf("%s\n", read.reason.c_str());
        return 1;
    }
    std::printf("read %d x %d\n", picture.width, picture.height);

    const CColor white(255, 255, 255);
    CScreen screen;
    screen.Init("Curvanel kit", 64, 32);
    screen.CreateBuffer();
    screen.Clear(CColor(0, 0, 0));
    screen.Line(0, 20, 63, 20, white);
    screen.Draw(picture, 0, 0);
    const glm::ivec2 at(24, 2);
    CFont().Draw(screen, at.x, at.y, "kit", white);
    screen.Present();

    if (const CImage::Result saved = screen.SavePng(argv[2]); !saved) {
        std::printf("%s\n", saved.reason.c_str());
        return 1;
    }
    CImage back;
    if (const CImage::Result read = back.ReadPng(argv[2]); !read) {
        std::printf("%s\n", read.reason.c_str());
        return 1;
    }
    int line = 0;
    int text = 0;
    bool same = back.width == 64 && back.height == 32;
    for (int32_t y = 0; same && y < 32; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint32_t pixel = back.At(x, y);
            same = same && pixel == screen.GetPixel(x, y).Argb();
            line += y == 20 && pixel == white.Argb() ? 1 : 0;
            text += y < 16 && x >= at.x && pixel == white.Argb() ? 1 : 0;
        }
    }
    std::printf("row 20: %d white pixels\n", line);
    std::printf("text: %s\n", text > 0 ? "drawn" : "missing");
    std::printf("saved: %s\n", same ? "the screen" : "not the screen");
    screen.Close();
    return same ? 0 : 1;
}
