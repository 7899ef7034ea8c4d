// The learners' guide shows what two common faults draw, in pictures the
// checker wrote from planted rasterisers. Drawn again here and compared pixel
// by pixel with the committed files, they cannot drift from the code.
#include "PlantedLines.h"
#include "check/CLineCheck.h"

#include <gtest/gtest.h>

#include <string>

TEST(LineCheckGuide, PicturesAreWhatTheCheckerWritesForThePlantedFaults)
{
    struct Picture {
        const char* name;
        CLineCheck::LineFunction line;
        int width, height;
    };
    // 16 x 9 and 8 x 6 arrays at 16 screen pixels to an array pixel.
    const Picture pictures[] = {
        {"clip-clamped", ClampedEndsLine, 256, 144},
        {"tie-greater", TieGreaterLine, 128, 96},
    };
    const std::string fresh = "guide";
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(CLineCheck::WritePictures(CLineCheck::CheckAll(p.line), fresh, p.name));
        for (const char* kind : {".expected.png", ".actual.png"}) {
            CImage drawn;
            CImage committed;
            ASSERT_TRUE(drawn.ReadPng(fresh + "/" + p.name + kind));
            ASSERT_TRUE(committed.ReadPng(std::string(CURVANEL_SOURCE_DIR "/docs/guide/") + p.name + kind))
                << "docs/guide/" << p.name << kind << " is missing";
            EXPECT_EQ(committed.width, p.width);
            EXPECT_EQ(committed.height, p.height);
            EXPECT_TRUE(drawn.width == committed.width && drawn.height == committed.height &&
                        drawn.pixels == committed.pixels)
                << "docs/guide/" << p.name << kind << " is not what the checker draws now; if the change is meant, "
                << "copy the fresh picture over it from the folder '" << fresh << "' of this test's build folder";
        }
    }
}
