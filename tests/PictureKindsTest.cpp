// The picture kinds CImage::Read() takes besides PNG: TGA in each of its
// forms, BMP and JPEG, each a small file written here byte by byte with the
// pixels it must read as, and the damaged and hostile files it must refuse.

#include "CTestFolder.h"
#include "PictureBytes.h"

#include "graphics/CImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Six colours, in the order the file's pixels sit at in the tables' pictures:
// the top row left to right, then the bottom row; as a TGA or BMP stores
// them, blue, green, red.
const Bytes p0 = {0x30, 0x20, 0x10}, p1 = {0x60, 0x50, 0x40}, p2 = {0x90, 0x80, 0x70}, p3 = {0xC0, 0xB0, 0xA0},
            p4 = {0xF0, 0xE0, 0xD0}, p5 = {0x03, 0x02, 0x01};
const std::vector<uint32_t> six = {0xFF102030U, 0xFF405060U, 0xFF708090U, 0xFFA0B0C0U, 0xFFD0E0F0U, 0xFF010203U};

Bytes A(const Bytes& colour, uint8_t alpha)
{
    return colour + Bytes{alpha};
}

struct Fixture {
    const char* name;
    Bytes bytes;
    int w;
    int h;
    // Row by row from the top left.
    std::vector<uint32_t> pixels;
};

// Writes the bytes into the folder and reads them back.
CImage::Result ReadBytes(const CTestFolder& folder, const std::string& name, const Bytes& bytes, CImage& read)
{
    const std::string path = folder.Path(name);
    if (!WriteBytes(path, bytes))
        return {"the test could not write " + path};
    return read.Read(path);
}

void ExpectReads(const std::vector<Fixture>& fixtures)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        CImage read;
        const CImage::Result result = ReadBytes(folder, "picture", f.bytes, read);
        ASSERT_TRUE(result) << result.reason;
        ASSERT_EQ(read.width, f.w);
        ASSERT_EQ(read.height, f.h);
        std::vector<uint32_t> pixels;
        for (const CColor c : read.pixels)
            pixels.push_back(c.Argb());
        EXPECT_EQ(pixels, f.pixels);
    }
}

} // namespace

