#pragma once

#include <cstdint>

// Where the array appears in its window, and the way back from a position in
// the window to the array pixel under it. A window's positions are in the
// window system's units, which on a high-density display are points of
// several pixels each; the picture is placed in the renderer's output, which
// is in pixels.
class CViewport {
public:
    // Places an arrayW × arrayH array in an output of outputW × outputH pixels
    // that shows a window of windowW × windowH units. integer: at the largest
    // whole number of output pixels per array pixel that fits, centred, the
    // rest left as bars (as large as fits, aspect kept, when not even 1 fits);
    // otherwise stretched over the whole output.
    static CViewport Fit(int32_t arrayW, int32_t arrayH, int32_t windowW, int32_t windowH, int32_t outputW,
                         int32_t outputH, bool integer);

    // Sets (x, y) to the array pixel under window position (wx, wy) and returns
    // whether that pixel is in the array: false over the bars and outside the
    // window, where (x, y) is still where the pixel would be, off the array.
    // An empty picture (a minimised window) maps every position to itself and
    // returns false.
    bool ToArray(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const;

    // The picture's rectangle in output pixels.
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Output pixels per array pixel along each axis when that is a whole
    // number (every array pixel then shows as a scale × scale block); 0 otherwise.
    int32_t scale = 0;

    int32_t arrayWidth = 0;
    int32_t arrayHeight = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
};
