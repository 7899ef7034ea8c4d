// The reference picture that every end-to-end test compares with, and the
// PNG reading that brings other platforms' screenshots to it.

#include "CTestFolder.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

// docs/figure.png was saved from the real window on a virtual X display.
TEST(Picture, ReferenceIsTheRecordedWindow)
{
    CImage recorded;
    ASSERT_TRUE(recorded.ReadPng(CURVANEL_SOURCE_DIR "/docs/figure.png"));
    EXPECT_TRUE(SameImage(ReferenceFigure(), recorded, "reference_recorded"));
}

TEST(Picture, PrefixFindsHowManySegmentsArePresent)
{
    for (const int k : {0, 1, 2, 45, 180, 359, 360}) {
        SCOPED_TRACE(k);
        const CImage prefix = ReferenceFigure(k);
        EXPECT_EQ(ReferencePrefix(prefix), k);
        EXPECT_EQ(prefix.Count(0xFFFFFFFFU) > 0, k > 0);
    }
    // One pixel too many or too few, or the wrong size, is no prefix.
    CImage extra = ReferenceFigure(100);
    extra.Set(0, 0, 0xFFFFFFFFU);
    EXPECT_EQ(ReferencePrefix(extra), -1);
    CImage missing = ReferenceFigure(360);
    missing.Set(520, 240, 0xFF000000U);
    EXPECT_EQ(ReferencePrefix(missing), -1);
    EXPECT_EQ(ReferencePrefix(CImage(641, 480, 0xFF000000U)), -1);
}

// Part of segment k + 1 over the first k, as a grab during a frame's copy
// sees it, is k; anything else beside the two prefixes is not.
TEST(Picture, TornPrefixIsTheFigureBeforeTheFrameBeingCopied)
{
    for (const int k : {0, 1, 180, 359}) {
        SCOPED_TRACE(k);
        const CImage before = ReferenceFigure(k);
        const CImage after = ReferenceFigure(k + 1);
        CImage torn = before;
        // The rows of the next frame down to the first of its new pixels.
        int y = 0;
        while (y < 480 && torn.pixels == before.pixels) {
            for (int x = 0; x < 640; ++x)
                torn.Set(x, y, after.At(x, y));
            ++y;
        }
        ASSERT_NE(torn.pixels, after.pixels) << "the segment's pixels are all on one row";
        EXPECT_EQ(ReferenceTornPrefix(torn), k);
        EXPECT_EQ(ReferenceTornPrefix(before), -1);
        EXPECT_EQ(ReferenceTornPrefix(after), -1);
        CImage stray = torn;
        stray.Set(0, 479, 0xFFFFFFFFU);
        EXPECT_EQ(ReferenceTornPrefix(stray), -1);
        // All of the new segment but its last pixel; without the figure's first pixel as well, it is none.
        CImage almost = after;
        for (int i = 640 * 480 - 1; i >= 0; --i) {
            if (after.At(i % 640, i / 640) != before.At(i % 640, i / 640)) {
                almost.Set(i % 640, i / 640, 0xFF000000U);
                break;
            }
        }
        EXPECT_EQ(ReferenceTornPrefix(almost), k);
        if (k > 0) {
            almost.Set(520, 240, 0xFF000000U);
            EXPECT_EQ(ReferenceTornPrefix(almost), -1);
        }
    }
    // Part of segment 3 over the first one: segment 2 is missing.
    CImage skipped = ReferenceFigure(1);
    const CImage three = ReferenceFigure(3);
    const CImage two = ReferenceFigure(2);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (three.At(x, y) != two.At(x, y)) {
                skipped.Set(x, y, 0xFFFFFFFFU);
                break;
            }
        }
    }
    EXPECT_EQ(ReferenceTornPrefix(skipped), -1);
    CImage grey = ReferenceFigure(10);
    grey.Set(0, 0, 0xFF808080U);
    EXPECT_EQ(ReferenceTornPrefix(grey), -1);
}

// As a display of two device pixels to a pixel shows it: (520, 240), where
// the figure starts, is the block from (1040, 480) to (1041, 481).
TEST(Picture, ScaledFigureAndPrefixAreInBlocks)
{
    const CImage one = ReferenceFigure(1, 2);
    ASSERT_EQ(one.width, 1280);
    ASSERT_EQ(one.height, 960);
    EXPECT_EQ(one.Count(0xFFFFFFFFU), 4 * ReferenceFigure(1).Count(0xFFFFFFFFU));
    for (const auto& [x, y] : {std::pair{1040, 480}, std::pair{1041, 480}, std::pair{1040, 481}, std::pair{1041, 481}})
        EXPECT_EQ(one.At(x, y), 0xFFFFFFFFU) << x << ", " << y;
    EXPECT_EQ(one.At(1039, 480), 0xFF000000U);
    EXPECT_EQ(one.At(1040, 479), 0xFF000000U);

    for (const int k : {0, 1, 180, 360}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ReferencePrefix(ReferenceFigure(k, 2), 2), k);
    }
    // A smoothed edge: one device pixel of a block, not its first, grey.
    CImage fringe = ReferenceFigure(180, 2);
    fringe.Set(1041, 481, 0xFF101010U);
    EXPECT_EQ(ReferencePrefix(fringe, 2), -1);
    // The wrong scale either way.
    EXPECT_EQ(ReferencePrefix(ReferenceFigure(180), 2), -1);
    EXPECT_EQ(ReferencePrefix(ReferenceFigure(180, 2)), -1);
    EXPECT_EQ(ReferencePrefix(ReferenceFigure(180, 2), 3), -1);
}

