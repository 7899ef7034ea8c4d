#include "CCanvas.h"
#include "CHugeArray.h"
#include "CTestFolder.h"
#include "DrawingTest.h"
#include "DummyVideo.h"
#include "ImageMatch.h"
#include "RenderTarget.h"
#include "graphics/CFont.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 480;

class ScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseDummyVideo();
        screen.Init("ScreenTest", width, height);
    }

    CImage Target() const { return RenderTarget(screen.Renderer()); }

    CScreen screen;
};

} // namespace

TEST_F(ScreenTest, FreshArrayIsTransparentBlackUntilCleared)
{
    screen.CreateBuffer();
    ASSERT_NE(screen.Pixels(), nullptr);
    EXPECT_EQ(CImage::FromScreen(screen).Count(0x00000000U), width * height);

    screen.Clear(CColor(0, 0, 0, 255));
    EXPECT_EQ(CImage::FromScreen(screen).Count(0xFF000000U), 307200);
    screen.Close();
}

// Each pixel shows in the window where it was set: at both ends of the
// array and on both sides of a row boundary, as SDL reads the array back.
TEST_F(ScreenTest, EachPixelShowsWhereItWasSet)
{
    screen.CreateBuffer();
    screen.Clear(background);
    const std::pair<int, int> points[] = {{0, 0}, {3, 2}, {639, 0}, {0, 1}, {639, 479}};
    CImage expected(640, 480, 0xFF000000U);
    uint32_t argb = 0xFF102030U;
    for (const auto& [x, y] : points) {
        argb += 0x010101U;
        screen.SetPixel(x, y, CColor(argb));
        expected.Set(x, y, argb);
        EXPECT_EQ(screen.GetPixel(x, y), CColor(argb)) << "(" << x << ", " << y << ")";
    }
    screen.Present();
    EXPECT_TRUE(SameImage(Target(), expected, "pixels_shown"));
    screen.Close();
}

// Each present uploads the whole array, not just what changed since the last.
TEST_F(ScreenTest, PresentShowsTheWholeArray)
{
    screen.CreateBuffer();
    screen.Clear(CColor(0x10, 0x20, 0x30, 0xFF));
    screen.SetPixel(0, 0, CColor(0xFF, 0, 0, 0xFF));
    screen.SetPixel(width - 1, height - 1, CColor(0, 0xFF, 0, 0xFF));
    screen.Present();
    EXPECT_TRUE(SameImage(Target(), CImage::FromScreen(screen), "present_first"));

    screen.Line(0, 0, width - 1, height - 1, CColor(0xFF, 0xFF, 0xFF, 0xFF));
    screen.Present();
    EXPECT_TRUE(SameImage(Target(), CImage::FromScreen(screen), "present_second"));
    screen.Close();
}

TEST_F(ScreenTest, WithoutArrayClearGoesToTheRenderTarget)
{
    ASSERT_EQ(screen.Pixels(), nullptr);
    screen.Clear(CColor(0x80402010U));
    Uint8 r = 0, g = 0, b = 0, a = 0;
    ASSERT_EQ(SDL_GetRenderDrawColor(screen.Renderer(), &r, &g, &b, &a), 0);
    EXPECT_EQ(r, 0x40);
    EXPECT_EQ(g, 0x20);
    EXPECT_EQ(b, 0x10);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(Target().Count(0xFF402010U), width * height);
    screen.Present();
    screen.Close();
}

