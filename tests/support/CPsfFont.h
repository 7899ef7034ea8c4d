#pragma once

#include "graphics/CImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A console font as its gzipped PSF1 file has it, read with zlib and nothing
// of CFont's, for the tests that check text: the glyph rows and the Unicode
// table's first glyph for each code point (sequences left out).
class CPsfFont {
public:
    // Reads the file at path; on failure height stays 0 and error says why.
    explicit CPsfFont(const std::string& path);

    // Sets, on image, the pixels that text shows with its first cell's top-left
    // at (x, y), 8 pixels a byte: bytes 0x20 to 0x7E their own glyphs, every
    // other byte U+FFFD's; pixels off the image are left out.
    void Draw(CImage& image, int64_t x, int64_t y, const std::string& text, uint32_t argb) const;

    int height = 0;
    std::vector<uint8_t> bitmaps; // height bytes a glyph, leftmost pixel in the top bit
    std::map<uint32_t, size_t> glyphOf;
    std::string error;
};

// The font CFont is built from, read once.
const CPsfFont& BuiltFont();
