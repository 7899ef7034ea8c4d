// curvanel-fonttable FONT OUT: writes CFont's glyph table (graphics/CFontGlyphs.cpp)
// from a PSF1 console font 8 pixels wide with a Unicode table, for a
// maintainer who changes the font: the glyphs of bytes 0x20 to 0x7E, found
// through the font's Unicode table, then the replacement glyph, the font's
// U+FFFD, else its '?'.
#include "CPsfFont.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: curvanel-fonttable FONT OUT\n");
        return 2;
    }
    const CPsfFont font(argv[1]);
    if (font.height == 0) {
        std::fprintf(stderr, "curvanel-fonttable: %s\n", font.error.c_str());
        return 1;
    }
    const std::string file = std::string(argv[1]).substr(std::string(argv[1]).find_last_of('/') + 1);
    std::string table = "// CFont's glyphs, written by tests/support/fonttable.cpp from " + file +
                        ":\n// each glyph's rows, top first, the leftmost pixel in the top bit.\n"
                        "#include \"CFont.h\"\n\nconst int32_t CFont::glyphHeight = " +
                        std::to_string(font.height) + ";\n// clang-format off\nconst uint8_t CFont::rows[] = {\n";
    for (uint32_t code = 0x20; code <= 0x7F; ++code) {
        const uint32_t wanted = code == 0x7F ? (font.glyphOf.count(0xFFFD) != 0 ? 0xFFFD : '?') : code;
        const auto found = font.glyphOf.find(wanted);
        if (found == font.glyphOf.end()) {
            std::fprintf(stderr, "curvanel-fonttable: %s has no glyph for U+%04X\n", argv[1], wanted);
            return 1;
        }
        std::string line = "    ";
        for (int r = 0; r < font.height; ++r) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X, ",
                          font.bitmaps[found->second * static_cast<size_t>(font.height) + static_cast<size_t>(r)]);
            line += byte;
        }
        char comment[32];
        // A comment ending in a backslash would run on into the next line.
        if (code == 0x7F) {
            std::snprintf(comment, sizeof comment, "// U+%04X, the replacement", wanted);
        } else if (code == ' ' || code == '\\') {
            std::snprintf(comment, sizeof comment, "// U+%04X", code);
        } else {
            std::snprintf(comment, sizeof comment, "// U+%04X %c", code, static_cast<char>(code));
        }
        table += line + comment + "\n";
    }
    table += "};\n// clang-format on\n";
    std::ofstream out(argv[2], std::ios::binary);
    out << table;
    out.close();
    if (!out) {
        std::fprintf(stderr, "curvanel-fonttable: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
