// A quit that SDL generates when its queue is full is dropped from the queue,
// yet it still ends the program.

#include "DummyScreenTest.h"
#include "SdlEvents.h"
#include "app/CInput.h"
#include "graphics/CScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class DroppedQuitTest : public DummyScreenTest {
protected:
    void SetUp() override
    {
        DummyScreenTest::SetUp();
        input.Watch();
    }

    CInput input;
};

} // namespace

// Whether the quit comes from a close pushed into the full queue or from
// SIGTERM, which SDL turns into a quit when the frame delay pumps, the next
// poll takes one event as usual and then sees the quit.
TEST_F(DroppedQuitTest, EndsThePollThatFollowsIt)
{
    enum class Source { close, terminate };
    for (const Source source : {Source::close, Source::terminate}) {
        SCOPED_TRACE(source == Source::close ? "close" : "SIGTERM");
        input = CInput();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const int held = FillQueue();
        ASSERT_GT(held, 1000) << "SDL's queue should hold thousands of events";
        if (source == Source::close) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            EXPECT_LT(SDL_PushEvent(&quit), 1) << "a full queue should refuse the quit";
        } else {
            ASSERT_EQ(std::raise(SIGTERM), 0);
        }
        input.Delay(0);
        EXPECT_FALSE(input.QuitRequested()) << "only a poll acts on a quit";
        input.Poll();
        EXPECT_TRUE(input.QuitRequested());
        EXPECT_EQ(input.x, 1) << "the poll still takes the first event";
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), held - 1);
    }
}

// A quit that found room waits behind everything queued before it, however
// many quits SDL generated.
TEST_F(DroppedQuitTest, QueuedQuitKeepsItsTurn)
{
    for (int i = 0; i < 3; ++i)
        PushEvent(MotionEvent(i, i));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    input.Delay(0); // the pump turns the signal into a queued quit
    ASSERT_TRUE(input.quitSent);
    for (int frame = 1; frame <= 3; ++frame) {
        input.Poll();
        EXPECT_FALSE(input.QuitRequested()) << "frame " << frame;
    }
    input.Poll();
    EXPECT_TRUE(input.QuitRequested());
}
