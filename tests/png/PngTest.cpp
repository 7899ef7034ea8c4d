// The framework's PNG files read by a decoder that shares none of its code
// (png_pixels.py, with Python's zlib): what SavePng writes is the array, alpha
// included, pixel for pixel.

#include "CCanvas.h"
#include "CProcess.h"
#include "CTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

TEST(Png, SavedPictureIsTheArrayToAnotherDecoder)
{
    // Every byte of every pixel different, alpha from transparent to opaque,
    // on a size that is no multiple of anything.
    const int w = 7;
    const int h = 5;
    CCanvas canvas(w, h, CColor(0U));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<uint32_t>(x + y * w);
            canvas.screen.SetPixel(x, y,
                                   CColor(static_cast<uint8_t>(37 * i), static_cast<uint8_t>(255 - 11 * i),
                                          static_cast<uint8_t>(5 * i + 3), static_cast<uint8_t>(7 * i)));
        }
    }
    const CTestFolder folder;
    const std::string path = folder.Path("saved.png");
    ASSERT_TRUE(canvas.screen.SavePng(path));

    CProcess decoder;
    ASSERT_TRUE(decoder.Start({"python3", CURVANEL_PNG_PIXELS, path}));
    ASSERT_TRUE(decoder.Wait(std::chrono::seconds(60)));
    ASSERT_EQ(decoder.status, 0) << decoder.output;

    std::ostringstream expected;
    expected << w << " " << h << "\n";
    for (int i = 0; i < w * h; ++i) {
        char word[16];
        const auto u = static_cast<unsigned>(i);
        std::snprintf(word, sizeof word, "0x%02X%02X%02X%02X\n", (7 * u) & 255, (37 * u) & 255, (255 - 11 * u) & 255,
                      (5 * u + 3) & 255);
        expected << word;
    }
    EXPECT_EQ(decoder.output, expected.str());
}
