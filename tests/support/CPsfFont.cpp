/*
 * Loads a PSF1 console font and draws text with it into a CImage. The constructor reads the
 * bitmaps and then the Unicode table that maps characters to glyphs; Draw looks each byte up there
 * and sets the pixels of its bitmap.
 */
#include "CPsfFont.h"

#include <zlib.h>

CPsfFont::CPsfFont(const std::string& path)
{
    // gzopen also reads files that are not compressed.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path;
        return;
    }
    std::vector<uint8_t> data;
    unsigned char chunk[4096];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    gzclose(file);
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        error = path + " is no PSF1 font";
        return;
    }
    const size_t glyphs = (data[2] & 1) != 0 ? 512 : 256;
    const size_t rows = data[3];
    // A glyph takes one byte per row, so 256 glyphs of 16 rows end at byte 4100.
    const size_t table = 4 + glyphs * rows;
    if (data.size() < table) {
        error = path + " is cut short";
        return;
    }
    bitmaps.assign(data.begin() + 4, data.begin() + static_cast<std::ptrdiff_t>(table));
    size_t glyph = 0;
    bool sequence = false;
    for (size_t i = table; i + 1 < data.size() && glyph < glyphs; i += 2) {
        const uint32_t code = data[i] | static_cast<uint32_t>(data[i + 1]) << 8;
        // 0xFFFF ends a glyph's list. 0xFFFE begins sequences of several characters, which are
        // skipped up to that end.
        if (code == 0xFFFF) {
            ++glyph;
            sequence = false;
        } else if (code == 0xFFFE) {
            sequence = true;
        } else if (!sequence) {
            // emplace keeps the first glyph when a character is listed twice.
            glyphOf.emplace(code, glyph);
        }
    }
    height = static_cast<int>(rows);
}

void CPsfFont::Draw(CImage& image, int64_t x, int64_t y, const std::string& text, uint32_t argb) const
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes outside printable ASCII are drawn as U+FFFD. If the font lacks the glyph, its
        // 8-pixel cell stays empty.
        const auto found = glyphOf.find(byte >= 0x20 && byte < 0x7F ? byte : 0xFFFD);
        if (found == glyphOf.end())
            continue;
        const uint8_t* rows = &bitmaps[found->second * static_cast<size_t>(height)];
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < 8; ++c) {
                const int64_t px = x + static_cast<int64_t>(i) * 8 + c;
                const int64_t py = y + r;
                // The high bit is the leftmost pixel. Clipping is per pixel, so text may start off
                // the picture.
                if ((rows[r] & (0x80 >> c)) != 0 && px >= 0 && px < image.width && py >= 0 && py < image.height)
                    image.Set(static_cast<int>(px), static_cast<int>(py), argb);
            }
        }
    }
}

const CPsfFont& BuiltFont()
{
    // Loaded once, on the first call.
    static const CPsfFont font(CURVANEL_FONT);
    return font;
}