// The texture is copied without blending, so what was on the window before
// never shows through; the array and the PNG file keep the alpha as stored.
TEST_F(ScreenTest, AlphaChangesNothingOnScreenButStaysInTheArray)
{
    screen.CreateBuffer();
    PaintRenderTarget(screen.Renderer(), 0xFFFFFFFFU);
    screen.Clear(CColor(0x800000FFU));
    screen.SetPixel(0, 0, CColor(0xFF0000));
    screen.SetPixel(1, 0, CColor(0, 255, 0));
    screen.Present();
    const CImage shown = Target();
    EXPECT_EQ(shown.At(0, 0), 0xFFFF0000U);
    EXPECT_EQ(shown.At(1, 0), 0xFF00FF00U);
    EXPECT_EQ(shown.At(2, 0), 0xFF0000FFU);

    const CTestFolder folder;
    const std::string path = folder.Path("alpha.png");
    ASSERT_TRUE(screen.SavePng(path));
    CImage saved;
    ASSERT_TRUE(saved.ReadPng(path));
    EXPECT_EQ(saved.At(0, 0), 0x00FF0000U);
    EXPECT_EQ(saved.At(1, 0), 0xFF00FF00U);
    EXPECT_EQ(saved.At(2, 0), 0x800000FFU);
    screen.Close();
}

namespace {

// Everything that draws into the array, at spots on the screen, off it and
// far away, for a screen that has no array.
void DrawEverywhere(CScreen& s)
{
    const std::pair<int, int> spots[] = {{0, 0},  {5, 7},     {width - 1, height - 1},
                                         {-1, 0}, {width, 3}, {INT_MIN, INT_MAX}};
    for (const auto& [x, y] : spots) {
        s.SetPixel(x, y, ink);
        EXPECT_EQ(s.GetPixel(x, y), CColor(0U)) << "(" << x << ", " << y << ")";
    }
    s.Line(0, 0, width - 1, height - 1, ink);
    s.Line(3, 3, 3, 40, ink);
    s.Line(-10, 5, width + 10, 5, ink);
    s.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, ink);
    s.Line(-1000000, 240, 1000000, 250, ink);
    // Without a renderer either (before Init(), after Close()) Clear() too
    // does nothing, where handing SDL the null renderer would end the program.
    s.Clear(ink);
}

} // namespace

// A learner who draws after Close() gets nothing drawn rather than a store
// through a freed pointer (which the Debug build's AddressSanitizer reports).
TEST_F(ScreenTest, AfterCloseDrawingDoesNothing)
{
    const CTestFolder folder;
    screen.CreateBuffer();
    screen.Close();
    DrawEverywhere(screen);
    EXPECT_FALSE(screen.SavePng(folder.Path("after_close.png")));
}

