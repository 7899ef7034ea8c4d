#include "DummyScreenTest.h"
#include "ImageMatch.h"
#include "RenderTarget.h"
#include "SdlEvents.h"
#include "app/CInput.h"
#include "app/CProgram.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

class InputTest : public DummyScreenTest {
protected:
    void SetUp() override
    {
        DummyScreenTest::SetUp();
        screen.CreateBuffer();
        input.Watch(); // the order below holds with the program's watch for dropped quits in place
    }

    CInput input;
};

} // namespace

TEST_F(InputTest, EachPollTakesOneEvent)
{
    EXPECT_EQ(input.x, 0);
    EXPECT_EQ(input.y, 0);
    EXPECT_FALSE(input.QuitRequested());

    input.Poll(); // nothing queued: nothing changes
    EXPECT_FALSE(input.QuitRequested());

    PushEvent(MotionEvent(12, 34));
    PushEvent(EventOfType(SDL_KEYDOWN));
    PushEvent(MotionEvent(-5, 479));
    PushEvent(EventOfType(SDL_QUIT));
    PushEvent(EventOfType(SDL_MOUSEBUTTONDOWN));

    struct Step {
        int x, y;
        bool quit;
    };
    const Step steps[] = {{12, 34, false}, {12, 34, false}, {-5, 479, false}, {-5, 479, true}, {-5, 479, true}};
    for (const Step& s : steps) {
        input.Poll();
        EXPECT_EQ(input.x, s.x);
        EXPECT_EQ(input.y, s.y);
        EXPECT_EQ(input.QuitRequested(), s.quit);
    }
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

// N events queued ahead of a quit cost N + 1 idle frames: the quit is taken by
// the poll that ends the last of them; a quit taken already costs none. Each
// frame presents the array over whatever the render target held, and waits
// its 20 ms.
TEST_F(InputTest, IdleRunsOneFramePerEventUpToTheQuit)
{
    screen.Clear(CColor(0x20, 0x40, 0x60, 0xFF));
    screen.Line(0, 0, 639, 479, CColor(0xFF, 0xFF, 0xFF, 0xFF));
    const CImage array = CImage::FromScreen(screen);
    struct Case {
        int ahead;
        bool quitTaken;
        int frames;
    };
    for (const Case& c :
         {Case{0, false, 1}, Case{1, false, 2}, Case{4, false, 5}, Case{9, false, 10}, Case{2, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.ahead << " ahead, quit taken " << c.quitTaken);
        CInput idle;
        idle.Watch();
        idle.quit = c.quitTaken;
        for (int i = 0; i < c.ahead; ++i)
            PushEvent(i % 2 == 0 ? MotionEvent(i, 2 * i) : EventOfType(SDL_KEYUP));
        PushEvent(EventOfType(SDL_QUIT));
        PushEvent(MotionEvent(99, 99)); // behind the quit: never taken
        PaintRenderTarget(screen.Renderer(), 0xFFFF0000U);

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CProgram::Idle(screen, idle), c.frames);
        const auto elapsed = std::chrono::steady_clock::now() - start;

        EXPECT_GE(elapsed, std::chrono::milliseconds(20 * c.frames));
        if (c.frames > 0) {
            EXPECT_TRUE(SameImage(RenderTarget(screen.Renderer()), array, "idle_target"));
        }
        EXPECT_TRUE(idle.QuitRequested());
        EXPECT_NE(idle.x, 99);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}
