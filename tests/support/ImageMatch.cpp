/*
 * Compares pictures pixel by pixel for tests, and builds the enlarged picture a scaled window
 * should show. A mismatch in size ends the comparison early; differing pixels are counted and both
 * images written as PNG files for inspection.
 */
#include "ImageMatch.h"

#include <cstdio>

testing::AssertionResult SameImage(const CImage& actual, const CImage& expected, const std::string& name)
{
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height << ", expected "
                                           << expected.width << "x" << expected.height;
    }
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) == expected.At(x, y))
                continue;
            // Rows are scanned from the top, so the first difference is the topmost one, leftmost
            // in its row.
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();

    // The files land in the working directory unless name carries a path.
    const std::string actualPath = name + ".actual.png";
    const std::string expectedPath = name + ".expected.png";
    const bool written = actual.WritePng(actualPath) && expected.WritePng(expectedPath);
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "0x%08X, expected 0x%08X", actual.At(firstX, firstY),
                  expected.At(firstX, firstY));
    return testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at (" << firstX
                                       << ", " << firstY << "): " << pixels << "; "
                                       << (written ? "wrote " + actualPath + " and " + expectedPath
                                                   : std::string("could not write the images"));
}

// Each pixel becomes a block of scale × scale on opaque black, its own alpha forced opaque. With
// scale 2 and left 10, column 5 of the enlarged picture comes from column 2 and lands at 15.
CImage Enlarged(const CImage& picture, int scale, int w, int h, int left, int top)
{
    CImage shown(w, h, 0xFF000000U);
    for (int y = 0; y < picture.height * scale; ++y) {
        for (int x = 0; x < picture.width * scale; ++x)
            shown.Set(left + x, top + y, picture.At(x / scale, y / scale) | 0xFF000000U);
    }
    return shown;
}
