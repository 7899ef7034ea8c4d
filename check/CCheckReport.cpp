/*
 * Turns a failed check into two enlarged PNG files and handles the one optional argument of a
 * checker's program. ReadFolder settles the folder first; ShowPictures then hands it to
 * WritePictures and prints the result. The scale comes from the expected picture alone and serves
 * both files and the printed size, so the two can be compared square by square.
 */
#include "CCheckReport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Each pixel as a square of scale × scale; from 8× up the squares' right and
// bottom edges are drawn as a grid, so that a run of pixels can be counted.
CImage Scaled(const CImage& image, int scale)
{
    constexpr uint32_t grid = 0xFF404040U;
    CImage big(image.width * scale, image.height * scale, 0);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            const bool edge = scale >= 8 && (x % scale == scale - 1 || y % scale == scale - 1);
            // Integer division leads back to the source pixel: at scale 16, x = 35 reads column 2.
            big.Set(x, y, edge ? grid : image.At(x / scale, y / scale));
        }
    }
    return big;
}

int PictureScale(const CImage& image)
{
    // The 1 in the max keeps an empty image from dividing by zero. A width of 100 gives 5, 12
    // gives 42 cut to 16, and 600 gives 0 raised to 1.
    return std::clamp(512 / std::max({image.width, image.height, 1}), 1, 16);
}

} // namespace

bool CCheckReport::WritePictures(const CCheckOutcome& outcome, const std::string& folder, const std::string& name)
{
    if (outcome.passed || folder.empty() || outcome.expected.pixels.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const int scale = PictureScale(outcome.expected);
    const std::string stem = folder + "/" + name;
    // When the first file fails the second is not tried; when only the second fails, the first
    // stays on disk.
    return Scaled(outcome.expected, scale).WritePng(stem + ".expected.png") &&
           Scaled(outcome.actual, scale).WritePng(stem + ".actual.png");
}

bool CCheckReport::ReadFolder(int argc, char* argv[], const std::string& usage, std::FILE* out, std::string& folder)
{
    // An empty argument has '\0' as its first character, so it passes here and is refused below.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(out, "usage: %s [FOLDER]\n%s\n", argc > 0 ? argv[0] : "check", usage.c_str());
        return false;
    }
    folder = argc == 2 ? argv[1] : ".";
    if (folder.empty()) {
        std::fprintf(out, "the folder for the pictures is an empty name: name a folder, or leave it out for the "
                          "working directory\n");
        return false;
    }
    return true;
}

void CCheckReport::ShowPictures(const CCheckOutcome& outcome, const std::string& folder, const std::string& name,
                                std::FILE* out)
{
    const int scale = PictureScale(outcome.expected);
    if (WritePictures(outcome, folder, name)) {
        std::fprintf(out, "  pictures: %s/%s.expected.png and %s/%s.actual.png, each pixel drawn %d x %d\n",
                     folder.c_str(), name.c_str(), folder.c_str(), name.c_str(), scale, scale);
    } else {
        std::fprintf(out, "  could not write the pictures into %s\n", folder.c_str());
    }
}
