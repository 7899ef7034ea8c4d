// The framework's PNG files against a decoder that shares none of its code
// (png_pixels.py, with Python's zlib): what SavePng writes is the array, alpha
// included, pixel for pixel, and every kind of file reads as that decoder
// reads it. Also what needs a POSIX system: the memory a hostile header
// costs, devices, pipes and links, and saves that fail or are killed halfway.

#include "CCanvas.h"
#include "CProcess.h"
#include "CTestFolder.h"
#include "CountingNew.h"
#include "ImageMatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
// disk) or that would replace a folder leaves what it would replace as it
// was, and no partial file beside it.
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

    // A folder where the picture should go.
    const std::string occupied = folder.Path("occupied.png");
    ASSERT_TRUE(fs::create_directory(occupied));
    ASSERT_TRUE(fs::create_directory(occupied + "/inside"));
    const CImage::Result refused = noise.WritePng(occupied);
    EXPECT_EQ(refused.reason, "cannot write " + occupied + ": it is a folder, not a file");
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

// Files the format forbids, each refused with the words for its trouble.
TEST(Png, DamagedFilesAreRefusedWithTheirReason)
{
    const std::string data = CURVANEL_SOURCE_DIR "/tests/data/png/";
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"bad-unknown-critical-after-idat.png", "it holds a part this reader must understand but does not"},
        {"bad-plte-after-idat.png", "its parts are in an order the format forbids"},
        {"bad-trns-after-idat.png", "its parts are in an order the format forbids"},
        {"bad-trns-crc.png", "a checksum does not match"},
        {"bad-palette-index8.png", "a pixel asks for palette entry 200, and the palette has 2"},
        {"bad-palette-index2.png", "a pixel asks for palette entry 2, and the palette has 2"},
        {"bad-zlib-check.png", "its compressed image data is damaged (incorrect data check)"},
        {"bad-zlib-block.png", "its compressed image data is damaged (invalid block type)"},
        {"bad-too-much-data.png", "it holds more image data than its picture takes"},
    };
    for (const auto& c : cases) {
        const std::string path = data + c.file;
        CImage read(1, 1, 7);
        const CImage::Result result = read.ReadPng(path);
        EXPECT_EQ(result.reason.rfind("cannot read " + path + ": " + c.why, 0), 0U)
            << c.file << "\n  said: " << result.reason << "\n  not: " << c.why;
        EXPECT_EQ(read.At(0, 0), 7U) << c.file;
    }
}

// A name that cannot be opened says why: a loop of links is no missing file,
// nor is one in a folder the reader may not enter.
TEST(Png, NamesThatCannotBeOpenedSayWhy)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string loop = folder.Path("loop.png");
    ASSERT_EQ(symlink("loop.png", loop.c_str()), 0);
    CImage read;
    EXPECT_EQ(read.ReadPng(loop).reason, "cannot read " + loop + ": its name is a loop of symbolic links");

    const std::string locked = folder.Path("locked");
    ASSERT_TRUE(fs::create_directory(locked));
    ASSERT_TRUE(CImage(1, 1, 0xFF000000U).WritePng(locked + "/inside.png"));
    fs::permissions(locked, fs::perms::none);
    const CImage::Result result = read.ReadPng(locked + "/inside.png");
    fs::permissions(locked, fs::perms::owner_all);
    if (geteuid() == 0)
        GTEST_SKIP() << "root enters every folder (the loop of links was checked)";
    EXPECT_EQ(result.reason, "cannot read " + locked + "/inside.png: it may not be read (Permission denied)");
}

// A name that turns into a pipe between the reader's look at it and its
// open: the reader must not wait for a writer that never comes. A second
// thread swaps a link between a picture and a pipe while reads go on.
TEST(Png, ReadNeverWaitsOnAPipeSwappedIn)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string picture = folder.Path("picture.png");
    ASSERT_TRUE(CImage(2, 2, 0xFF102030U).WritePng(picture));
    const std::string link = folder.Path("link.png");
    const std::string next = folder.Path("next");
    ASSERT_EQ(symlink("picture.png", link.c_str()), 0);

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (unsigned i = 0; !stop; ++i) {
            if (symlink(i % 2 == 0 ? "pipe" : "picture.png", next.c_str()) == 0)
                std::rename(next.c_str(), link.c_str());
        }
    });
    std::atomic<int> odd{0};
    auto reads = std::async(std::launch::async, [&] {
        for (int i = 0; i < 2000 && !stop; ++i) {
            CImage read;
            const CImage::Result result = read.ReadPng(link);
            if (result ? read.At(1, 1) != 0xFF102030U
                       : result.reason != "cannot read " + link +
                                              ": it is not a regular file (a device, a pipe or a socket), so it is not "
                                              "read")
                ++odd;
        }
    });
    // Only turns a hang into a failure; a sound reader is done in well under a second.
    const bool done = reads.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
    EXPECT_TRUE(done) << "a read waited on the pipe";
    stop = true;
    // A writer that opens and goes releases a reader stuck in its open.
    while (reads.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    swapper.join();
    EXPECT_EQ(odd.load(), 0) << "reads that neither read the picture nor refused the pipe";
}

