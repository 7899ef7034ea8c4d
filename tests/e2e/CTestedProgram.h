#pragma once

#include "CDisplay.h"

#include <string>
#include <vector>

// What CTest says about the program under test, in the environment it sets
// for each end-to-end test, so that the one suite runs the build tree's
// binary, the zip's exe under Wine and the installed package's alike:
//   CURVANEL_PROGRAM    the program to run (required)
//   CURVANEL_DISPLAY    x11 or wayland (default x11)
//   CURVANEL_LAUNCHER   a command that runs the program, its words separated
//                       by ',' (the Wine wrapper); unset: run it directly
//   CURVANEL_EMULATOR   an emulator that runs the program in its own process,
//                       its words separated by ',' (qemu-user); unset: none
//   CURVANEL_FAILPROBE  the failure probe built with the program; unset when
//                       there is none (the installed package carries none)
//   CURVANEL_FLOOD      the XTEST flood tool
//   CURVANEL_RENDERERS  SDL's render drivers on the program's platform, ','-separated
//   CURVANEL_CRLF       1 when the program's text output ends lines in CR LF
class CTestedProgram {
public:
    // Reads the environment; returns false, with Error() saying why, when it is incomplete.
    bool Read();
    const std::string& Error() const { return error; }
    // Returns s with each "\n" turned into the program's line end.
    std::string Lines(const std::string& s) const;
    // Returns whether SDL offers the render driver on the program's platform.
    bool HasRenderer(const std::string& name) const;

    std::string program;
    std::string failprobe;
    std::string flood;
    CDisplay::Kind display = CDisplay::Kind::x11;
    std::vector<std::string> launcher;
    std::vector<std::string> emulator;
    std::vector<std::string> renderers;
    bool crlf = false;

private:
    std::string error;
};
