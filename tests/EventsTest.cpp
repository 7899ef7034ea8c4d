// Input for programs of one's own: what a frame's Poll() makes of the events
// queued since the last one, on a real screen on SDL's dummy driver.

#include "DummyScreenTest.h"
#include "SdlEvents.h"
#include "graphics/CScreen.h"
#include "platform/CEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <vector>

namespace {

class EventsTest : public DummyScreenTest {
protected:
    CEvents events;
};

SDL_Event WheelEvent(int32_t x, int32_t y, uint32_t direction)
{
    SDL_Event e = EventOfType(SDL_MOUSEWHEEL);
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

// A pointer event's fields, comparable and printable.
using Pointer = std::tuple<CPointerEvent::Kind, int32_t, int32_t, int32_t, int32_t, int32_t>;

std::vector<Pointer> Pointers(const CEvents& events)
{
    std::vector<Pointer> all;
    for (const CPointerEvent& e : events.PointerEvents())
        all.emplace_back(e.kind, e.x, e.y, e.button, e.wheelX, e.wheelY);
    return all;
}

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
    PushEvent(WheelEvent(1, 2, SDL_MOUSEWHEEL_NORMAL));
    PushEvent(WheelEvent(0, 1, SDL_MOUSEWHEEL_FLIPPED));
    PushEvent(MotionEvent(51, 47));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONUP, 3, 52, 46));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 3, 40, 41));
    events.Poll();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0) << "left in the queue";
    EXPECT_EQ(events.x, 40);
    EXPECT_EQ(events.y, 41);
    using Kind = CPointerEvent::Kind;
    // kind, x, y, button, wheel x, wheel y: every one, in order, the wheel where the pointer was.
    const std::vector<Pointer> expected = {
        {Kind::motion, 12, 34, 0, 0, 0},  {Kind::press, 40, 41, 3, 0, 0},  {Kind::motion, 50, 47, 0, 0, 0},
        {Kind::wheel, 50, 47, 0, 1, 2},   {Kind::wheel, 50, 47, 0, 0, -1}, {Kind::motion, 51, 47, 0, 0, 0},
        {Kind::release, 52, 46, 3, 0, 0}, {Kind::press, 40, 41, 3, 0, 0},
    };
    EXPECT_EQ(Pointers(events), expected);
    EXPECT_EQ(events.wheelX, 1);
    EXPECT_EQ(events.wheelY, 1);
    EXPECT_TRUE(events.KeyDown('a'));
    EXPECT_TRUE(events.KeyPressed('a'));
    EXPECT_TRUE(events.KeyPressed(CEvents::keyEscape)) << "SDL's escape key by the name CEvents gives it";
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
    EXPECT_EQ(Pointers(events), (std::vector<Pointer>{{CPointerEvent::Kind::release, 40, 41, 3, 0, 0}}));
    EXPECT_EQ(events.wheelY, 0) << "the wheel counts per poll";
    // Buttons outside 1 to 32 are never held.
    EXPECT_FALSE(events.ButtonDown(0));
    EXPECT_FALSE(events.ButtonDown(33));
}

TEST_F(EventsTest, DelaySleepsAtLeastItsMilliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    events.Delay(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}