// An interlaced file's first pass alone, under a header of 16384 x 16384:
// 2048 x 2048 pixels decoded, 16 MiB at 4 bytes each, and the reader may
// hold no more than twice that while it grows, not the 1 GiB claimed.
TEST(Png, InterlacedPassCostsOnlyItsOwnRows)
{
    CImage read;
    largestNew = 0;
    const CImage::Result result = read.ReadPng(CURVANEL_SOURCE_DIR "/tests/data/png/bad-interlaced-first-pass.png");
    EXPECT_NE(result.reason.find("its image data ends before its picture does"), std::string::npos) << result.reason;
    EXPECT_LE(largestNew.load(), size_t{32} << 20);
}

// A whole picture costs its own size once, not a doubled buffer's (while it
// grows, a quarter more at most), and memory running out is a refusal that
// says so, not the end of the program.
TEST(Png, MemoryRunningOutIsARefusal)
{
    const std::string path = CURVANEL_SOURCE_DIR "/tests/data/png/big-4096x4100.png";
    constexpr size_t bytes = size_t{4096} * 4100 * 4;
    CImage read(1, 1, 7);
    refuseAbove = bytes - 1;
    const CImage::Result refused = read.ReadPng(path);
    refuseAbove = SIZE_MAX;
    EXPECT_EQ(refused.reason, "cannot read " + path + ": there is not enough memory for its 4096 x 4100 pixels");
    EXPECT_EQ(read.At(0, 0), 7U);

    largestNew = 0;
    const size_t before = liveBytes.load();
    peakLive = before;
    ASSERT_TRUE(read.ReadPng(path));
    EXPECT_LE(largestNew.load(), bytes);
    EXPECT_LE(peakLive.load() - before, bytes + bytes / 4 + (size_t{1} << 20));
    EXPECT_EQ(read.Count(0xFF000000U), 4096 * 4100);
}

// A save does what a careful editor does: a 250-byte name, which the file
// system takes, is saved under it; the file's mode stays; a symbolic link
// is written through, so it still leads to the picture; a hard link is
// left with the old picture, since the new one is renamed into place whole;
// and a folder is no file to save over.
TEST(Png, SaveKeepsWhatTheNameWas)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const CImage green(2, 2, 0xFF00FF00U);
    const CImage blue(2, 2, 0xFF0000FFU);
    const auto pixel = [](const std::string& path) {
        CImage read;
        return read.ReadPng(path) ? read.At(0, 0) : 0U;
    };

    const std::string longName = folder.Path(std::string(246, 'n') + ".png");
    EXPECT_TRUE(green.WritePng(longName));
    EXPECT_EQ(pixel(longName), 0xFF00FF00U);

    const std::string secret = folder.Path("secret.png");
    ASSERT_TRUE(green.WritePng(secret));
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(blue.WritePng(secret));
    struct stat st {};
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    EXPECT_EQ(pixel(secret), 0xFF0000FFU);

    const std::string link = folder.Path("link.png");
    ASSERT_EQ(symlink("secret.png", link.c_str()), 0);
    ASSERT_TRUE(green.WritePng(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(pixel(secret), 0xFF00FF00U);

    const std::string other = folder.Path("other.png");
    ASSERT_EQ(::link(secret.c_str(), other.c_str()), 0);
    ASSERT_TRUE(blue.WritePng(secret));
    EXPECT_EQ(pixel(secret), 0xFF0000FFU);
    EXPECT_EQ(pixel(other), 0xFF00FF00U);

    const std::string empty = folder.Path("empty");
    ASSERT_TRUE(fs::create_directory(empty));
    for (const std::string& path : {empty, empty + "/"})
        EXPECT_EQ(green.WritePng(path).reason, "cannot write " + path + ": it is a folder, not a file");
    EXPECT_TRUE(fs::is_empty(empty));
}

// A program ended by SIGTERM in the middle of a save leaves no partial file.
// The child saves over and over, so the signal lands within a save.
TEST(Png, SignalDuringSaveLeavesNoPartialFile)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const int unnamed = open(folder.path.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed < 0)
        GTEST_SKIP() << "the test folder's file system has no unnamed files, where a kill can leave one named";
    close(unnamed);
    const std::string path = folder.Path("picture.png");
    CImage noise(1024, 1024, 0);
    uint32_t state = 99;
    for (int y = 0; y < noise.height; ++y) {
        for (int x = 0; x < noise.width; ++x) {
            state = state * 1664525U + 1013904223U;
            noise.Set(x, y, state);
        }
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        signal(SIGTERM, SIG_DFL);
        bool told = false;
        while (noise.WritePng(path)) {
            if (!told && write(ready[1], "s", 1) == 1)
                told = true;
        }
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child's first save failed";
    close(ready[0]);
    // Into the second save or later; not a measure of anything.
    usleep(50000);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"picture.png"});
    CImage read;
    EXPECT_TRUE(read.ReadPng(path)) << "the last whole save stays";
}
