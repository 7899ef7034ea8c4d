#pragma once

// Relative, so that the same line finds the screen in this tree and under an
// installed include/curvanel/.
#include "../graphics/CColor.h"
#include "../graphics/CImage.h"
#include "CCaseRun.h"

#include <string>
#include <vector>

// What came of a check, by either checker (CLineCheck, CTriangleCheck): when
// it failed, which case, after which of the case's calls, and how.
struct CCheckOutcome {
    // Whether every case checked passed.
    bool passed = true;
    // How many cases passed: all that were checked when passed, else those before the failing one.
    int casesPassed = 0;
    // The failing case's position in the checker's Cases() (-1 for a case of one's own).
    int index = -1;
    // What the failing case tells, in a few words, and what it draws, as the
    // report gives it ("the segment from (0, 0) to (4, 2) in an array 8 wide and 6 high").
    std::string what;
    std::string shape;
    // The size of the case's array.
    int width = 0;
    int height = 0;
    // How many pixels of the array the oracle's picture of the whole case has.
    int visible = 0;
    // How the function came back on the failing case; a report of why when it did not return.
    CCaseRun::Ending ending = CCaseRun::Ending::returned;
    std::string ended;
    // The function's time on the case (all its calls) and the oracle's, in seconds.
    double seconds = 0;
    double oracleSeconds = 0;
    // The cases that took far longer than the oracle, one line each.
    std::vector<std::string> warnings;
    // How many calls the case makes (the triangles of a mesh), and the one
    // after which the array was wrong, from 0 (-1 when only the guard bands were).
    int calls = 0;
    int call = -1;
    // That call's arguments, as the report gives them ("(1, 1), (5, 1), (1, 5)").
    std::string callShape;
    // Pixels of the guard bands that changed, and the first of them in memory
    // order, as an index from pixels[0]: negative before the array.
    int strayStores = 0;
    long long strayIndex = 0;
    // Pixels of the array that differ from the oracle's picture after that
    // call, and the first of them, rows from the top, each row from the left.
    int differing = 0;
    int x = -1;
    int y = -1;
    CColor expectedColour = {};
    CColor foundColour = {};
    // Pixels that a later call of the case stored over, though an earlier one had them.
    int storedTwice = 0;
    // A likely cause, when the pixels are those of a common mistake; else empty.
    std::string hint;
    // The array after that call, as the oracle has it and as the function left it.
    CImage expected;
    CImage actual;
};
