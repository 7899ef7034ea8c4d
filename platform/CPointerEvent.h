#pragma once

#include <cstdint>

// One thing the pointer did: a move, a button going down or up, or a turn of
// the wheel, with where the pointer was. Positions are array pixels when the
// events were polled with the screen's viewport (CEvents::Poll(view)), otherwise the
// window's own coordinates.
struct CPointerEvent {
    // What happened: the pointer moved, a button went down or up, the wheel turned.
    enum class Kind : uint8_t { motion, press, release, wheel };

    Kind kind = Kind::motion;
    int32_t x = 0;
    int32_t y = 0;
    // Whether (x, y) is on the picture: false over the bars around a scaled
    // array and outside the window.
    bool inside = false;
    // press and release: the button, 1 (left), 2 (middle), 3 (right) and so on; otherwise 0.
    int32_t button = 0;
    // wheel: notches turned, right and away from the user positive; otherwise 0.
    int32_t wheelX = 0;
    int32_t wheelY = 0;
};
