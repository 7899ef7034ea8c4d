// A scaled screen on SDL's dummy driver, whose output has the window's own
// size: an 8 × 6 array at scale 3 in a 24 × 18 window, then resized to
// 31 × 20, where the whole scale 3 still fits, centred between bars of 3 and 4
// columns and of 1 row each.

#include "DummyVideo.h"
#include "ImageMatch.h"
#include "RenderTarget.h"
#include "SdlEvents.h"
#include "graphics/CScreen.h"
#include "platform/CEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A colour of its own for every array pixel.
CColor PixelColour(int x, int y)
{
    return CColor(static_cast<uint8_t>(30 * x + 10), static_cast<uint8_t>(40 * y + 5), 200);
}

class ScaledScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseDummyVideo();
        screen.Init("Curvanel", 8, 6, 3);
        screen.CreateBuffer();
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x)
                screen.SetPixel(x, y, PixelColour(x, y));
        }
        DropQueuedEvents();
    }

    void TearDown() override { screen.Close(); }

    void Resize(int w, int h)
    {
        SDL_SetWindowSize(screen.Window(), w, h);
        DropQueuedEvents();
    }

    // The picture a w × h output shows with the array's pixel (x, y) as the
    // 3 × 3 block at (left + 3x, top + 3y), opaque black around it.
    static CImage Blocks(int w, int h, int left, int top)
    {
        CImage picture(w, h, 0xFF000000U);
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 24; ++x)
                picture.Set(left + x, top + y, PixelColour(x / 3, y / 3).Argb() | 0xFF000000U);
        }
        return picture;
    }

    CScreen screen;
};

} // namespace

TEST_F(ScaledScreenTest, EachPixelIsABlockBetweenBarsAfterAResize)
{
    screen.Present();
    EXPECT_TRUE(SameImage(RenderTarget(screen.Renderer()), Blocks(24, 18, 0, 0), "scaled"));

    Resize(31, 20);
    // Whatever the output held before, the bars are black.
    PaintRenderTarget(screen.Renderer(), 0xFFFF0000U);
    screen.Present();
    EXPECT_TRUE(SameImage(RenderTarget(screen.Renderer()), Blocks(31, 20, 3, 1), "scaled_resized"));
}

// Positions after the resize, and the same after Poll() without the screen:
// the window's own coordinates.
TEST_F(ScaledScreenTest, PointerEventsAreArrayPixelsAndSayWhenOffThePicture)
{
    Resize(31, 20);
    struct Case {
        int wx, wy; // in the window
        int x, y;   // in the array
        bool inside;
    };
    const Case cases[] = {
        {2, 1, -1, 0, false}, // the left bar
        {3, 1, 0, 0, true},        {5, 3, 0, 0, true},    {6, 4, 1, 1, true},
        {26, 18, 7, 5, true},      {27, 18, 8, 5, false}, // the right bar
        {14, 0, 3, -1, false},                            // the top bar
        {14, 19, 3, 6, false},                            // the bottom bar
        {-40, 50, -15, 16, false},                        // outside the window, the button held
    };
    for (const Case& c : cases)
        PushEvent(MotionEvent(c.wx, c.wy));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 1, 14, 10));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONUP, 1, 29, 10));

    CEvents events;
    events.Poll(screen.Viewport());
    const std::vector<CPointerEvent>& taken = events.PointerEvents();
    ASSERT_EQ(taken.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "window (" << c.wx << ", " << c.wy << ")");
        EXPECT_EQ(taken[i].kind, CPointerEvent::Kind::motion);
        EXPECT_EQ(taken[i].x, c.x);
        EXPECT_EQ(taken[i].y, c.y);
        EXPECT_EQ(taken[i].inside, c.inside);
    }
    const CPointerEvent& press = taken[std::size(cases)];
    EXPECT_EQ(press.kind, CPointerEvent::Kind::press);
    EXPECT_EQ(press.x, 3);
    EXPECT_EQ(press.y, 3);
    EXPECT_TRUE(press.inside);
    const CPointerEvent& release = taken.back();
    EXPECT_EQ(release.x, 8);
    EXPECT_FALSE(release.inside);
    EXPECT_EQ(events.x, 8);
    EXPECT_EQ(events.y, 3);
    EXPECT_FALSE(events.inside);

    PushEvent(MotionEvent(26, 18));
    events.Poll();
    EXPECT_EQ(events.x, 26) << "Poll() without the screen: window coordinates";
    EXPECT_EQ(events.y, 18);
}
