// Input for programs of one's own: what a frame's Poll() makes of the events
// queued since the last one, on a real screen on SDL's dummy driver.

#include "DummyScreenTest.h"
#include "SdlEvents.h"
#include "graphics/CScreen.h"
#include "platform/CEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace {

class EventsTest : public DummyScreenTest {
protected:
    CEvents events;
};

} // namespace

// One Poll takes everything queued: the pointer ends where the last event put
// it, keys and buttons are held until released, and "pressed" lasts one frame.
TEST_F(EventsTest, PollTakesEveryQueuedEventOfTheFrame)
{
    EXPECT_EQ(events.x, 0);
    EXPECT_EQ(events.y, 0);
    PushEvent(MotionEvent(12, 34));
    PushEvent(KeyEvent(SDL_KEYDOWN, 'a'));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 3, 40, 41));
    PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    PushEvent(MotionEvent(50, 47));
    events.Poll();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0) << "left in the queue";
    EXPECT_EQ(events.x, 50);
    EXPECT_EQ(events.y, 47);
    EXPECT_TRUE(events.KeyDown('a'));
    EXPECT_TRUE(events.KeyPressed('a'));
    EXPECT_TRUE(events.KeyPressed(SDLK_ESCAPE));
    EXPECT_FALSE(events.KeyDown('b'));
    EXPECT_TRUE(events.ButtonDown(3));
    EXPECT_TRUE(events.ButtonPressed(3));
    EXPECT_FALSE(events.ButtonDown(1));
    EXPECT_FALSE(events.QuitRequested());

    // The next frame: a repeat of the held key, its release, the button released.
    PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    PushEvent(KeyEvent(SDL_KEYUP, 'a'));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONUP, 3, 40, 41));
    events.Poll();
    EXPECT_FALSE(events.KeyDown('a'));
    EXPECT_FALSE(events.KeyPressed('a'));
    EXPECT_TRUE(events.KeyDown(SDLK_ESCAPE));
    EXPECT_FALSE(events.KeyPressed(SDLK_ESCAPE)) << "a repeat is no new press";
    EXPECT_FALSE(events.ButtonDown(3));
    EXPECT_FALSE(events.ButtonPressed(3));
    // Buttons outside 1 to 32 are never held.
    EXPECT_FALSE(events.ButtonDown(0));
    EXPECT_FALSE(events.ButtonDown(33));
}

// A quit counts from the Poll that follows it, wherever it came from: a
// close queued behind other events, SIGTERM (which SDL turns into a quit at
// the next read of the window system), or a close that SDL's full queue had
// to drop. It stays.
TEST_F(EventsTest, QuitCountsFromTheNextPollWhateverItsSource)
{
    enum class Source { queued, terminate, dropped };
    for (const Source source : {Source::queued, Source::terminate, Source::dropped}) {
        SCOPED_TRACE(static_cast<int>(source));
        CEvents fresh;
        fresh.Poll(); // watching from here on
        PushEvent(MotionEvent(1, 2));
        if (source == Source::queued) {
            PushEvent(EventOfType(SDL_QUIT));
        } else if (source == Source::terminate) {
            ASSERT_EQ(std::raise(SIGTERM), 0);
        } else {
            FillQueue();
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            EXPECT_LT(SDL_PushEvent(&quit), 1) << "a full queue should refuse the quit";
        }
        EXPECT_FALSE(fresh.QuitRequested()) << "only a poll acts on a quit";
        fresh.Poll();
        EXPECT_TRUE(fresh.QuitRequested());
        fresh.Poll();
        EXPECT_TRUE(fresh.QuitRequested());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(EventsTest, DelaySleepsAtLeastItsMilliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    events.Delay(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}
