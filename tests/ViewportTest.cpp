// Where the array lands in the output, and which array pixel a window
// position falls on, worked out by hand for each shape of window.

#include "platform/CViewport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Offsets and size are in output pixels, not window units: at density 2 a 1280 x 960 window
// expects a width of 2560. A scale of 0 marks a picture with no whole-number scale, whether
// shrunk, stretched or minimised.
struct Place {
    int32_t left, top, width, height, scale;
};

// The array position is checked even when inside is false, so a position in a bar must still map
// by rounding down. With left 1 and scale 2, window x 0 gives (0 - 1) / 2, which is -1; truncation
// would give 0, a real column.
struct Probe {
    int32_t wx, wy; // in the window
    int32_t x, y;   // in the array
    bool inside;
};

struct Case {
    const char* what;
    // Window and output sizes differ only by density. At 2560 output pixels for 1280 window units
    // and scale 4, window x 1 is output 2, in column 0, and window x 2 is output 4, in column 1.
    int32_t arrayW, arrayH, windowW, windowH, outputW, outputH;
    // Decides between bars and stretching: 4 x 3 in a 10 x 6 window gives 8 x 6 at left 1 when
    // true, and the full 10 x 6 when false.
    bool integer;
    Place place;
    std::vector<Probe> probes;
};

} // namespace

TEST(Viewport, PlacesTheArrayAndMapsPositionsBack)
{
    // The entries are filled by position, so the order of the fields in Case, Place and Probe must
    // not change without these rows. Where the spare room is odd, the smaller half goes first: 9 -
    // 8 leaves left at 0.
    const Case cases[] = {
        {"scale 2, window just fits",
         640,
         480,
         1280,
         960,
         1280,
         960,
         true,
         {0, 0, 1280, 960, 2},
         {{0, 0, 0, 0, true},
          {1, 1, 0, 0, true},
          {2, 3, 1, 1, true},
          {1279, 959, 639, 479, true},
          {1280, 0, 640, 0, false},
          {-1, 0, -1, 0, false}}},
        {"scale 2 at density 2: blocks of 4 pixels, 2 window units",
         640,
         480,
         1280,
         960,
         2560,
         1920,
         true,
         {0, 0, 2560, 1920, 4},
         {{1, 1, 0, 0, true}, {2, 0, 1, 0, true}, {1279, 959, 639, 479, true}}},
        {"wider window: bars left and right",
         4,
         3,
         10,
         6,
         10,
         6,
         true,
         {1, 0, 8, 6, 2},
         {{0, 0, -1, 0, false}, {1, 0, 0, 0, true}, {2, 5, 0, 2, true}, {8, 5, 3, 2, true}, {9, 5, 4, 2, false}}},
        {"taller window: bars above and below, odd room",
         4,
         3,
         9,
         12,
         9,
         12,
         true,
         {0, 3, 8, 6, 2},
         {{0, 2, 0, -1, false}, {0, 3, 0, 0, true}, {7, 8, 3, 2, true}, {8, 8, 4, 2, false}, {0, 9, 0, 3, false}}},
        {"smaller than the array: shrunk whole, aspect kept",
         4,
         4,
         2,
         3,
         2,
         3,
         true,
         {0, 0, 2, 2, 0},
         {{0, 0, 0, 0, true}, {1, 1, 2, 2, true}, {1, 2, 2, 4, false}}},
        {"unscaled window resized: stretched over it all",
         4,
         3,
         10,
         6,
         10,
         6,
         false,
         {0, 0, 10, 6, 0},
         {{0, 0, 0, 0, true}, {5, 2, 2, 1, true}, {9, 5, 3, 2, true}, {10, 5, 4, 2, false}}},
        {"unscaled window at its own size",
         640,
         480,
         640,
         480,
         640,
         480,
         false,
         {0, 0, 640, 480, 1},
         {{400, 300, 400, 300, true}, {639, 479, 639, 479, true}, {640, 479, 640, 479, false}}},
        {"extreme positions stay defined",
         640,
         480,
         640,
         480,
         1280,
         960,
         true,
         {0, 0, 1280, 960, 2},
         {{INT32_MAX, INT32_MIN, 2147483647, -2147483647 - 1, false}}},
        {"minimised: positions map to themselves",
         640,
         480,
         0,
         0,
         0,
         0,
         true,
         {0, 0, 0, 0, 0},
         {{12, 34, 12, 34, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CViewport v = CViewport::Fit(c.arrayW, c.arrayH, c.windowW, c.windowH, c.outputW, c.outputH, c.integer);
        EXPECT_EQ(v.left, c.place.left);
        EXPECT_EQ(v.top, c.place.top);
        EXPECT_EQ(v.width, c.place.width);
        EXPECT_EQ(v.height, c.place.height);
        EXPECT_EQ(v.scale, c.place.scale);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "window (" << p.wx << ", " << p.wy << ")");
            // No probe expects -7, so a coordinate that ToArray leaves unwritten fails below, also
            // for positions outside.
            int32_t x = -7;
            int32_t y = -7;
            // Must run before the two checks after it, which read what it stores in x and y.
            EXPECT_EQ(v.ToArray(p.wx, p.wy, x, y), p.inside);
            EXPECT_EQ(x, p.x);
            EXPECT_EQ(y, p.y);
        }
    }
}
