#pragma once

#include <cstdint>

// Perspective-correct blending across a triangle whose corners lie at depths
// w0, w1, w2 (each corner's w after projection, its distance along the line
// of sight). What is linear on the screen is a / w and 1 / w, not a itself, so
// at a pixel with edge weights e0, e1, e2 the corners' shares are
//     b_i = (e_i / w_i) / (e0 / w0 + e1 / w1 + e2 / w2),
// and a value given at the corners is b0 a0 + b1 a1 + b2 a2. With equal
// depths the shares are e_i / (e0 + e1 + e2), the affine blend.
//
// In double: each share is within 2^-48 of the exact one, a bound several
// times the rounding of the few operations it takes (the weights'
// conversion, a product and a quotient each, a sum of three positive terms),
// so that any order of those operations meets it. A value blended from them
// is then within 2^-45 times the largest |a_i| of the exact one.
class CPerspective {
public:
    // The depths taken: a corner nearer than 2^-20 or farther than 2^20 (or
    // NaN) makes the triangle one to clip before filling, and Valid() false.
    static constexpr double nearest = 1.0 / 1048576.0;
    static constexpr double farthest = 1048576.0;

    // The three shares at one pixel, summing to 1 within rounding.
    struct Shares {
        double b0, b1, b2;
        // b0 a0 + b1 a1 + b2 a2.
        double Of(double a0, double a1, double a2) const { return b0 * a0 + b1 * a1 + b2 * a2; }
    };

    // Keeps 1 / w of each corner's depth.
    CPerspective(double w0, double w1, double w2)
        : valid(Within(w0) && Within(w1) && Within(w2)), inverse0(1 / w0), inverse1(1 / w1), inverse2(1 / w2)
    {
    }

    // Whether every depth lies in [nearest, farthest].
    bool Valid() const { return valid; }
    // The shares at the pixel whose edge weights are e0, e1, e2 (not all 0).
    Shares At(uint64_t e0, uint64_t e1, uint64_t e2) const
    {
        const double p0 = static_cast<double>(e0) * inverse0;
        const double p1 = static_cast<double>(e1) * inverse1;
        const double p2 = static_cast<double>(e2) * inverse2;
        const double scale = 1 / (p0 + p1 + p2);
        return {p0 * scale, p1 * scale, p2 * scale};
    }

private:
    static bool Within(double w) { return w >= nearest && w <= farthest; }

    bool valid;
    double inverse0;
    double inverse1;
    double inverse2;
};
