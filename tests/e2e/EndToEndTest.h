#pragma once

#include "CDisplay.h"
#include "CTestedProgram.h"
#include "PictureWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// What CTest says about the program under test, read once.
const CTestedProgram& Tested();

// Each test on a display of its own, started before the test and stopped by
// its pid after it, with the program's window to look at.
class EndToEndTest : public testing::Test {
protected:
    EndToEndTest();

    void SetUp() override;

    // Starts the program with arguments after its name and waits for its window.
    void Launch(const std::vector<std::string>& arguments = {}, const CDisplay::Env& env = {});
    // Returns what the program has written so far.
    std::string Said();
    // Waits until the first segment shows, so the program is past its set-up and in the drawing phase.
    void WaitForDrawing();
    // Grabs the window until it shows exactly the finished figure; fails if
    // the window goes away, the program ends or a minute passes first.
    void WaitForTheFinishedFigure(const std::string& name);
    // Expects the program to end by itself, with status 0, no output, and not before the drawing phase could end.
    void ExpectCleanExitAfterTheWholeFigure();

    CDisplay display;
    CProcess program;
    const Grabber grab = [this](CImage& picture) { return display.Grab(picture); };
};
