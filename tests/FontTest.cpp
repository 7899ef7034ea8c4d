// CFont's pixels against the font file it was built from, read here on its
// own: the gzipped PSF1 file, its glyph rows and its Unicode table.
#include "CCanvas.h"
#include "ImageMatch.h"

#include "graphics/CFont.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// The font as the file has it.
struct PsfFont {
    int height = 0;
    std::vector<uint8_t> bitmaps; // height bytes per glyph
    std::map<uint32_t, size_t> glyphOf;

    const uint8_t* Rows(uint32_t code) const { return &bitmaps[glyphOf.at(code) * static_cast<size_t>(height)]; }
};

PsfFont ReadFont()
{
    PsfFont font;
    gzFile file = gzopen(CURVANEL_FONT, "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << CURVANEL_FONT;
        return font;
    }
    std::vector<uint8_t> data;
    unsigned char chunk[4096];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    gzclose(file);
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        ADD_FAILURE() << CURVANEL_FONT << " is no PSF1 font";
        return font;
    }
    const size_t glyphs = (data[2] & 1) != 0 ? 512 : 256;
    font.height = data[3];
    const size_t table = 4 + glyphs * static_cast<size_t>(font.height);
    font.bitmaps.assign(data.begin() + 4, data.begin() + static_cast<std::ptrdiff_t>(table));
    size_t glyph = 0;
    bool sequence = false;
    for (size_t i = table; i + 1 < data.size() && glyph < glyphs; i += 2) {
        const uint32_t code = data[i] | static_cast<uint32_t>(data[i + 1]) << 8;
        if (code == 0xFFFF) {
            ++glyph;
            sequence = false;
        } else if (code == 0xFFFE) {
            sequence = true;
        } else if (!sequence) {
            font.glyphOf.emplace(code, glyph);
        }
    }
    return font;
}

const PsfFont& Font()
{
    static const PsfFont font = ReadFont();
    return font;
}

// What text must look like on a w x h picture of background at (x, y): each
// byte its character's glyph, or U+FFFD's outside printable ASCII.
CImage Expected(int w, int h, CColor background, int32_t x, int32_t y, const std::string& text, CColor colour)
{
    const PsfFont& font = Font();
    CImage image(w, h, background.Argb());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const uint8_t* rows = font.Rows(byte >= 0x20 && byte < 0x7F ? byte : 0xFFFD);
        for (int r = 0; r < font.height; ++r) {
            for (int c = 0; c < 8; ++c) {
                const int64_t px = int64_t{x} + static_cast<int64_t>(i) * 8 + c;
                const int64_t py = int64_t{y} + r;
                if ((rows[r] & (0x80 >> c)) != 0 && px >= 0 && px < w && py >= 0 && py < h)
                    image.Set(static_cast<int>(px), static_cast<int>(py), colour.Argb());
            }
        }
    }
    return image;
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
    ASSERT_EQ(Font().height, 13);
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