// Every form of TGA a texture comes in: plain and run-length coded, from each
// corner, in colour of 16, 24 and 32 bits, grey, and through a palette.
TEST(PictureKinds, TgaReadsInEveryForm)
{
    const uint32_t c0 = six[0], c1 = six[1], c2 = six[2];
    // The run-length files: one run of four across the rows' end, then two pixels as they are.
    const std::vector<uint32_t> runs = {c0, c0, c0, c0, c1, c2};
    const std::vector<uint32_t> alphaRuns = {0x11102030U, 0x11102030U, 0x11102030U,
                                             0x11102030U, 0x22405060U, 0x33708090U};
    ExpectReads({
        {"24 bits from the bottom", Tga(2, 24, 0x00) + p3 + p4 + p5 + p0 + p1 + p2, 3, 2, six},
        {"24 bits from the top", Tga(2, 24, 0x20) + p0 + p1 + p2 + p3 + p4 + p5, 3, 2, six},
        {"24 bits from the top right", Tga(2, 24, 0x30) + p2 + p1 + p0 + p5 + p4 + p3, 3, 2, six},
        {"24 bits from the bottom right", Tga(2, 24, 0x10) + p5 + p4 + p3 + p2 + p1 + p0, 3, 2, six},
        {"32 bits from the bottom",
         Tga(2, 32, 0x08) + A(p3, 0x44) + A(p4, 0x55) + A(p5, 0x00) + A(p0, 0x11) + A(p1, 0x22) + A(p2, 0x33),
         3,
         2,
         {0x11102030U, 0x22405060U, 0x33708090U, 0x44A0B0C0U, 0x55D0E0F0U, 0x00010203U}},
        {"32 bits from the top",
         Tga(2, 32, 0x28) + A(p0, 0x11) + A(p1, 0x22) + A(p2, 0x33) + A(p3, 0x44) + A(p4, 0x55) + A(p5, 0x00),
         3,
         2,
         {0x11102030U, 0x22405060U, 0x33708090U, 0x44A0B0C0U, 0x55D0E0F0U, 0x00010203U}},
        {"24-bit runs from the top", Tga(10, 24, 0x20) + Bytes{0x83} + p0 + Bytes{0x01} + p1 + p2, 3, 2, runs},
        // From the bottom: the bottom row is the first three pixels of the run.
        {"24-bit runs from the bottom",
         Tga(10, 24, 0x00) + Bytes{0x83} + p0 + Bytes{0x01} + p1 + p2,
         3,
         2,
         {c0, c1, c2, c0, c0, c0}},
        {"32-bit runs from the top",
         Tga(10, 32, 0x28) + Bytes{0x83} + A(p0, 0x11) + Bytes{0x01} + A(p1, 0x22) + A(p2, 0x33), 3, 2, alphaRuns},
        {"16 bits (5 each, the top bit no alpha)",
         Tga(2, 16, 0x20) + Bytes{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x43, 0x04, 0x10, 0x42, 0x00, 0x80},
         3,
         2,
         {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU, 0xFF081018U, 0xFF838383U, 0xFF000000U}},
        {"8-bit grey from the top",
         Tga(3, 8, 0x20) + Bytes{0x00, 0x80, 0xFF, 0x10, 0x20, 0x30},
         3,
         2,
         {0xFF000000U, 0xFF808080U, 0xFFFFFFFFU, 0xFF101010U, 0xFF202020U, 0xFF303030U}},
        {"8-bit grey runs from the bottom",
         Tga(11, 8, 0x00) + Bytes{0x82, 0x40, 0x02, 0x00, 0x80, 0xFF},
         3,
         2,
         {0xFF000000U, 0xFF808080U, 0xFFFFFFFFU, 0xFF404040U, 0xFF404040U, 0xFF404040U}},
        {"grey and alpha",
         Tga(3, 16, 0x28) + Bytes{0x10, 0x80, 0x20, 0x90, 0x30, 0xA0, 0x40, 0xB0, 0x50, 0xC0, 0x60, 0xD0},
         3,
         2,
         {0x80101010U, 0x90202020U, 0xA0303030U, 0xB0404040U, 0xC0505050U, 0xD0606060U}},
        {"palette of 24 bits",
         Tga(1, 8, 0x20, 3, 2, 3, 24) + p0 + p1 + p2 + Bytes{0, 1, 2, 2, 1, 0},
         3,
         2,
         {c0, c1, c2, c2, c1, c0}},
        {"palette of 32 bits, in runs from the bottom",
         Tga(9, 8, 0x08, 3, 2, 2, 32) + A(p0, 0x80) + A(p1, 0xFF) + Bytes{0x82, 1, 0x02, 0, 1, 0},
         3,
         2,
         {0x80102030U, 0xFF405060U, 0x80102030U, 0xFF405060U, 0xFF405060U, 0xFF405060U}},
    });
}

// BMP as paint programs save it: 24 bits from the bottom with each row
// padded to 4 bytes, 32 bits from the top with alpha, and palettes of 8, 4
// and 1 bits.
TEST(PictureKinds, BmpReads)
{
    const Bytes pad = {0, 0, 0};
    ExpectReads({
        {"24 bits from the bottom", Bmp(3, 2, 24, {}, p3 + p4 + p5 + pad + p0 + p1 + p2 + pad), 3, 2, six},
        {"32 bits from the top",
         Bmp(3, -2, 32, {}, A(p0, 0x11) + A(p1, 0x22) + A(p2, 0x33) + A(p3, 0x44) + A(p4, 0x55) + A(p5, 0x66)),
         3,
         2,
         {0x11102030U, 0x22405060U, 0x33708090U, 0x44A0B0C0U, 0x55D0E0F0U, 0x66010203U}},
        {"8-bit palette",
         Bmp(3, 2, 8, A(p0, 0) + A(p1, 0) + A(p2, 0), Bytes{2, 1, 0, 0, 0, 1, 2, 0}),
         3,
         2,
         {six[0], six[1], six[2], six[2], six[1], six[0]}},
        // Indices packed from each byte's high bits down.
        {"4-bit palette",
         Bmp(3, 2, 4, A(p0, 0) + A(p1, 0) + A(p2, 0), Bytes{0x21, 0x00, 0, 0, 0x01, 0x20, 0, 0}),
         3,
         2,
         {six[0], six[1], six[2], six[2], six[1], six[0]}},
        {"1-bit palette",
         Bmp(3, 2, 1, A(p0, 0) + A(p1, 0), Bytes{0x40, 0, 0, 0, 0xA0, 0, 0, 0}),
         3,
         2,
         {six[1], six[0], six[1], six[0], six[1], six[0]}},
        // Only the pixel's own bits are indices; the rest of its byte may hold anything.
        {"4-bit palette, one pixel", Bmp(1, 1, 4, A(p0, 0) + A(p1, 0), Bytes{0x12, 0, 0, 0}), 1, 1, {six[1]}},
        {"1-bit palette of one entry", Bmp(1, 1, 1, A(p0, 0), Bytes{0x7F, 0, 0, 0}), 1, 1, {six[0]}},
    });
}