// Death tests need a platform that can run them (not WebAssembly).
#if GTEST_HAS_DEATH_TEST
// Drawing on a window's screen before CreateBuffer() would leave the window
// black with no word of why: each drawing call ends the program instead, as
// the other mistakes do. Clearing and presenting work on the render target.
TEST(ScreenDeathTest, DrawingBeforeCreateBufferIsRefused)
{
    const CImage picture(2, 2, 0xFF00FF00U);
    const std::pair<const char*, void (*)(CScreen&, const CImage&)> calls[] = {
        {"SetPixel", [](CScreen& s, const CImage&) { s.SetPixel(1, 1, ink); }},
        {"Line", [](CScreen& s, const CImage&) { s.Line(0, 0, 5, 3, ink); }},
        {"FillTriangle", [](CScreen& s, const CImage&) { s.FillTriangle(0, 0, 8, 0, 0, 8, ink); }},
        {"Draw", [](CScreen& s, const CImage& p) { s.Draw(p, 1, 1); }},
        {"DrawBlended", [](CScreen& s, const CImage& p) { s.DrawBlended(p, 1, 1); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_EXIT(
            {
                UseDummyVideo();
                CScreen s;
                s.Init("ScreenTest", 16, 12);
                s.Clear(ink);
                s.Present();
                // The error line goes to standard output, which the death test does not read.
                std::fflush(stdout);
                std::fprintf(stderr, "drawing\n");
                call(s, picture);
                std::fprintf(stderr, "survived\n");
                std::exit(0);
            },
            testing::ExitedWithCode(1), "drawing\n$")
            << name;
    }
}

// A screen over an array takes sides of up to 2^30 pixels, which it draws on
// whole, and refuses longer ones before it touches the array.
TEST(ScreenDeathTest, ArrayOfASideLongerThan2To30IsRefused)
{
    CColor pixels[4];
    const CScreen largest(pixels, 1073741824, 1073741824);
    EXPECT_EQ(largest.Width(), 1073741824);
    EXPECT_EQ(largest.Height(), 1073741824);
    const std::pair<int32_t, int32_t> sizes[] = {{2, 1073741825}, {1073741825, 2}, {INT_MAX, 1}, {1, INT_MAX}};
    for (const auto& [w, h] : sizes) {
        EXPECT_EXIT(
            {
                std::fprintf(stderr, "making\n");
                const CScreen s(pixels, w, h);
                std::fprintf(stderr, "survived %d\n", s.Width());
                std::exit(0);
            },
            testing::ExitedWithCode(1), "making\n$")
            << w << " x " << h;
    }
}
#endif

// A CScreen that never had Init(), wherever it lives: a local variable's
// memory holds whatever was there before.
TEST(Screen, BeforeInitScreenIsEmptyAndDrawingDoesNothing)
{
    alignas(CScreen) unsigned char storage[sizeof(CScreen)];
    std::memset(storage, 0xA5, sizeof storage);
    CScreen* const s = new (storage) CScreen;
    EXPECT_EQ(s->Width(), 0);
    EXPECT_EQ(s->Height(), 0);
    EXPECT_EQ(s->Window(), nullptr);
    EXPECT_EQ(s->Renderer(), nullptr);
    EXPECT_EQ(s->Texture(), nullptr);
    EXPECT_EQ(s->Pixels(), nullptr);
    EXPECT_FALSE(s->Contains(0, 0));
    DrawEverywhere(*s);
    const CTestFolder folder;
    EXPECT_FALSE(s->SavePng(folder.Path("before_init.png")));
    // Present does nothing without a renderer; Close hands SDL null handles, which it refuses quietly.
    s->Present();
    s->Close();
    s->~CScreen();
}

// A screen over an array or a picture draws into it, and its window calls
// leave it alone: Present() and Close() neither touch SDL nor free the array
// (AddressSanitizer reports a free of the caller's memory).
TEST(Screen, OverAnArrayDrawingLandsInItAndTheArrayStaysTheCallers)
{
    static_assert(!std::is_copy_constructible_v<CScreen> && !std::is_copy_assignable_v<CScreen>,
                  "a screen owns its array");
    const auto draw = [](CScreen& s) {
        s.Clear(background);
        s.Line(-3, 2, 12, 2, ink);
        s.Line(4, -5, 4, 20, ink);
        s.SetPixel(9, 0, ink);
    };
    const int w = 10;
    const int h = 6;
    CImage expected(w, h, background.Argb());
    for (int x = 0; x < w; ++x)
        expected.Set(x, 2, ink.Argb());
    for (int y = 0; y < h; ++y)
        expected.Set(4, y, ink.Argb());
    expected.Set(9, 0, ink.Argb());

    CCanvas canvas(w, h, CColor(1, 2, 3));
    draw(canvas.screen);
    canvas.screen.Present();
    canvas.screen.Close();
    EXPECT_TRUE(SameImage(canvas.Image(), expected, "over_array"));
    EXPECT_EQ(canvas.GuardChanges(), 0);

    CImage image(w, h, 0x12345678U);
    {
        CScreen s(image);
        EXPECT_EQ(s.Width(), w);
        EXPECT_EQ(s.Height(), h);
        draw(s);
        s.Present();
        s.Close();
    }
    EXPECT_TRUE(SameImage(image, expected, "over_image"));
}

// A screen that goes away open closes what it opened, as Close() does; one
// closed already does nothing more (SDL would be started again otherwise).
TEST(Screen, GoingAwayOpenClosesWhatItOpened)
{
    UseDummyVideo();
    {
        CScreen s;
        s.Init("ScreenTest", 16, 12);
        s.CreateBuffer();
        ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0U);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U) << "SDL is still up: the screen was not closed";
    {
        CScreen s;
        s.Init("ScreenTest", 16, 12);
        s.Close();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
}

TEST(Screen, PixelAccessOffTheScreenTouchesNothing)
{
    const int w = 16;
    const int h = 9;
    CCanvas canvas(w, h, background);
    canvas.screen.SetPixel(0, 0, ink);
    canvas.screen.SetPixel(w - 1, h - 1, ink);
    const CImage inside = canvas.Image();
    EXPECT_EQ(canvas.screen.GetPixel(0, 0), ink);
    EXPECT_EQ(canvas.screen.GetPixel(w - 1, h - 1), ink);

    // One past each edge aliases a pixel on the screen if nothing checks it.
    const std::pair<int, int> outside[] = {
        {-1, 0},
        {w, 0},
        {0, -1},
        {0, h},
        {w, h},
        {-1, 1},
        {w, h - 2},
        {-1, -1},
        {INT_MIN, 0},
        {0, INT_MAX},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN},
    };
    for (const auto& [x, y] : outside) {
        canvas.screen.SetPixel(x, y, ink);
        EXPECT_EQ(canvas.screen.GetPixel(x, y), CColor(0U)) << "(" << x << ", " << y << ")";
    }
    EXPECT_TRUE(SameImage(canvas.Image(), inside, "set_pixel_outside"));
    EXPECT_EQ(canvas.GuardChanges(), 0);
}

// Clear stores groups of pixels, then single ones: sizes that leave every
// length of tail, and that split rows and blocks unevenly, matter.
TEST(Screen, ClearSetsEveryPixelOfAnySize)
{
    const std::pair<int, int> sizes[] = {{1, 1},    {1, 7},   {7, 1},   {3, 5},    {8, 1},  {1, 9},
                                         {5, 3},    {16, 1},  {17, 1},  {31, 1},   {3, 11}, {2047, 1},
                                         {1, 2049}, {33, 65}, {641, 3}, {640, 480}};
    for (const auto& [w, h] : sizes) {
        CCanvas canvas(w, h, background);
        canvas.screen.Clear(ink);
        EXPECT_TRUE(SameImage(canvas.Image(), CImage(w, h, ink.Argb()),
                              "clear_" + std::to_string(w) + "x" + std::to_string(h)));
        EXPECT_EQ(canvas.GuardChanges(), 0) << w << "x" << h;
    }
}

// No pixels to set: nothing stored, in the array or around it, and the render
// target left alone (the canvas has none, so an SDL call would end the test).
TEST(Screen, ClearOfAnEmptyScreenStoresNothing)
{
    const std::pair<int, int> sizes[] = {{0, 0}, {0, 5}, {5, 0}, {-3, 4}, {4, -3}, {-2, -2}, {INT_MIN, INT_MIN}};
    for (const auto& [w, h] : sizes) {
        CCanvas canvas(4, 4, background);
        CScreen empty(canvas.screen.Pixels(), w, h);
        empty.Clear(ink);
        EXPECT_TRUE(canvas.Blank()) << w << "x" << h;
    }
}

// A screen over an array of no size on either axis is a screen of 0 × 0: no
// call reaches the array, wherever it aims. The array is 35 pixels between
// guard bands, so each size below would put some store in it or past it if a
// call took the size as given (a width of -7 contains x = 100 unsigned).
TEST(Screen, ArrayOfNoSizeIsEmptyToEveryCall)
{
    const std::pair<int, int> sizes[] = {{-7, 5}, {5, -7}, {-1, -1}, {0, 5}, {5, 0}, {INT_MIN, 5}, {5, INT_MIN}};
    const CImage picture(3, 2, ink.Argb());
    const CFont font;
    const CTestFolder folder;
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        CCanvas canvas(5, 7, background);
        CScreen s(canvas.screen.Pixels(), w, h);
        EXPECT_EQ(s.Width(), 0);
        EXPECT_EQ(s.Height(), 0);
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {100, 0}, {0, 3}, {1000, 0}, {2, 2}}) {
            EXPECT_FALSE(s.Contains(x, y)) << "(" << x << ", " << y << ")";
            EXPECT_EQ(s.GetPixel(x, y), CColor(0U)) << "(" << x << ", " << y << ")";
            s.SetPixel(x, y, ink);
        }
        s.Line(0, 0, 200, 0, ink);
        s.Line(0, 0, 4, 4, ink);
        s.Line(1, 1, 1, 3, ink);
        s.Line(-5, -5, 300, 300, ink);
        s.FillTriangle(0, 0, 200, 0, 0, 200, ink);
        s.Clear(ink);
        s.Draw(picture, 0, 0);
        s.DrawBlended(picture, 1, 1);
        font.Draw(s, 0, 0, "Ag", ink);
        EXPECT_FALSE(s.SavePng(folder.Path("empty.png")));
        EXPECT_TRUE(canvas.Blank());
    }
    // A picture of a negative size is an empty one.
    CImage odd(-1, -1, background.Argb());
    CScreen s(odd);
    EXPECT_EQ(s.Width(), 0);
    s.Line(0, 0, 30, 0, ink);
    s.Line(0, 0, 0, 30, ink);
    s.SetPixel(3, 0, ink);
    EXPECT_TRUE(odd.pixels.empty());
}

