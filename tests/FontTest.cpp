// CFont's pixels against the font file it was built from, read on its own
// (CPsfFont): the gzipped PSF1 file, its glyph rows and its Unicode table.
#include "CCanvas.h"
#include "CPsfFont.h"
#include "ImageMatch.h"

#include "graphics/CFont.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// What text must look like on a w x h picture of background at (x, y).
CImage Expected(int w, int h, CColor background, int32_t x, int32_t y, const std::string& text, CColor colour)
{
    CImage image(w, h, background.Argb());
    BuiltFont().Draw(image, x, y, text, colour.Argb());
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
