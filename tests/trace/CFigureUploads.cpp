/*
 * Tries the cheap comparisons first: the cached picture, then the prefix after it, and only then
 * ReferencePrefix. A match moves last and lastImage together, so the next call starts from there.
 * A picture that matches nothing leaves both alone and is described by its difference from the
 * cached one.
 */
#include "CFigureUploads.h"

#include "ReferenceFigure.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr int lastSegment = 360;

// Returns how many pixels of image differ from reference and the first of them, both the same size.
std::string Departure(const CImage& image, const CImage& reference, int k)
{
    size_t differing = 0;
    size_t first = 0;
    // Counting down leaves first at the lowest differing index.
    for (size_t i = image.pixels.size(); i-- > 0;) {
        if (image.pixels[i] != reference.pixels[i]) {
            ++differing;
            first = i;
        }
    }
    const auto width = static_cast<size_t>(image.width);
    char text[160];
    std::snprintf(
        text, sizeof text,
        "no figure prefix: %zu pixels differ from prefix %d, the first (%zu, %zu) 0x%08" PRIX32 " for 0x%08" PRIX32,
        differing, k, first % width, first / width, image.pixels[first].Argb(), reference.pixels[first].Argb());
    return text;
}

} // namespace

std::string CFigureUploads::Describe(const CImage& image)
{
    if (last >= 0 && image.pixels == lastImage.pixels)
        return "figure prefix " + std::to_string(last);
    // With last at -1 this tries prefix 0; at 360 there is no next one.
    if (last < lastSegment) {
        CImage next = ReferenceFigure(last + 1);
        if (image.pixels == next.pixels) {
            ++last;
            lastImage = std::move(next);
            return "figure prefix " + std::to_string(last);
        }
    }
    const int k = ReferencePrefix(image);
    if (k >= 0) {
        last = k;
        lastImage = ReferenceFigure(k);
        return "figure prefix " + std::to_string(k);
    }
    const int nearest = last >= 0 ? last : 0;
    const CImage reference = last >= 0 ? lastImage : ReferenceFigure(0);
    // Departure indexes both pictures alike, so unequal sizes must end here.
    if (image.width != reference.width || image.height != reference.height)
        return "no figure prefix: " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
    return Departure(image, reference, nearest);
}
