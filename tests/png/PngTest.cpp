// The framework's PNG files against a decoder that shares none of its code
// (png_pixels.py, with Python's zlib): what SavePng writes is the array, alpha
// included, pixel for pixel, and every kind of file reads as that decoder
// reads it. Also what needs a POSIX system: the memory a hostile header
// costs, devices and pipes, and saves that fail halfway.

#include "CCanvas.h"
#include "CProcess.h"
#include "CTestFolder.h"
#include "CountingNew.h"
#include "ImageMatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What png_pixels.py reads in path, as a picture; empty when it refuses it.
std::vector<CImage> Decoded(const std::vector<std::string>& paths)
{
    std::vector<std::string> command = {"python3", CURVANEL_PNG_PIXELS};
    command.insert(command.end(), paths.begin(), paths.end());
    CProcess decoder;
    if (!decoder.Start(command) || !decoder.Wait(std::chrono::seconds(60)) || decoder.status != 0) {
        ADD_FAILURE() << "png_pixels.py: " << decoder.output;
        return std::vector<CImage>(paths.size());
    }
    std::istringstream lines(decoder.output);
    std::vector<CImage> images;
    for (size_t i = 0; i < paths.size(); ++i) {
        int w = 0;
        int h = 0;
        lines >> w >> h;
        CImage image(w, h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::string word;
                lines >> word;
                image.Set(x, y, static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
            }
        }
        images.push_back(image);
    }
    return images;
}

} // namespace

// Every kind of PNG the format has, each at a size that leaves interlaced
// passes partly empty, reads as the other decoder reads it.
TEST(Png, EveryKindReadsAsAnotherDecoderReadsIt)
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(CURVANEL_SOURCE_DIR "/tests/data/png")) {
        if (entry.path().filename().string().rfind("kind-", 0) == 0)
            paths.push_back(entry.path().string());
    }
    ASSERT_GE(paths.size(), 49U) << "the fixtures are missing: tests/png/make_fixtures.py writes them";
    const std::vector<CImage> decoded = Decoded(paths);
    for (size_t i = 0; i < paths.size(); ++i) {
        const fs::path path = paths[i];
        SCOPED_TRACE(path.filename().string());
        CImage read;
        const CImage::Result result = read.ReadPng(path.string());
        ASSERT_TRUE(result) << result.reason;
        EXPECT_TRUE(SameImage(read, decoded[i], "png_" + path.stem().string()));
    }
}

// A 69-byte file that claims 16384 x 16384 pixels costs what its data holds,
// not the 1 GiB the header asks for.
TEST(Png, HostileHeaderCostsOnlyTheRowsItHolds)
{
    CImage read;
    largestNew = 0;
    EXPECT_FALSE(read.ReadPng(CURVANEL_SOURCE_DIR "/tests/data/png/bad-huge-claim.png"));
    EXPECT_LE(largestNew.load(), size_t{1} << 20);
}

// A device that never ends and a pipe with no writer are refused at once.
TEST(Png, DevicesAndPipesAreRefusedWithoutReading)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string fifo = folder.Path("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        CImage read;
        const CImage::Result result = read.ReadPng(path);
        EXPECT_EQ(result.reason, "cannot read " + path +
                                     ": it is not a regular file (a device, a pipe or a socket), so it is not read");
    }
}

// A save that fails halfway (the file size limit standing in for a full
// disk) or whose rename fails leaves the file it would replace as it was, and
// no partial file beside it.
TEST(Png, FailedSaveLeavesTheOldFileAsItWas)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.Path("picture.png");
    ASSERT_TRUE(CImage(2, 2, 0xFF00FF00U).WritePng(path));
    const std::string before = Slurp(path);
    // Noise, which deflate cannot shrink below the limit.
    CImage noise(256, 256, 0);
    uint32_t state = 12345;
    for (CColor& c : noise.pixels) {
        state = state * 1664525U + 1013904223U;
        c = CColor(state);
    }

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const CImage::Result full = noise.WritePng(path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(full);
    EXPECT_NE(full.reason.find("the file that was there is unchanged"), std::string::npos) << full.reason;
    EXPECT_EQ(Slurp(path), before);

    // A folder where the picture should go: the rename is refused.
    const std::string occupied = folder.Path("occupied.png");
    ASSERT_TRUE(fs::create_directory(occupied));
    ASSERT_TRUE(fs::create_directory(occupied + "/inside"));
    const CImage::Result refused = noise.WritePng(occupied);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason.find("cannot replace it"), std::string::npos) << refused.reason;
    EXPECT_TRUE(fs::is_directory(occupied + "/inside"));

    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "a partial file was left beside the picture";
    EXPECT_TRUE(CImage(2, 2, 0xFF00FF00U).WritePng(path)) << "a good save still replaces it";
}

TEST(Png, SavedPictureIsTheArrayToAnotherDecoder)
{
    // Every byte of every pixel different, alpha from transparent to opaque,
    // on a size that is no multiple of anything.
    const int w = 7;
    const int h = 5;
    CCanvas canvas(w, h, CColor(0U));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<uint32_t>(x + y * w);
            canvas.screen.SetPixel(x, y,
                                   CColor(static_cast<uint8_t>(37 * i), static_cast<uint8_t>(255 - 11 * i),
                                          static_cast<uint8_t>(5 * i + 3), static_cast<uint8_t>(7 * i)));
        }
    }
    const CTestFolder folder;
    const std::string path = folder.Path("saved.png");
    ASSERT_TRUE(canvas.screen.SavePng(path));

    CProcess decoder;
    ASSERT_TRUE(decoder.Start({"python3", CURVANEL_PNG_PIXELS, path}));
    ASSERT_TRUE(decoder.Wait(std::chrono::seconds(60)));
    ASSERT_EQ(decoder.status, 0) << decoder.output;

    std::ostringstream expected;
    expected << w << " " << h << "\n";
    for (int i = 0; i < w * h; ++i) {
        char word[16];
        const auto u = static_cast<unsigned>(i);
        std::snprintf(word, sizeof word, "0x%02X%02X%02X%02X\n", (7 * u) & 255, (37 * u) & 255, (255 - 11 * u) & 255,
                      (5 * u + 3) & 255);
        expected << word;
    }
    EXPECT_EQ(decoder.output, expected.str());
}
