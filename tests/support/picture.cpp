// curvanel-picture: the reference figure for tests that look at the program
// from outside this build (a browser, another platform's screenshot tool):
//   curvanel-picture compare ACTUAL.png NAME [SEGMENTS [SCALE]]
//     exits 0 when the picture is exactly the first SEGMENTS (360) segments
//     of the figure, each of its pixels a SCALE × SCALE (1 × 1) block;
//     otherwise prints where it first differs, writes NAME.actual.png and
//     NAME.expected.png and exits 1.
//   curvanel-picture prefix ACTUAL.png [SCALE]
//     prints k when the picture is exactly the first k segments at SCALE (1),
//     else -1.
//   curvanel-picture reference OUT.png [SEGMENTS]
//     writes the reference picture.
//   curvanel-picture growth LOOKS.txt PARTIALS
//     exits 0 when the looks at the figure while it was drawn, one a line
//     ("BEGUN DONE SEGMENTS": milliseconds since the program started, and
//     what the look showed, -1 for no part of the figure), keep the rule the
//     figure grows by (FigureGrowth.h) with at least PARTIALS partial
//     figures; otherwise prints what broke it and exits 1.

#include "FigureGrowth.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: curvanel-picture compare ACTUAL.png NAME [SEGMENTS [SCALE]]\n"
                         "       curvanel-picture prefix ACTUAL.png [SCALE]\n"
                         "       curvanel-picture reference OUT.png [SEGMENTS]\n"
                         "       curvanel-picture growth LOOKS.txt PARTIALS\n");
    return 2;
}

// Reads a whole number from low to high.
bool Number(const char* text, long low, long high, int& number)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high)
        return false;
    number = static_cast<int>(n);
    return true;
}

bool Segments(const char* text, int& segments)
{
    return Number(text, 0, 360, segments);
}

// Device pixels per pixel of the figure: what a high-density display shows.
bool Scale(const char* text, int& scale)
{
    return Number(text, 1, 8, scale);
}

bool Read(const std::string& path, CImage& image)
{
    if (image.ReadPng(path))
        return true;
    std::fprintf(stderr, "curvanel-picture: cannot read %s as an 8-bit RGB or RGBA PNG\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    int segments = 360;
    CImage image;
    int scale = 1;
    if (command == "compare" && argc >= 4 && argc <= 6) {
        if ((argc >= 5 && !Segments(argv[4], segments)) || (argc == 6 && !Scale(argv[5], scale)))
            return Usage();
        if (!Read(argv[2], image))
            return 2;
        const testing::AssertionResult same = SameImage(image, ReferenceFigure(segments, scale), argv[3]);
        if (!same) {
            std::printf("%s\n", same.message());
            return 1;
        }
        std::printf("%s: the picture is exactly the first %d segments of the figure at scale %d\n", argv[3], segments,
                    scale);
        return 0;
    }
    if (command == "prefix" && (argc == 3 || argc == 4)) {
        if (argc == 4 && !Scale(argv[3], scale))
            return Usage();
        if (!Read(argv[2], image))
            return 2;
        std::printf("%d\n", ReferencePrefix(image, scale));
        return 0;
    }
    if (command == "reference" && (argc == 3 || argc == 4)) {
        if (argc == 4 && !Segments(argv[3], segments))
            return Usage();
        if (!ReferenceFigure(segments).WritePng(argv[2])) {
            std::fprintf(stderr, "curvanel-picture: cannot write %s\n", argv[2]);
            return 2;
        }
        return 0;
    }
    if (command == "growth" && argc == 4) {
        char* end = nullptr;
        const long partials = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || partials < 0)
            return Usage();
        std::ifstream file(argv[2]);
        if (!file) {
            std::fprintf(stderr, "curvanel-picture: cannot read %s\n", argv[2]);
            return 2;
        }
        std::vector<CLook> looks;
        for (CLook look{}; file >> look.begun >> look.done >> look.segments;)
            looks.push_back(look);
        if (!file.eof()) {
            std::fprintf(stderr, "curvanel-picture: %s holds a line that is not BEGUN DONE SEGMENTS\n", argv[2]);
            return 2;
        }
        const std::string fault = FigureGrowthFault(looks, static_cast<size_t>(partials));
        if (!fault.empty()) {
            std::printf("%s\n", fault.c_str());
            return 1;
        }
        std::printf("%zu looks: the figure grew by the rule\n", looks.size());
        return 0;
    }
    return Usage();
}