// An array of more than 2^31 pixels is addressed whole. At the far corner of
// a 65541 × 32775 one, every row of the last five starts past INT32_MAX, and
// every call draws there as at the corner of a small array, a 41 × 5 one whose
// right and bottom edges are the big one's. The big array is a mapping that
// reserves no memory, so only the pages drawn on cost any.
TEST(Screen, ArrayOfMoreThan2To31PixelsIsAddressedWhole)
{
    constexpr int32_t w = 65541;
    constexpr int32_t h = 32775;
    constexpr int32_t left = w - 41;
    constexpr int32_t top = h - 5;
    const CImage picture(6, 3, 0x80FF00FFU);
    const CFont font;
    const auto draw = [&](CScreen& s, int32_t dx, int32_t dy) {
        s.SetPixel(left + 2 - dx, top + 4 - dy, ink);
        s.Line(left + 20 - dx, top + 4 - dy, left + 40 - dx, top + 4 - dy, ink);
        s.Line(left + 30 - dx, top + 1 - dy, left + 40 - dx, top + 3 - dy, ink);
        s.Line(left + 39 - dx, top - dy, left + 40 - dx, top + 4 - dy, ink);
        s.Line(left + 5 - dx, top + 3 - dy, left + 100 - dx, top + 3 - dy, ink);
        s.Line(left + 10 - dx, top - 20 - dy, left + 10 - dx, top + 4 - dy, ink);
        s.Line(left + 1 - dx, top - dy, left + 37 - dx, top + 2 - dy, CColor(0, 0xFF, 0));
        s.FillTriangle(left + 3 - dx, top + 1 - dy, left + 15 - dx, top + 9 - dy, left - dx, top + 4 - dy, ink);
        s.Draw(picture, left - 3 - dx, top - 1 - dy);
        s.DrawBlended(picture, left + 36 - dx, top + 3 - dy);
        font.Draw(s, left + 16 - dx, top - 4 - dy, "8", CColor(0xFF, 0xFF, 0xFF));
    };
    CCanvas corner(41, 5, background);
    corner.screen.Clear(background);
    draw(corner.screen, left, top);

    const CHugeArray big(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (big.Pixels() == nullptr)
        GTEST_SKIP() << big.Why();
    CScreen s(big.Pixels(), w, h);
    for (int32_t y = top; y < h; ++y) {
        for (int32_t x = left; x < w; ++x)
            s.SetPixel(x, y, background);
    }
    draw(s, 0, 0);
    CImage drawn(41, 5, 0);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 41; ++x) {
            const CColor* p = big.Pixels() + static_cast<size_t>(top + y) * w + static_cast<size_t>(left + x);
            drawn.Set(x, y, p->Argb());
            EXPECT_EQ(s.GetPixel(left + x, top + y), *p) << "(" << left + x << ", " << top + y << ")";
        }
    }
    EXPECT_TRUE(SameImage(drawn, corner.Image(), "huge_corner"));
}

