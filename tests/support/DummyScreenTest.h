#pragma once

#include "graphics/CScreen.h"

#include <gtest/gtest.h>

// A fixture with a real screen on SDL's dummy driver, opened without an
// array, whose event queue starts empty: the window's own shown and exposed
// events are dropped, so that each test sees only the events it queues.
class DummyScreenTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CScreen screen;
};
