#pragma once

#include <cstdint>

// A value given at a triangle's three corners, blended across one run of
// pixels that ShadeSpans() hands over, exactly: at a pixel with edge weights
// w0, w1, w2 (sum s, twice the area) it is (w0 × a0 + w1 × a1 + w2 × a2) / s,
// rounded as asked, worked out without overflow for any weights. Set up once
// a run from its first pixel's weights and their steps, it moves one pixel
// right with an addition and a comparison, so a shading function written on
// ShadeSpans() needs no division a pixel:
//
//     screen.ShadeSpans(x0, y0, x1, y1, x2, y2, [&](int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0,
//                                                   uint64_t w1, uint64_t w2, int64_t dw0, int64_t dw1, int64_t dw2) {
//         CInterpolant red(w0, w1, w2, dw0, dw1, dw2, c0.r, c1.r, c2.r, CInterpolant::Rounding::nearest);
//         for (int32_t x = xBegin; x < xEnd; ++x, red.Step())
//             ... red.Value() ...
//     });
class CInterpolant {
public:
    // How the blend becomes an integer: down is floor(n / s), the largest
    // integer not above it; nearest is floor((n + floor(s / 2)) / s), the
    // nearest integer with halves going up (an odd s has no halves).
    enum class Rounding { down, nearest };

    // The largest magnitude of a corner's value: every product and sum then
    // stays within the 128 bits the set-up works in.
    static constexpr int64_t largest = int64_t{1} << 56;

    // Value() is the blend at the pixel whose weights are w0, w1, w2, and each
    // Step() moves it to the next pixel right, whose weights are dw0, dw1, dw2
    // more: exact for every pixel of the run these came with. Corner values
    // beyond +-largest are the caller's mistake and give nothing useful;
    // weights whose sum is 0 (no triangle) give a0 throughout.
    CInterpolant(uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0, int64_t dw1, int64_t dw2, int64_t a0, int64_t a1,
                 int64_t a2, Rounding rounding);
    // A blend of 0 everywhere, to be assigned a real one.
    CInterpolant() = default;

    // Moves to the pixel of the same triangle whose weights are w0, w1, w2,
    // the start of another run, keeping the step: along every row of a
    // triangle the weights change by the same steps, so a fill sets up one
    // CInterpolant a triangle and restarts it a run, at the cost of one
    // division where the constructor takes two.
    void Restart(uint64_t w0, uint64_t w1, uint64_t w2);

    // Whether the blend was made from weights (not default-constructed).
    bool Made() const { return sum != 0; }

    // The blend at the current pixel, rounded.
    int64_t Value() const { return value; }
    // Moves to the next pixel right: value and remainder, the blend's
    // fraction times s, step as a walk of a line steps its error term.
    void Step()
    {
        value += step;
        // remainder + stepRemainder can pass 2^64 when s is near it, so the
        // comparison is against what is left below s.
        // Without a branch: whether the remainder wraps follows no pattern a
        // predictor could learn.
        const uint64_t room = sum - stepRemainder;
        const bool carry = remainder >= room;
        remainder = carry ? remainder - room : remainder + stepRemainder;
        value += carry ? 1 : 0;
    }

private:
    // The corners' values as the set-up keeps them: the least, lowest, and
    // how far the other two (corners second and third) lie above it.
    int64_t lowest = 0;
    uint64_t above1 = 0;
    uint64_t above2 = 0;
    int second = 1;
    int third = 2;
    uint64_t bias = 0;

    int64_t value = 0;
    int64_t step = 0;
    // 0 <= remainder, stepRemainder < sum, when sum is not 0.
    uint64_t remainder = 0;
    uint64_t stepRemainder = 0;
    uint64_t sum = 0;
};
