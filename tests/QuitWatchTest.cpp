// Every quit reaches both readers of input, CEvents (a frame takes all that is
// queued) and the program's CInput (a frame takes one event), through the one
// watch they share: a close queued before the first poll, one queued behind
// other events, SIGTERM (which SDL turns into a quit at its next read of the
// window system) and a close that SDL's full queue had to drop.

#include "DummyScreenTest.h"
#include "SdlEvents.h"
#include "app/CInput.h"
#include "graphics/CScreen.h"
#include "platform/CEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using QuitWatchTest = DummyScreenTest;

enum class Source { queuedBeforeFirstPoll, queuedBehindThree, signalBehindThree, dropped };

const char* Name(Source source)
{
    switch (source) {
    case Source::queuedBeforeFirstPoll:
        return "close queued before the first poll";
    case Source::queuedBehindThree:
        return "close queued behind three moves";
    case Source::signalBehindThree:
        return "SIGTERM behind three moves";
    case Source::dropped:
        return "close dropped by the full queue";
    }
    return "?";
}

// Makes the quit; the reader has polled once already unless the quit comes before the first poll.
void MakeQuit(Source source)
{
    if (source == Source::queuedBehindThree || source == Source::signalBehindThree) {
        for (int i = 1; i <= 3; ++i)
            PushEvent(MotionEvent(i, i));
    }
    if (source == Source::signalBehindThree) {
        ASSERT_EQ(std::raise(SIGTERM), 0);
    } else if (source == Source::dropped) {
        ASSERT_GT(FillQueue(), 1000) << "SDL's queue should hold thousands of events";
        SDL_Event quit = EventOfType(SDL_QUIT);
        EXPECT_LT(SDL_PushEvent(&quit), 1) << "a full queue should refuse the quit";
    } else {
        PushEvent(EventOfType(SDL_QUIT));
    }
}

// Polls until the reader sees the quit; returns how many polls that took, or
// 0 when 10 were not enough. Once seen the quit stays.
template <typename Reader>
int PollsUntilQuit(Reader& reader)
{
    for (int polls = 1; polls <= 10; ++polls) {
        reader.Poll();
        if (reader.QuitRequested()) {
            reader.Poll();
            EXPECT_TRUE(reader.QuitRequested()) << "a quit seen once stays";
            return polls;
        }
    }
    return 0;
}

} // namespace

TEST_F(QuitWatchTest, EveryQuitReachesBothReaders)
{
    struct Case {
        Source source;
        int eventsPolls; // CEvents: the next poll, always
        int inputPolls;  // CInput: a queued quit waits its turn, a dropped one cannot
    };
    const Case cases[] = {
        {Source::queuedBeforeFirstPoll, 1, 1},
        {Source::queuedBehindThree, 1, 4},
        {Source::signalBehindThree, 1, 4},
        {Source::dropped, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.source));
        {
            CEvents events;
            if (c.source != Source::queuedBeforeFirstPoll)
                events.Poll();
            ASSERT_NO_FATAL_FAILURE(MakeQuit(c.source));
            EXPECT_FALSE(events.QuitRequested()) << "only a poll acts on a quit";
            EXPECT_EQ(PollsUntilQuit(events), c.eventsPolls) << "CEvents";
        }
        DropQueuedEvents();
        {
            CInput input;
            input.Watch(); // as the program does, once SDL is up
            if (c.source != Source::queuedBeforeFirstPoll)
                input.Poll();
            ASSERT_NO_FATAL_FAILURE(MakeQuit(c.source));
            input.Delay(0); // the frame's pump, which turns the signal into a quit
            EXPECT_EQ(PollsUntilQuit(input), c.inputPolls) << "CInput";
            if (c.source == Source::dropped) {
                // The poll that saw the quit and the one after it took one event each.
                EXPECT_EQ(input.x, 2) << "CInput still takes one event a poll";
            }
        }
        DropQueuedEvents();
    }
}
