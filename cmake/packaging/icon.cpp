// curvanel-icon: writes the application's SVG icon, the figure of eight traced
// through the curve's own samples, white on a black tile.

#include "app/CFigure.h"

#include <cstdio>

namespace {

// A 256-unit tile; the curve, which spans [-1, 1] on both axes, is scaled to
// 200 units and centred, with y growing downwards as in the window.
constexpr int tile = 256;
constexpr double centre = 128.0;
constexpr double scale = 100.0;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: curvanel-icon OUT.svg\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!-- x = cos t, y = sin 2t through the program's %d samples -->\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
                 "  <rect width=\"%d\" height=\"%d\" rx=\"24\" fill=\"#000000\"/>\n"
                 "  <path fill=\"none\" stroke=\"#ffffff\" stroke-width=\"14\" stroke-linejoin=\"round\" d=\"",
                 CFigure::segments, tile, tile, tile, tile, tile, tile);
    for (int k = 0; k < CFigure::segments; ++k) {
        const CFigure::CSample s = CFigure::Sample(k);
        std::fprintf(out, "%s%.3f,%.3f", k == 0 ? "M" : " L", centre + scale * s.x, centre + scale * s.y);
    }
    std::fprintf(out, " Z\"/>\n</svg>\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
