// curvanel-example-picture: the examples' reference pictures (ExampleReference.h)
// for tests that look at them from outside this build (a browser):
//   curvanel-example-picture ACTUAL.png NAME BLOCK EXAMPLE [ARGUMENT...]
// exits 0 when the picture is exactly what EXAMPLE shows, each of its pixels
// a BLOCK × BLOCK block of the picture's; otherwise prints where it first
// differs, writes NAME.actual.png and NAME.expected.png and exits 1. The
// arguments say which of the example's pictures:
//   fan | plot | shaded | sprite | depth | camera | textured | perspective
//   star FRAMES | torus FRAMES | pace FRAMES
//   pointer X Y ARGB                 the line to (X, Y) in ARGB (hexadecimal)
//   paint X,Y... [dots X,Y...]       the stroke through the points, then single dots

#include "ExampleReference.h"
#include "ImageMatch.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: curvanel-example-picture ACTUAL.png NAME BLOCK EXAMPLE [ARGUMENT...]\n");
    return 2;
}

bool Number(const std::string& text, long low, long high, int& number, int base = 10)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, base);
    if (text.empty() || *end != '\0' || n < low || n > high)
        return false;
    number = static_cast<int>(n);
    return true;
}

bool Point(const std::string& text, std::pair<int, int>& point)
{
    const size_t comma = text.find(',');
    return comma != std::string::npos && Number(text.substr(0, comma), 0, 159, point.first) &&
           Number(text.substr(comma + 1), 0, 119, point.second);
}

// The example's picture the arguments name; false when they name none.
bool Reference(const std::vector<std::string>& args, CImage& picture)
{
    const std::map<std::string, std::function<CImage()>> stills = {
        {"fan", FanPicture},           {"plot", PlotPicture},
        {"shaded", ShadedPicture},     {"sprite", SpritePicture},
        {"depth", DepthPicture},       {"camera", CameraPicture},
        {"textured", TexturedPicture}, {"perspective", PerspectivePicture}};
    const std::map<std::string, std::function<CImage(int)>> framed = {
        {"star", StarPicture},
        {"torus", [](int frame) { return TorusPicture(TorusModel(), frame); }},
        {"pace", PacePicture}};
    const std::string& example = args[0];
    if (const auto still = stills.find(example); still != stills.end()) {
        picture = still->second();
        return args.size() == 1;
    }
    int n = 0;
    if (const auto turned = framed.find(example); turned != framed.end()) {
        if (args.size() != 2 || !Number(args[1], 0, 100000, n))
            return false;
        picture = turned->second(n);
        return true;
    }
    if (example == "pointer") {
        int x = 0;
        int y = 0;
        if (args.size() != 4 || !Number(args[1], -100000, 100000, x) || !Number(args[2], -100000, 100000, y))
            return false;
        const unsigned long argb = std::strtoul(args[3].c_str(), nullptr, 16);
        picture = PointerPicture(x, y, static_cast<uint32_t>(argb));
        return true;
    }
    if (example == "paint") {
        std::vector<std::pair<int, int>> stroke;
        std::vector<std::pair<int, int>> dots;
        std::vector<std::pair<int, int>>* into = &stroke;
        for (size_t i = 1; i < args.size(); ++i) {
            std::pair<int, int> point;
            if (args[i] == "dots" && into == &stroke) {
                into = &dots;
                continue;
            }
            if (!Point(args[i], point))
                return false;
            into->push_back(point);
        }
        picture = PaintPicture(stroke, dots);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    int block = 0;
    if (argc < 5 || !Number(argv[3], 1, 64, block))
        return Usage();
    const std::vector<std::string> args(argv + 4, argv + argc);
    CImage reference;
    if (!Reference(args, reference))
        return Usage();
    CImage actual;
    if (!actual.ReadPng(argv[1])) {
        std::printf("cannot read %s\n", argv[1]);
        return 1;
    }
    const CImage expected = Enlarged(reference, block, reference.width * block, reference.height * block, 0, 0);
    const testing::AssertionResult same = SameImage(actual, expected, argv[2]);
    if (!same) {
        std::printf("%s\n", same.message());
        return 1;
    }
    return 0;
}