namespace {

// The picture a copy or a blend must leave, pixel by pixel from the
// definitions: every screen pixel asks which image pixel lands on it, and
// blends in doubles, rounded to nearest.
CImage ExpectedCopy(const CImage& before, const CImage& image, int x, int y, int sx, int sy, int w, int h, bool blended)
{
    CImage out = before;
    for (int py = 0; py < before.height; ++py) {
        for (int px = 0; px < before.width; ++px) {
            const int64_t u = int64_t{px} - x + sx;
            const int64_t v = int64_t{py} - y + sy;
            if (u < sx || v < sy || u >= int64_t{sx} + w || v >= int64_t{sy} + h || u < 0 || v < 0 ||
                u >= image.width || v >= image.height)
                continue;
            const CColor s(image.At(static_cast<int>(u), static_cast<int>(v)));
            const CColor d(before.At(px, py));
            if (!blended) {
                out.Set(px, py, s.Argb());
                continue;
            }
            const double a = s.a / 255.0;
            const auto mix = [a](int sc, int dc) { return static_cast<uint8_t>(std::lround(sc * a + dc * (1.0 - a))); };
            const auto alpha = static_cast<uint8_t>(std::lround(s.a + d.a * (1.0 - a)));
            out.Set(px, py, CColor(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), alpha).Argb());
        }
    }
    return out;
}

} // namespace

