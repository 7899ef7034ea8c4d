// CFont's pixels against the font file its table was converted from, read on
// its own (CPsfFont): the gzipped PSF1 file, its glyph rows and its Unicode
// table; and that reader against PSF1 files made here, byte by byte as the
// format lays them out.
#include "CCanvas.h"
#include "CPsfFont.h"
#include "CTestFolder.h"
#include "ImageMatch.h"

#include "graphics/CFont.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What text must look like on a w x h picture of background at (x, y).
CImage Expected(int w, int h, CColor background, int32_t x, int32_t y, const std::string& text, CColor colour)
{
    CImage image(w, h, background.Argb());
    BuiltFont().Draw(image, x, y, text, colour.Argb());
    return image;
}

// A PSF1 file: the magic 0x36 0x04, the mode (bit 0: 512 glyphs rather than
// 256; bit 1: a Unicode table follows), the height, every glyph's rows, then
// for each glyph in turn its code points as 16-bit little-endian words, any
// sequence of several after a 0xFFFE, ended by 0xFFFF. Row r of glyph g is
// the byte g + r, so that every glyph reads differently.
std::string Psf1(uint8_t mode, uint8_t height, const std::vector<std::vector<uint16_t>>& table)
{
    std::string file = {'\x36', '\x04', static_cast<char>(mode), static_cast<char>(height)};
    const int glyphs = (mode & 1) != 0 ? 512 : 256;
    for (int g = 0; g < glyphs; ++g) {
        for (int r = 0; r < height; ++r)
            file += static_cast<char>((g + r) & 0xFF);
    }
    for (size_t g = 0; g < static_cast<size_t>(glyphs); ++g) {
        std::vector<uint16_t> words = g < table.size() ? table[g] : std::vector<uint16_t>{};
        words.push_back(0xFFFF);
        for (const uint16_t word : words) {
            file += static_cast<char>(word & 0xFF);
            file += static_cast<char>(word >> 8);
        }
    }
    return file;
}

std::string Printable()
{
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c)
        text += c;
    return text;
}

} // namespace

TEST(Font, DrawsEachByteAsTheFontFileHasIt)
{
    ASSERT_EQ(BuiltFont().height, 13) << BuiltFont().error;
    const CColor background(20, 20, 60);
    struct Case {
        const char* what;
        std::string text;
        CColor colour;
    };
    const Case cases[] = {
        {"printable ASCII", Printable(), CColor(255, 255, 255)},
        {"a label", "frame 60, 16.7 ms", CColor(10, 200, 30)},
        {"control bytes, DEL, Latin-1 and UTF-8 bytes", std::string("\0\t\n\x1f\x7f\x80\xa0\xc3\xa9\xff", 10),
         CColor(255, 128, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CFont font;
        const int w = font.Width(c.text) + 7;
        CCanvas canvas(w, 19, background);
        font.Draw(canvas.screen, 3, 2, c.text, c.colour);
        EXPECT_TRUE(SameImage(canvas.Image(), Expected(w, 19, background, 3, 2, c.text, c.colour), "font_bytes"));
        EXPECT_EQ(canvas.GuardChanges(), 0);
    }
}

// Cells straddling each edge, text wholly off each side, coordinates at the
// ends of int32 and a long text whose tail comes into view from far left.
TEST(Font, ClipsToTheArrayForAnyCoordinates)
{
    const CColor background(0, 0, 0);
    const CColor colour(255, 255, 0);
    const std::string text = "Ag#W";
    std::string longText(100000, 'M');
    longText += "Ag";
    struct Case {
        int32_t x;
        int32_t y;
        const std::string& text;
    };
    const Case cases[] = {
        {-5, -3, text},
        {15, 4, text},
        {3, 8, text},
        {-4, 9, text},
        {-32, 0, text},
        {-31, 0, text},
        {20, 0, text},
        {19, 0, text},
        {0, -13, text},
        {0, -12, text},
        {0, 10, text},
        {0, 9, text},
        {INT32_MIN, 0, text},
        {INT32_MAX, 0, text},
        {0, INT32_MIN, text},
        {0, INT32_MAX, text},
        {INT32_MIN, INT32_MIN, text},
        {-800000 + 3, 1, longText},
        {INT32_MAX - 7, -2, longText},
        {INT32_MIN, 2, longText},
    };
    const CFont font;
    for (const Case& c : cases) {
        SCOPED_TRACE("at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + "), " + std::to_string(c.text.size()) +
                     " bytes");
        CCanvas canvas(20, 10, background);
        font.Draw(canvas.screen, c.x, c.y, c.text, colour);
        EXPECT_TRUE(SameImage(canvas.Image(), Expected(20, 10, background, c.x, c.y, c.text, colour), "font_clip"));
        EXPECT_EQ(canvas.GuardChanges(), 0);
    }
    // No array: nothing to draw into.
    CScreen none;
    font.Draw(none, 0, 0, text, colour);
}

// The font's A as it looks, drawn by CFont.
TEST(Font, DrawsTheFontsA)
{
    const char* const rows[] = {
        "........", "........", "...##...", "..#..#..", ".#....#.", ".#....#.", ".#....#.",
        ".######.", ".#....#.", ".#....#.", ".#....#.", "........", "........",
    };
    const CColor background(0, 0, 0);
    const CColor colour(255, 255, 255);
    CCanvas canvas(8, 13, background);
    CFont().Draw(canvas.screen, 0, 0, "A", colour);
    CImage expected(8, 13, background.Argb());
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (rows[y][x] == '#')
                expected.Set(x, y, colour.Argb());
        }
    }
    EXPECT_TRUE(SameImage(canvas.Image(), expected, "font_A"));
}

