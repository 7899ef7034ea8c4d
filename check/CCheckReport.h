#pragma once

#include "CCheckOutcome.h"

#include <cstdio>
#include <string>

// What the checkers share in what they show a learner: the pictures of a
// failed case, scaled up, and the command line of a checker's main.
class CCheckReport {
public:
    // Writes folder/NAME.expected.png and folder/NAME.actual.png of a failed
    // outcome, each pixel a square of 16 screen pixels a side for arrays up
    // to 32 pixels across, fewer for larger ones so that a picture stays
    // within 512 pixels, never under 1, and, from 8 up, a grey grid line along
    // each square's right and bottom edges; makes the folder if it is
    // missing; returns false when a file cannot be written, the folder is an
    // empty name or the outcome passed.
    static bool WritePictures(const CCheckOutcome& outcome, const std::string& folder, const std::string& name);
    // Reads a checker's command line, `PROGRAM [FOLDER]`: returns true with
    // folder set (the working directory when none is given), or prints the
    // usage, or the refusal of an empty folder name, to out and returns false.
    static bool ReadFolder(int argc, char* argv[], const std::string& usage, std::FILE* out, std::string& folder);
    // Writes the pictures as NAME.* into folder and prints where they went, or that they could not be written.
    static void ShowPictures(const CCheckOutcome& outcome, const std::string& folder, const std::string& name,
                             std::FILE* out);
};