// Opaque and blended copies of whole pictures and rectangles, at spots on the
// screen, across each edge, far off it and with rectangles that leave the
// image, against the definitions; every alpha and many colour pairs meet.
// The blend runs once at each vector width it has.
class PictureDraw : public WidthTest {};

TEST_P(PictureDraw, CopiesAndBlendsMatchTheirDefinitionsWhereverTheyLand)
{
    const auto seed = static_cast<unsigned>(testing::UnitTest::GetInstance()->random_seed());
    std::printf("seed %u (--gtest_random_seed to repeat)\n", seed);
    uint32_t state = seed * 2654435761U + 1;
    const auto next = [&state]() {
        state = state * 1664525U + 1013904223U;
        return state;
    };
    const int w = 37;
    const int h = 23;
    CImage image(29, 17, 0);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = CColor(next());
    // Every alpha once, 0 and 255 among them.
    for (int i = 0; i < 256; ++i)
        image.pixels[static_cast<size_t>(i) * 191 % image.pixels.size()].a = static_cast<uint8_t>(i);
    struct Place {
        int x, y, sx, sy, w, h;
    };
    const Place places[] = {
        {4, 3, 0, 0, 29, 17},
        {-5, -4, 0, 0, 29, 17},
        {20, 12, 0, 0, 29, 17},
        {-28, 0, 0, 0, 29, 17},
        {36, 22, 0, 0, 29, 17},
        {37, 0, 0, 0, 29, 17},
        {0, -17, 0, 0, 29, 17},
        {3, 2, 5, 4, 10, 6},
        {-2, 9, 20, 10, 30, 30},
        {8, 1, -6, -3, 12, 9},
        {1, 1, 3, 3, 0, 5},
        {1, 1, 3, 3, -4, 5},
        {INT_MAX, 0, 0, 0, 29, 17},
        {INT_MIN, INT_MIN, 0, 0, INT_MAX, INT_MAX},
        {2, 2, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN + 5, 3, INT_MIN, 0, INT_MAX, 17},
    };
    for (const bool blended : {false, true}) {
        for (const Place& p : places) {
            CCanvas canvas(w, h, CColor(0U));
            for (int i = 0; i < w * h; ++i)
                canvas.screen.Pixels()[i] = CColor(next());
            const CImage before = canvas.Image();
            if (blended) {
                canvas.screen.DrawBlended(image, p.x, p.y, p.sx, p.sy, p.w, p.h);
            } else {
                canvas.screen.Draw(image, p.x, p.y, p.sx, p.sy, p.w, p.h);
            }
            const std::string name = std::string(blended ? "blend_" : "copy_") + std::to_string(p.x) + "_" +
                                     std::to_string(p.y) + "_" + std::to_string(p.sx) + "_" + std::to_string(p.sy);
            EXPECT_TRUE(
                SameImage(canvas.Image(), ExpectedCopy(before, image, p.x, p.y, p.sx, p.sy, p.w, p.h, blended), name));
            EXPECT_EQ(canvas.GuardChanges(), 0) << name;
        }
    }
    // The whole-picture forms are the rectangle of the whole picture.
    CCanvas whole(w, h, CColor(10, 20, 30, 40));
    whole.screen.DrawBlended(image, 6, -3);
    EXPECT_TRUE(SameImage(
        whole.Image(),
        ExpectedCopy(CImage(w, h, CColor(10, 20, 30, 40).Argb()), image, 6, -3, 0, 0, image.width, image.height, true),
        "blend_whole"));
}

