/*
 * Measures and draws text as a row of fixed-size bitmap cells, one per byte. Draw() settles the
 * visible rows once for the whole text and the visible columns once per cell, so its innermost
 * loop writes to the array with no bounds test of its own.
 */
#include "CFont.h"

#include "CScreen.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t firstPrintable = 0x20;
constexpr int32_t lastPrintable = 0x7E;
// The replacement glyph's place in the table, after the printable ones.
constexpr int32_t replacement = lastPrintable - firstPrintable + 1;

} // namespace

int32_t CFont::Width(std::string_view text) const
{
    // Compared before the cast and the product, either of which could overflow int32_t for a
    // longer text.
    const auto most = static_cast<size_t>(INT32_MAX / glyphWidth);
    return text.size() > most ? INT32_MAX : static_cast<int32_t>(text.size()) * glyphWidth;
}

void CFont::Draw(CScreen& screen, int32_t x, int32_t y, std::string_view text, CColor colour) const
{
    if (screen.Pixels() == nullptr || text.empty())
        return;
    // In 64 bits: a long text or a far x takes the cells' edges past INT32_MAX.
    const int64_t top = y;
    const int64_t rowFrom = std::max<int64_t>(0, -top);
    const int64_t rowTo = std::min<int64_t>(glyphHeight, int64_t{screen.Height()} - top);
    if (rowFrom >= rowTo)
        return;
    // Cells wholly left of the array are passed over without a look.
    const int64_t left = x;
    size_t first = 0;
    // The division rounds down, which keeps a cell that is partly visible: at x = -20, 20 / 8
    // skips two cells, and the third, at -4, shows its columns 4 to 7.
    if (left < 0)
        first = static_cast<size_t>(std::min<int64_t>((-left) / glyphWidth, static_cast<int64_t>(text.size())));
    for (size_t i = first; i < text.size(); ++i) {
        const int64_t cellX = left + static_cast<int64_t>(i) * glyphWidth;
        if (cellX >= screen.Width())
            break;
        const auto byte = static_cast<unsigned char>(text[i]);
        const int32_t glyph = byte >= firstPrintable && byte <= lastPrintable ? byte - firstPrintable : replacement;
        const uint8_t* glyphRows = &rows[static_cast<size_t>(glyph) * static_cast<size_t>(glyphHeight)];
        const int64_t colFrom = std::max<int64_t>(0, -cellX);
        const int64_t colTo = std::min<int64_t>(glyphWidth, int64_t{screen.Width()} - cellX);
        for (int64_t r = rowFrom; r < rowTo; ++r) {
            const uint32_t bits = glyphRows[r];
            if (bits == 0)
                continue;
            // May lie before the row's first pixel when cellX is negative; adding c, at least
            // colFrom, brings the index back inside.
            const int64_t rowStart = (top + r) * screen.Width() + cellX;
            for (int64_t c = colFrom; c < colTo; ++c) {
                if ((bits & (0x80U >> c)) != 0)
                    screen.Pixels()[rowStart + c] = colour;
            }
        }
    }
}
