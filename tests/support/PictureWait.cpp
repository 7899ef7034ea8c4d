/*
 * Polls a Grabber until its picture passes a test, a grab fails or a steady-clock deadline passes.
 * Each round grabs and tests before it looks at the clock, so even a zero timeout examines one
 * picture.
 */
#include "PictureWait.h"
#include "Timeouts.h"

#include <thread>

namespace {

// Screenshots cost a few ms; polling faster than a frame only burns cores
// that parallel tests share.
constexpr auto poll = std::chrono::milliseconds(10);

} // namespace

bool WaitForWhite(const Grabber& grab, int count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + Scaled(timeout);
    CImage picture;
    while (grab(picture)) {
        if (picture.Count(0xFFFFFFFFU) >= count)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll);
    }
    return false;
}

bool WaitForPicture(const Grabber& grab, const CImage& expected, CImage& picture, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + Scaled(timeout);
    while (grab(picture)) {
        // Running out of time also returns true, so the caller must still compare picture with
        // expected to tell a match from the last grab.
        if ((picture.width == expected.width && picture.pixels == expected.pixels) ||
            std::chrono::steady_clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for(poll);
    }
    return false;
}
