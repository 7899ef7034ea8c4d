// The reference picture that every end-to-end test compares with, and the
// PNG reading that brings other platforms' screenshots to it.

#include "CTestFolder.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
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

TEST(Picture, PngRejectsWhatItCannotRead)
{
    const CTestFolder folder;
    const std::string path = folder.Path("damaged.png");
    CImage image(4, 4, 0xFF00FF00U);
    ASSERT_TRUE(image.WritePng(path));
    // Cut the file short: the compressed data no longer inflates to the rows.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    const long size = std::ftell(f);
    std::fclose(f);
    ASSERT_EQ(truncate(path.c_str(), size - 20), 0);
    CImage read(1, 1, 7);
    EXPECT_FALSE(read.ReadPng(path));
    EXPECT_FALSE(read.ReadPng(path + ".missing"));
    EXPECT_FALSE(read.ReadPng(CURVANEL_SOURCE_DIR "/README.md"));
    EXPECT_EQ(read.width, 1);
    EXPECT_EQ(read.At(0, 0), 7U);
}