TEST(Picture, PngReadsWhatWasWritten)
{
    CImage image(5, 3, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            image.Set(x, y, 0x01020304U * static_cast<uint32_t>(x + 5 * y + 1) ^ 0x80C0E0F0U);
    }
    const CTestFolder folder;
    const std::string path = folder.Path("roundtrip.png");
    ASSERT_TRUE(image.WritePng(path));
    CImage read;
    ASSERT_TRUE(read.ReadPng(path));
    EXPECT_TRUE(SameImage(read, image, "png_roundtrip"));
}

// An RGB file whose five rows use the five row filters in turn, written by
// an encoder other than ours.
TEST(Picture, PngUndoesEveryRowFilter)
{
    CImage read;
    ASSERT_TRUE(read.ReadPng(CURVANEL_SOURCE_DIR "/tests/data/filtered-rgb.png"));
    CImage expected(7, 5, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const auto r = static_cast<uint32_t>((x * 37 + y * 11) & 255);
            const auto g = static_cast<uint32_t>((x * 5 + y * 53 + 7) & 255);
            const auto b = static_cast<uint32_t>((255 - x * 29 - y * 3) & 255);
            expected.Set(x, y, 0xFF000000U | r << 16 | g << 8 | b);
        }
    }
    EXPECT_TRUE(SameImage(read, expected, "png_filters"));
}

// Each file the reader must refuse, with the words that tell the learner why;
// the picture it was reading into stays as it was.
TEST(Picture, PngRefusesWhatItCannotReadAndSaysWhy)
{
    const std::string data = CURVANEL_SOURCE_DIR "/tests/data/";
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {data + "png/missing.png", "there is no such file"},
        {data + "png", "it is a folder"},
        {CURVANEL_SOURCE_DIR "/README.md", "it is not a PNG file"},
        {data + "png/bad-not-png.png", "it is not a PNG file"},
        {data + "png/bad-huge-claim.png", "its image data ends before its picture does"},
        {data + "png/bad-truncated.png", "its image data ends before its picture does"},
        {data + "png/bad-too-wide.png", "its picture is 16385 x 1 pixels, more than the 16384 x 16384"},
        {data + "png/bad-crc.png", "a checksum does not match"},
        {data + "png/bad-ihdr-after-idat.png", "its parts are in an order the format forbids"},
        {data + "png/bad-two-ihdr.png", "its parts are in an order the format forbids"},
        {data + "png/bad-idat-split.png", "its image data ends before its picture does"},
        {data + "png/bad-idat-after-text.png", "its parts are in an order the format forbids"},
        {data + "png/bad-unknown-critical.png", "it holds a part this reader must understand but does not"},
    };
    for (const auto& c : cases) {
        CImage read(1, 1, 7);
        const CImage::Result result = read.ReadPng(c.path);
        EXPECT_FALSE(result) << c.path;
        EXPECT_NE(result.reason.find("cannot read " + c.path + ": " + c.why), std::string::npos)
            << c.path << "\n  said: " << result.reason << "\n  not: " << c.why;
        EXPECT_EQ(read.width, 1);
        EXPECT_EQ(read.At(0, 0), 7U);
    }
}

// A save that cannot happen says why, and a picture without pixels is no PNG.
TEST(Picture, SavePngSaysWhyItFailed)
{
    const CImage image(2, 2, 0xFF0000FFU);
    const std::string nowhere = CURVANEL_SOURCE_DIR "/tests/data/no-such-folder/out.png";
    const CImage::Result missing = image.WritePng(nowhere);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.reason,
              "cannot write " + nowhere + ": there is no folder " CURVANEL_SOURCE_DIR "/tests/data/no-such-folder");
    const CImage::Result empty = CImage().WritePng(nowhere);
    EXPECT_EQ(empty.reason, "cannot write " + nowhere + ": the picture is empty (0 x 0 pixels)");
}

// A size not above 0 on either side is an empty picture, not an allocation
// of what -2 x 3 makes of a size_t.
TEST(Picture, SizeNotAboveZeroIsEmpty)
{
    const struct {
        int w;
        int h;
    } sizes[] = {{-2, 3}, {3, -2}, {0, 5}, {-1, -1}};
    for (const auto& size : sizes) {
        const CImage image(size.w, size.h, 0xFF000000U);
        EXPECT_EQ(image.width, 0) << size.w << " x " << size.h;
        EXPECT_EQ(image.height, 0) << size.w << " x " << size.h;
        EXPECT_EQ(image.Count(0xFF000000U), 0) << size.w << " x " << size.h;
    }
}
