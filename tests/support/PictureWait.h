#pragma once

#include "graphics/CImage.h"

#include <chrono>
#include <functional>

// Takes a picture of what the program's window shows; false when it cannot.
using Grabber = std::function<bool(CImage&)>;

// Grabs until a picture holds at least count opaque white (0xFFFFFFFF)
// pixels: 1 once the program is drawing, 1708 once the figure is complete;
// false on a failed grab or once timeout (Scaled) has passed.
bool WaitForWhite(const Grabber& grab, int count, std::chrono::milliseconds timeout);

// Grabs into picture until it is exactly expected or timeout (Scaled) has passed, so
// that picture is then the match or the last grab; false only on a failed grab.
bool WaitForPicture(const Grabber& grab, const CImage& expected, CImage& picture, std::chrono::milliseconds timeout);