// A picture drawn onto the array it lives in, whole or in part, at any shift
// and through a screen of another shape over the same memory, lands as if it
// had been read whole before the first store: as a copy of it would.
TEST_P(PictureDraw, OntoItselfReadsThePictureBeforeWritingIt)
{
    SeededRandom seeded("PictureDraw.OntoItself");
    struct Case {
        int screenW, screenH, offset; // the screen over the picture's pixels from offset
        int x, y, sx, sy, w, h;
    };
    const Case cases[] = {
        {6, 4, 0, 1, 0, 0, 0, 6, 4},     {6, 4, 0, 1, 1, 0, 0, 6, 4},     {6, 4, 0, -1, 0, 0, 0, 6, 4},
        {6, 4, 0, 0, -1, 0, 0, 6, 4},    {6, 4, 0, -2, -1, 0, 0, 6, 4},   {6, 4, 0, 3, -1, 0, 0, 6, 4},
        {6, 4, 0, 0, 0, 0, 0, 6, 4},     {37, 23, 0, 3, 0, 0, 0, 37, 23}, {37, 23, 0, -5, 2, 0, 0, 37, 23},
        {37, 23, 0, 0, 1, 0, 0, 37, 23}, {37, 23, 0, 4, 5, 2, 3, 30, 12}, {37, 23, 0, 1, 0, 9, 1, 20, 20},
        {23, 37, 0, 2, 0, 0, 0, 37, 23}, {23, 37, 0, 0, 0, 3, 0, 37, 23}, {20, 40, 11, -3, 1, 0, 0, 37, 23},
    };
    for (const bool blended : {false, true}) {
        for (const Case& c : cases) {
            const int pw = c.screenW == 6 ? 6 : 37;
            const int ph = c.screenW == 6 ? 4 : 23;
            CImage picture(pw, ph, 0);
            for (CColor& p : picture.pixels)
                p = CColor(static_cast<uint32_t>(seeded.random()));
            const CImage source = picture;
            CImage before(c.screenW, c.screenH, 0);
            std::copy_n(picture.pixels.begin() + c.offset, before.pixels.size(), before.pixels.begin());
            CScreen s(picture.pixels.data() + c.offset, c.screenW, c.screenH);
            if (blended) {
                s.DrawBlended(picture, c.x, c.y, c.sx, c.sy, c.w, c.h);
            } else {
                s.Draw(picture, c.x, c.y, c.sx, c.sy, c.w, c.h);
            }
            const std::string name = std::string(blended ? "self_blend_" : "self_copy_") + std::to_string(c.screenW) +
                                     "x" + std::to_string(c.screenH) + "_" + std::to_string(c.x) + "_" +
                                     std::to_string(c.y) + "_" + std::to_string(c.sx) + "_" + std::to_string(c.sy);
            EXPECT_TRUE(SameImage(CImage::FromScreen(s),
                                  ExpectedCopy(before, source, c.x, c.y, c.sx, c.sy, c.w, c.h, blended), name));
            // What lies outside the screen's part of the array is as it was.
            EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.begin() + c.offset, source.pixels.begin()))
                << name;
            const auto end = static_cast<ptrdiff_t>(c.offset) + static_cast<ptrdiff_t>(before.pixels.size());
            EXPECT_TRUE(std::equal(picture.pixels.begin() + end, picture.pixels.end(), source.pixels.begin() + end))
                << name;
        }
    }
}

