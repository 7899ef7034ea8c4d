#include "ReferenceFigure.h"

#include "ImageMatch.h"
#include "check/CLineOracle.h"

#include <cmath>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr uint32_t black = 0xFF000000U;
constexpr uint32_t white = 0xFFFFFFFFU;
constexpr int lastSegment = 360;

struct Pixel {
    int x;
    int y;
};

// The angle is rounded to float and widened back; cos and sin are taken in
// double, and the mapping is truncated: the pixels depend on all three.
Pixel SamplePixel(int k)
{
    const float angle = static_cast<float>(k * 3.141592653589793 / 180.0);
    const double t = angle;
    return {static_cast<int>(std::trunc(std::cos(t) * 200.0 + 320.0)),
            static_cast<int>(std::trunc(std::sin(2.0 * t) * 200.0 + 240.0))};
}

// Returns how many pixels turned white.
int DrawSegment(CImage& image, int k)
{
    const Pixel from = SamplePixel(k - 1);
    const Pixel to = SamplePixel(k);
    int added = 0;
    for (const auto& [x, y] : CLineOracle::Pixels(from.x, from.y, to.x, to.y, width, height)) {
        added += image.At(x, y) != white ? 1 : 0;
        image.Set(x, y, white);
    }
    return added;
}

} // namespace

CImage ReferenceFigure(int segments, int scale)
{
    CImage image(width, height, black);
    for (int k = 1; k <= segments && k <= lastSegment; ++k)
        DrawSegment(image, k);
    return scale == 1 ? image : Enlarged(image, scale, width * scale, height * scale, 0, 0);
}

int ReferencePrefix(const CImage& image, int scale)
{
    if (scale != 1) {
        if (scale < 1 || image.width != width * scale || image.height != height * scale)
            return -1;
        // Each block's first pixel tells which prefix it can only be; the
        // whole picture must then be that prefix, every block of one colour.
        CImage reduced(width, height, black);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                reduced.Set(x, y, image.At(x * scale, y * scale));
        }
        const int k = ReferencePrefix(reduced);
        return k >= 0 && image.pixels == ReferenceFigure(k, scale).pixels ? k : -1;
    }
    if (image.width != width || image.height != height)
        return -1;
    // Each segment adds at least one new white pixel, so the white count
    // grows with k and only a few prefixes need a full comparison.
    const int whites = image.Count(white);
    CImage prefix(width, height, black);
    int count = 0;
    for (int k = 0; k <= lastSegment; ++k) {
        if (k > 0)
            count += DrawSegment(prefix, k);
        if (count > whites)
            return -1;
        if (count == whites && prefix.pixels == image.pixels)
            return k;
    }
    return -1;
}

int ReferenceTornPrefix(const CImage& image)
{
    if (image.width != width || image.height != height)
        return -1;
    const int whites = image.Count(white);
    if (whites + image.Count(black) != width * height)
        return -1;
    // The prefixes of k and of k + 1 segments, drawn side by side.
    CImage prefix(width, height, black);
    CImage next = prefix;
    int count = 0;
    int nextCount = 0;
    for (int k = 0; k < lastSegment; ++k) {
        if (k > 0)
            count += DrawSegment(prefix, k);
        nextCount += DrawSegment(next, k + 1);
        if (count >= whites)
            return -1;
        if (nextCount <= whites)
            continue;
        // Between the two: no white pixel outside the next prefix, none of this one's missing.
        bool between = true;
        for (size_t i = 0; i < image.pixels.size() && between; ++i) {
            const bool shown = image.pixels[i].Argb() == white;
            between = shown ? next.pixels[i].Argb() == white : prefix.pixels[i].Argb() != white;
        }
        return between ? k : -1;
    }
    return -1;
}
