#include "CCanvas.h"
#include "DummyVideo.h"
#include "ImageMatch.h"
#include "ReferenceFigure.h"
#include "app/CFigure.h"
#include "app/CInput.h"
#include "app/CProgram.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t white = 0xFFFFFFFFU;

} // namespace

TEST(Figure, TellingSamplesLandOnTheirPixels)
{
    struct Case {
        int k, px, py;
    };
    // Several of these sit within 1e-11 of a pixel edge, or move if the angle
    // is kept in double or the trigonometry done in float.
    const Case cases[] = {
        {0, 520, 240},   {1, 519, 246},  {2, 519, 253},   {45, 461, 439},  {89, 323, 246},
        {90, 319, 239},  {91, 316, 233}, {135, 178, 40},  {180, 120, 240}, {225, 178, 439},
        {270, 320, 239}, {315, 461, 40}, {359, 519, 233}, {360, 519, 240},
    };
    for (const Case& c : cases) {
        const CFigure::CPixel p = CFigure::Map(CFigure::Sample(c.k));
        EXPECT_EQ(p.x, c.px) << "sample " << c.k;
        EXPECT_EQ(p.y, c.py) << "sample " << c.k;
    }
    EXPECT_EQ(CFigure::Sample(0).x, 1.0);
    EXPECT_EQ(CFigure::Sample(0).y, 0.0);
}

TEST(Figure, FinishedPictureIsTheWhiteCurveOnOpaqueBlack)
{
    CCanvas figure(640, 480, CColor(black));
    CCanvas single(640, 480, CColor(black));
    CFigure drawn;
    CFigure alone;
    int stores = 0;
    int minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (int k = 1; k <= 360; ++k) {
        // The same segment drawn alone on black shows how many pixels it stored.
        alone.previous = CFigure::Sample(k - 1);
        single.screen.Clear(CColor(black));
        alone.Step(single.screen, k);
        const int count = single.Image().Count(white);
        EXPECT_GE(count, 3) << "segment " << k;
        EXPECT_LE(count, 8) << "segment " << k;
        stores += count;

        drawn.Step(figure.screen, k);
    }
    const CImage image = figure.Image();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != white)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    EXPECT_EQ(stores, 2067);
    EXPECT_EQ(image.Count(white), 1708);
    EXPECT_EQ(image.Count(black), 640 * 480 - 1708);
    EXPECT_EQ(minX, 120);
    EXPECT_EQ(maxX, 520);
    EXPECT_EQ(minY, 40);
    EXPECT_EQ(maxY, 439);
}

// The real drawing phase on a real screen: the array ends as Step() draws it,
// the phase lasts its 360 delays, and it leaves the event queue alone.
TEST(Figure, RunDrawsEveryFrameWithoutTakingEvents)
{
    CScreen screen;
    CInput input;
    OpenProgramScreen(screen);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    const auto start = std::chrono::steady_clock::now();
    CFigure figure;
    figure.Run(screen, input);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(SameImage(CImage::FromScreen(screen), ReferenceFigure(), "figure_run"));
    EXPECT_GE(elapsed, std::chrono::milliseconds(7200));
    std::printf("drawing phase: %.3f s on the dummy driver\n", std::chrono::duration<double>(elapsed).count());
    EXPECT_FALSE(input.QuitRequested());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
    screen.Close();
}
