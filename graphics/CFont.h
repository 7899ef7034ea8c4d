#pragma once

#include "CColor.h"

#include <cstdint>
#include <string_view>

class CScreen;

// Text in the framework's one bitmap font, 8 pixels wide and 13 high: the
// fixed-width console font of Debian's console-setup, converted into a table
// of the library (CFontGlyphs.cpp). A frame counter in the top-left corner:
//
//     CFont font;
//     font.Draw(screen, 4, 4, "frame " + std::to_string(n), CColor(255, 255, 255));
//
// Each byte of the text is one glyph cell: bytes 0x20 to 0x7E (printable
// ASCII) show their character, and every other byte (a control character, a
// byte of a UTF-8 sequence, '\n') shows the font's glyph for U+FFFD, the
// replacement character (a diamond in this font).
class CFont {
public:
    // Sets the glyphs' pixels to colour, the first cell's top-left at (x, y), the rest untouched; clipped to the array.
    void Draw(CScreen& screen, int32_t x, int32_t y, std::string_view text, CColor colour) const;
    // Returns the pixels that Draw() covers across: CellWidth() per byte of text, saturating at INT32_MAX.
    int32_t Width(std::string_view text) const;
    // Returns the width of one glyph cell in pixels, 8.
    int32_t CellWidth() const { return glyphWidth; }
    // Returns the height of a line of text in pixels, 13.
    int32_t Height() const { return glyphHeight; }

private:
    static constexpr int32_t glyphWidth = 8;
    // From the font file, in CFontGlyphs.cpp: its rows for bytes
    // 0x20 to 0x7E, then the replacement glyph's, glyphHeight bytes each,
    // the leftmost pixel in the top bit.
    static const int32_t glyphHeight;
    static const uint8_t rows[];
};
