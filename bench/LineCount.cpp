// Draws one line workload a fixed number of times with one rasteriser and
// nothing else, for counting instructions under callgrind, where wall time
// means nothing:
//   valgrind --tool=callgrind --toggle-collect='CScreen::Line(*' curvanel_linecount figure curvanel
#include "LineWorkloads.h"
#include "PlainWalk.h"
#include "graphics/CScreen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(
            stderr,
            "usage: %s figure|short|long|full_rows|full_columns|far_1e6|far_2e30 curvanel|plain_walk|visible_part\n",
            argv[0]);
        return 2;
    }
    const std::string workload = argv[1];
    std::vector<CSegment> segments;
    if (workload == "figure") {
        segments = LineWorkloads::Figure();
    } else if (workload == "short") {
        segments = LineWorkloads::Short(1000, 1);
    } else if (workload == "long") {
        segments = LineWorkloads::Long(1000, 2);
    } else if (workload == "full_rows") {
        segments = LineWorkloads::Rows();
    } else if (workload == "full_columns") {
        segments = LineWorkloads::Columns();
    } else if (workload == "far_1e6") {
        segments = LineWorkloads::Far(1000, 1000000, 3);
    } else if (workload == "far_2e30") {
        segments = LineWorkloads::Far(1000, 1 << 30, 3);
    } else {
        std::fprintf(stderr, "unknown workload %s\n", argv[1]);
        return 2;
    }
    const bool plain = std::strcmp(argv[2], "plain_walk") == 0;
    if (std::strcmp(argv[2], "visible_part") == 0)
        segments = LineWorkloads::VisibleParts(segments);
    std::vector<CColor> pixels(static_cast<size_t>(LineWorkloads::width) * LineWorkloads::height);
    CScreen screen;
    screen.width = LineWorkloads::width;
    screen.height = LineWorkloads::height;
    screen.pixels = pixels.data();
    constexpr int passes = 10;
    for (int pass = 0; pass < passes; ++pass) {
        const CColor ink(0xFF000000U | static_cast<uint32_t>(pass));
        for (const CSegment& s : segments) {
            if (plain) {
                PlainWalk(screen, s.x0, s.y0, s.x1, s.y1, ink);
            } else {
                screen.Line(s.x0, s.y0, s.x1, s.y1, ink);
            }
        }
    }
    std::printf("%zu\n", segments.size() * passes);
    return 0;
}