TEST(PictureKinds, JpegAndPngRead)
{
    std::vector<uint32_t> halves;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            halves.push_back(x < 8 ? 0xFFA0A0A0U : 0xFF606060U);
    }
    ExpectReads({{"grey baseline JPEG", Jpeg(), 16, 8, halves}});

    // A PNG goes to ReadPng(), whatever its name.
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    CImage png(2, 1, 0x80123456U);
    png.Set(1, 0, 0xFF654321U);
    ASSERT_TRUE(png.WritePng(folder.Path("picture.tga")));
    CImage read;
    ASSERT_TRUE(read.Read(folder.Path("picture.tga")));
    EXPECT_EQ(read.pixels, png.pixels);
}

// What the decoder would read wrongly or not at all, each refused with the
// words for its trouble; the picture read into stays as it was.
TEST(PictureKinds, DamagedAndHostileFilesAreRefused)
{
    const char* const cutShort = "its image data ends before its picture does (the file is cut short)";
    const Bytes six24 = p0 + p1 + p2 + p3 + p4 + p5;
    const Bytes rows24 = p3 + p4 + p5 + Bytes{0, 0, 0} + p0 + p1 + p2 + Bytes{0, 0, 0};
    Bytes truncatedJpeg = Jpeg();
    truncatedJpeg.resize(truncatedJpeg.size() - 3);
    // Where the tables start: the quantisation table after the start, the frame, then the two Huffman tables.
    constexpr size_t huffman = 2 + 69 + 13;
    constexpr size_t acTable = huffman + 23;
    Bytes badQuantisation = Jpeg();
    // The quantisation table's precision, 8 or 16 bits in every JPEG, made a third kind.
    badQuantisation[6] = 0x20;
    // The AC table made one of 17 codes of each length, 272 in all, with its values, which the decoder
    // would store in room for 256.
    Bytes manyCodes = Jpeg();
    Bytes crowded = {0xFF, 0xC4, 0x01, 0x23, 0x10};
    crowded.resize(crowded.size() + 16, 17);
    crowded.resize(crowded.size() + 272, 0);
    manyCodes.erase(manyCodes.begin() + acTable, manyCodes.begin() + acTable + 22);
    manyCodes.insert(manyCodes.begin() + acTable, crowded.begin(), crowded.end());
    // The same table inside the image data, behind a 0xFF written with a fill byte before its 0
    // (FF FF 00), which the decoder takes as data and reads on from; read as a part of the file
    // whose length follows, it would hide the table.
    Bytes hiddenTable = {0x40, 0xFF, 0xFF, 0x00, 0x01, 0x27};
    hiddenTable = Jpeg(16, 8, 8, hiddenTable + crowded);
    // The AC table left out: the scan decodes with a table the decoder never set.
    Bytes noAcTable = Jpeg();
    noAcTable.erase(noAcTable.begin() + acTable, noAcTable.begin() + acTable + 22);
    // A hundred more scans after the first, each of the three bytes of the picture's image data.
    Bytes manyScans = Jpeg();
    manyScans.resize(manyScans.size() - 2);
    for (int i = 0; i < 100; ++i)
        manyScans = manyScans + Bytes{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x40, 0x17, 0xFD};
    manyScans = manyScans + Bytes{0xFF, 0xD9};
    const struct {
        const char* name;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "it is not a picture of a kind this library reads"},
        {"TGA a byte short", Tga(2, 24, 0x20) + Bytes(six24.begin(), six24.end() - 1), cutShort},
        {"TGA without its pixels", Tga(2, 32, 0x20, 16384, 16384), cutShort},
        {"TGA runs a packet short", Tga(10, 24, 0x20) + Bytes{0x83} + p0, cutShort},
        {"TGA runs claiming 16384 x 16384", Tga(10, 32, 0x20, 16384, 16384) + Bytes{0xFF, 1, 2, 3, 4}, cutShort},
        {"TGA too wide", Tga(2, 24, 0x20, 16385, 1), "its picture is 16385 x 1 pixels, more than the 16384 x 16384"},
        {"TGA palette index", Tga(1, 8, 0x20, 3, 2, 3, 24) + p0 + p1 + p2 + Bytes{0, 1, 2, 3, 1, 0},
         "a pixel asks for palette entry 3, and the palette has 3"},
        {"TGA palette index in a run", Tga(9, 8, 0x20, 3, 2, 2, 24) + p0 + p1 + Bytes{0x85, 7},
         "a pixel asks for palette entry 7, and the palette has 2"},
        {"TGA palette cut short", Tga(1, 8, 0x20, 3, 2, 3, 24) + p0 + p1, cutShort},
        {"TGA palette not from 0", Tga(1, 8, 0x20, 3, 2, 3, 24, 1) + p0 + p1 + p2 + Bytes{1, 1, 1, 1, 1, 1},
         "it is a TGA whose palette starts at entry 1, which this reader does not take"},
        {"BMP a row short", Bmp(3, 2, 24, {}, Bytes(rows24.begin(), rows24.begin() + 12)), cutShort},
        {"BMP claiming 16384 x 16384", Bmp(16384, 16384, 32, {}, {}), cutShort},
        {"BMP too high", Bmp(1, -20000, 24, {}, {}), "its picture is 1 x 20000 pixels, more than the 16384 x 16384"},
        {"BMP palette index", Bmp(3, 1, 8, A(p0, 0) + A(p1, 0), Bytes{0, 1, 2, 0}),
         "a pixel asks for palette entry 2, and the palette has 2"},
        {"BMP 4-bit palette index", Bmp(2, 1, 4, A(p0, 0) + A(p1, 0), Bytes{0x12, 0, 0, 0}),
         "a pixel asks for palette entry 2, and the palette has 2"},
        {"BMP run-length", Bmp(3, 2, 8, A(p0, 0), rows24, 1),
         "it is a run-length compressed BMP, which this reader does not take"},
        {"JPEG without its end", truncatedJpeg, cutShort},
        {"JPEG claiming 16384 x 16384", Jpeg(16384, 16384), cutShort},
        {"JPEG of 12 bits", Jpeg(16, 8, 12), "it is a JPEG of 12 bits a sample, which this reader does not take"},
        {"JPEG quantisation table", badQuantisation, "it is damaged (bad DQT type)"},
        {"JPEG table of too many codes", manyCodes, "it is damaged (a Huffman table of 272 codes, more than 256)"},
        {"JPEG table of too many codes in the image data", hiddenTable,
         "it is damaged (a Huffman table of 272 codes, more than 256)"},
        {"JPEG of 101 scans", manyScans, "it is a JPEG of more than 100 scans, which this reader does not take"},
        {"JPEG scan without its table", noAcTable,
         "it is damaged (a scan uses a Huffman table the file does not define)"},
    };
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    for (const auto& c : cases) {
        CImage read(1, 1, 7);
        const CImage::Result result = ReadBytes(folder, "damaged", c.bytes, read);
        EXPECT_EQ(result.reason.rfind("cannot read " + folder.Path("damaged") + ": " + c.why, 0), 0U)
            << c.name << "\n  said: " << result.reason << "\n  not: " << c.why;
        EXPECT_EQ(read.width, 1) << c.name;
        EXPECT_EQ(read.At(0, 0), 7U) << c.name;
    }
    CImage read;
    const std::string missing = folder.Path("missing.tga");
    EXPECT_EQ(read.Read(missing).reason, "cannot read " + missing + ": there is no such file");
    EXPECT_EQ(read.Read(folder.path).reason, "cannot read " + folder.path + ": it is a folder, not a file");
}
