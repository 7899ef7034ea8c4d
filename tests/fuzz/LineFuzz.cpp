// Drives Line, FillTriangle, SetPixel and GetPixel with arbitrary coordinates
// on a small screen and checks every result against the oracles.
// AddressSanitizer catches a store off the array; the comparison catches a
// wrong pixel on it.
#include "check/CLineOracle.h"
#include "check/CTriangleOracle.h"
#include "graphics/CScreen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One operation: a byte that picks it, then six coordinates, of which all
// but a triangle use the first two or four.
constexpr size_t coordinates = 6;
constexpr size_t recordSize = 1 + coordinates * sizeof(int32_t);

[[noreturn]] void Mismatch(const char* what, const int32_t v[coordinates], int w, int h)
{
    std::fprintf(stderr, "%s for (%d, %d, %d, %d, %d, %d) on %dx%d\n", what, v[0], v[1], v[2], v[3], v[4], v[5], w, h);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int w = 1 + data[0] % 48;
    const int h = 1 + data[1] % 36;
    // Sized exactly, so that AddressSanitizer's red zones sit right at both ends.
    std::vector<CColor> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), CColor(0U));
    std::vector<CColor> expected = pixels;
    CScreen screen(pixels.data(), w, h);

    uint32_t serial = 0;
    for (size_t at = 2; at + recordSize <= size; at += recordSize) {
        const uint8_t op = data[at];
        int32_t v[coordinates];
        std::memcpy(v, data + at + 1, sizeof v);
        if ((op & 0x80) != 0) {
            // Half the time near the screen, where most of the pixels show.
            for (int32_t& c : v)
                c = static_cast<int8_t>(c);
        }
        // A colour of its own per operation shows which store landed where.
        const CColor colour(0xFF000000U | ++serial);
        const auto index = [w](int x, int y) {
            return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
        };
        switch (op % 4) {
        case 3:
            screen.FillTriangle(v[0], v[1], v[2], v[3], v[4], v[5], colour);
            CTriangleOracle::Fill(expected.data(), w, h, v[0], v[1], v[2], v[3], v[4], v[5], colour);
            break;
        case 0:
            screen.Line(v[0], v[1], v[2], v[3], colour);
            for (const auto& [x, y] : CLineOracle::Pixels(v[0], v[1], v[2], v[3], w, h))
                expected[index(x, y)] = colour;
            break;
        case 1:
            screen.SetPixel(v[0], v[1], colour);
            if (v[0] >= 0 && v[0] < w && v[1] >= 0 && v[1] < h)
                expected[index(v[0], v[1])] = colour;
            break;
        default: {
            const bool inside = v[0] >= 0 && v[0] < w && v[1] >= 0 && v[1] < h;
            if (screen.GetPixel(v[0], v[1]) != (inside ? expected[index(v[0], v[1])] : CColor(0U)))
                Mismatch("GetPixel", v, w, h);
            break;
        }
        }
        if (pixels != expected)
            Mismatch(op % 4 == 3 ? "FillTriangle" : op % 4 == 0 ? "Line" : "SetPixel", v, w, h);
    }
    return 0;
}
