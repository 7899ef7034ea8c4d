/*
 * Chooses the driver before opening the screen and drops events after, since opening queues them.
 */
#include "DummyScreenTest.h"

#include "DummyVideo.h"
#include "SdlEvents.h"

void DummyScreenTest::SetUp()
{
    UseDummyVideo();
    screen.Init("Curvanel", 640, 480);
    DropQueuedEvents();
}

void DummyScreenTest::TearDown()
{
    screen.Close();
}