// Every call that stores a colour writes its four bytes as SetPixel() does, in
// CColor's memory order b, g, r, a, on either byte order: a fill that stored
// the packed 0xAARRGGBB as a word of the machine's own would put a, r, g, b in
// memory on a big-endian one. Each call below takes another of the stores:
// the whole-array clears (over 2^18 pixels and under), the walk, a row, runs
// along rows, a column, triangle rows short and long, a copy.
class ColourBytes : public WidthTest {};

TEST_P(ColourBytes, EveryStoreWritesTheBytesSetPixelWrites)
{
    constexpr int32_t w = 700;
    constexpr int32_t h = 400;
    const CColor colour(0x12, 0x34, 0x56, 0x78);
    const unsigned char bytes[4] = {0x56, 0x34, 0x12, 0x78};
    const CImage picture(9, 5, 0x78123456U);
    using Draw = void (*)(CScreen&, CColor, const CImage&);
    const std::pair<const char*, Draw> calls[] = {
        {"SetPixel", [](CScreen& s, CColor c, const CImage&) { s.SetPixel(3, 2, c); }},
        {"Clear", [](CScreen& s, CColor c, const CImage&) { s.Clear(c); }},
        {"Clear of a small array", [](CScreen& s, CColor c, const CImage&) { CScreen(s.Pixels(), 9, 7).Clear(c); }},
        {"short line", [](CScreen& s, CColor c, const CImage&) { s.Line(1, 1, 6, 3, c); }},
        {"row", [](CScreen& s, CColor c, const CImage&) { s.Line(650, 10, 2, 10, c); }},
        {"runs", [](CScreen& s, CColor c, const CImage&) { s.Line(0, 20, 600, 50, c); }},
        {"column", [](CScreen& s, CColor c, const CImage&) { s.Line(5, 0, 5, 399, c); }},
        {"steep line", [](CScreen& s, CColor c, const CImage&) { s.Line(10, 0, 90, 300, c); }},
        {"clipped line", [](CScreen& s, CColor c, const CImage&) { s.Line(-100, -7, 800, 90, c); }},
        {"small triangle", [](CScreen& s, CColor c, const CImage&) { s.FillTriangle(2, 2, 9, 3, 4, 9, c); }},
        {"large triangle", [](CScreen& s, CColor c, const CImage&) { s.FillTriangle(0, 0, 699, 13, 40, 399, c); }},
        {"Draw", [](CScreen& s, CColor, const CImage& p) { s.Draw(p, 30, 40); }},
    };
    // The string store of the long clear runs only where the CPU is taken to
    // gain by it: here, with it and without.
    const bool stringStores = CCpuChoice::StringStores();
    for (const bool strings : {false, true}) {
        CCpuChoice::UseStringStores(strings);
        for (const auto& [name, draw] : calls) {
            SCOPED_TRACE(std::string(name) + (strings ? ", string store" : ""));
            std::vector<CColor> array(static_cast<size_t>(w) * h, CColor(0U));
            CScreen screen(array.data(), w, h);
            draw(screen, colour, picture);
            size_t stored = 0;
            size_t wrong = 0;
            for (const CColor& p : array) {
                if (p == CColor(0U))
                    continue;
                ++stored;
                wrong += std::memcmp(&p, bytes, sizeof bytes) != 0 ? 1 : 0;
            }
            EXPECT_GT(stored, 0U);
            EXPECT_EQ(wrong, 0U) << "of " << stored << " pixels stored";
        }
    }
    CCpuChoice::UseStringStores(stringStores);
}

INSTANTIATE_TEST_SUITE_P(Widths, ColourBytes, testing::Values(16, 32, 64), WidthName);
INSTANTIATE_TEST_SUITE_P(Widths, PictureDraw, testing::Values(16, 32, 64), WidthName);