// The reader the tests hold CFont to, and that wrote its table, on files
// whose every glyph is known: a sequence's code points name no glyph of
// their own, the first glyph listed for a code point is its glyph, a
// 512-glyph font's table starts after all 512, and what is no PSF1 font, or
// is cut short, is refused.
TEST(Font, ReaderFindsEachCodePointsFirstGlyph)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::vector<std::vector<uint16_t>> table = {
        {}, {}, {}, {}, {}, {'A', 0xFFFE, 'B', 0x301}, {'B', 0xFFFD}, {'A', 'C'},
    };
    struct Case {
        const char* what;
        std::string bytes;
        int height; // 0: refused
        std::vector<std::pair<uint32_t, size_t>> glyphs;
    };
    std::vector<std::vector<uint16_t>> wide(300);
    wide[299] = {'Z'};
    const std::string font = Psf1(2, 5, table);
    const Case cases[] = {
        {"256 glyphs", font, 5, {{'A', 5}, {'B', 6}, {0xFFFD, 6}, {'C', 7}}},
        {"512 glyphs", Psf1(3, 4, wide), 4, {{'Z', 299}}},
        {"not PSF1", "\x36\x05" + font.substr(2), 0, {}},
        {"cut short in the glyphs", font.substr(0, 4 + 255 * 5), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Path("font.psf");
        std::ofstream(path, std::ios::binary) << c.bytes;
        const CPsfFont read(path);
        ASSERT_EQ(read.height, c.height) << read.error;
        if (c.height == 0) {
            EXPECT_FALSE(read.error.empty());
            continue;
        }
        EXPECT_EQ(read.glyphOf.size(), c.glyphs.size());
        for (const auto& [code, glyph] : c.glyphs) {
            ASSERT_EQ(read.glyphOf.count(code), 1U) << "U+" << std::hex << code;
            EXPECT_EQ(read.glyphOf.at(code), glyph) << "U+" << std::hex << code;
            // Its rows: glyph + r, from its place among the bitmaps.
            for (int r = 0; r < c.height; ++r) {
                EXPECT_EQ(read.bitmaps.at(glyph * static_cast<size_t>(c.height) + static_cast<size_t>(r)),
                          static_cast<uint8_t>(glyph + static_cast<size_t>(r)));
            }
        }
    }
}

TEST(Font, MeasuresEightPixelsAByte)
{
    const CFont font;
    EXPECT_EQ(font.CellWidth(), 8);
    EXPECT_EQ(font.Height(), 13);
    EXPECT_EQ(font.Width(""), 0);
    EXPECT_EQ(font.Width("x"), 8);
    EXPECT_EQ(font.Width("frame 60"), 64);
    EXPECT_EQ(font.Width(std::string("\xc3\xa9")), 16);
}
