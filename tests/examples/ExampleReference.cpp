#include "ExampleReference.h"

#include "check/CLineOracle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int width = 640;
constexpr int height = 480;

void DrawLine(CImage& image, int x0, int y0, int x1, int y1, uint32_t argb)
{
    for (const auto& [x, y] : CLineOracle::Pixels(x0, y0, x1, y1, width, height))
        image.Set(x, y, argb);
}

void Plot(CImage& image, int x, int y, uint32_t argb)
{
    if (x >= 0 && x < width && y >= 0 && y < height)
        image.Set(x, y, argb);
}

// The nearest integer to v. The examples compute in double, with their own
// order of operations; a value this close to a half could round either way
// there, so the case would test the arithmetic rather than the example.
int Nearest(long double v)
{
    const long double below = std::floor(v);
    EXPECT_GT(std::fabs(v - below - 0.5L), 1e-9L)
        << static_cast<double>(v) << " lies too close to a half to say which pixel it rounds to; choose another case";
    return static_cast<int>(v - below < 0.5L ? below : below + 1);
}

} // namespace

CImage FanPicture()
{
    CImage image(width, height, 0xFF000000U);
    // Eight ray ends to each side of a square 2e8 pixels across round the
    // centre, the first of each side at a corner: the 32 points 25e6 (a, b)
    // with max(|a|, |b|) = 4. Rays meet only at the centre, so their order
    // does not show.
    constexpr int step = 25'000'000;
    for (int a = -4; a <= 4; ++a) {
        for (int b = -4; b <= 4; ++b) {
            if (std::abs(a) == 4 || std::abs(b) == 4)
                DrawLine(image, 320, 240, 320 + a * step, 240 + b * step, 0xFFFFFFFFU);
        }
    }
    // The diamond's corners lie 400 pixels right of, below, left of and above
    // the centre, joined in that order.
    const int corners[5][2] = {{720, 240}, {320, 640}, {-80, 240}, {320, -160}, {720, 240}};
    for (int i = 0; i < 4; ++i)
        DrawLine(image, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], 0xFFFFBF00U);
    return image;
}

CImage StarPicture(int degrees)
{
    CImage image(width, height, 0xFF000000U);
    const long double pi = std::acos(-1.0L);
    int px[5];
    int py[5];
    for (int i = 0; i < 5; ++i) {
        // Clockwise from straight up on a screen whose y grows downwards.
        const long double a = static_cast<long double>(degrees + 72 * i) * pi / 180;
        px[i] = Nearest(320 + 200 * std::sin(a));
        py[i] = Nearest(240 - 200 * std::cos(a));
    }
    for (int i = 0; i < 5; ++i)
        DrawLine(image, px[i], py[i], px[(i + 2) % 5], py[(i + 2) % 5], 0xFFFFC800U);
    return image;
}

CImage PlotPicture()
{
    CImage image(width, height, 0xFF000030U);
    constexpr uint32_t grey = 0xFF606060U;
    for (int x = 0; x < width; ++x)
        image.Set(x, 240, grey);
    for (int y = 0; y < height; ++y)
        image.Set(320, y, grey);
    // A tick at every whole unit of each axis, 4 pixels to either side of it.
    for (int x = 320 % 100; x < width; x += 100) {
        for (int y = 236; y <= 244; ++y)
            image.Set(x, y, grey);
    }
    for (int y = 240 % 100; y < height; y += 100) {
        for (int x = 316; x <= 324; ++x)
            image.Set(x, y, grey);
    }
    // One pixel a column for each graph, the sine over the parabola.
    for (int column = 0; column < width; ++column) {
        const long double x = (column - 320) / 100.0L;
        Plot(image, column, 240 - Nearest(100 * (x * x - 1)), 0xFFFF8000U);
    }
    for (int column = 0; column < width; ++column) {
        const long double x = (column - 320) / 100.0L;
        Plot(image, column, 240 - Nearest(100 * std::sin(x)), 0xFF00C0FFU);
    }
    return image;
}

CImage PointerPicture(int x, int y, uint32_t argb)
{
    CImage image(width, height, 0xFF000000U);
    DrawLine(image, 320, 240, x, y, argb);
    return image;
}
