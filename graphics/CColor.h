#pragma once

#include <cstddef>
#include <cstdint>

// One pixel. The fields sit in memory as b, g, r, a on every machine, the
// order of the screen's texture (SDL_PIXELFORMAT_BGRA32), so the pixel array
// uploads without conversion; on a little-endian machine the four bytes read
// as one word are 0xAARRGGBB, SDL's ARGB8888. Argb() and CColor(argb) pack and
// unpack that word by value, the same on either byte order.
// Alpha (255 opaque, 0 transparent) changes nothing on the screen, which shows
// red, green and blue alone; CScreen keeps it in the array and SavePng() writes it.
class CColor {
public:
    // Opaque black, 0xFF000000.
    constexpr CColor() : b(0), g(0), r(0), a(255) {}
    // Opaque: alpha 255, so CColor(255, 0, 0) is opaque red, 0xFFFF0000.
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue) : b(blue), g(green), r(red), a(255) {}
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : b(blue), g(green), r(red), a(alpha) {}
    // Takes a packed 0xAARRGGBB word as it stands, alpha included: CColor(0xFF0000)
    // is red with alpha 0; write CColor(0xFFFF0000U) for opaque red.
    explicit constexpr CColor(uint32_t argb)
        : b(static_cast<uint8_t>(argb)), g(static_cast<uint8_t>(argb >> 8)), r(static_cast<uint8_t>(argb >> 16)),
          a(static_cast<uint8_t>(argb >> 24))
    {
    }

    // Returns the packed word 0xAARRGGBB.
    constexpr uint32_t Argb() const
    {
        return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    }

    // Equal when all four components are, alpha included.
    constexpr bool operator==(CColor other) const { return Argb() == other.Argb(); }
    constexpr bool operator!=(CColor other) const { return !(*this == other); }

    uint8_t b;
    uint8_t g;
    uint8_t r;
    uint8_t a;
};

static_assert(sizeof(CColor) == 4, "a pixel is one 32-bit word");
static_assert(offsetof(CColor, b) == 0 && offsetof(CColor, g) == 1 && offsetof(CColor, r) == 2 &&
                  offsetof(CColor, a) == 3,
              "memory order b, g, r, a is the little-endian layout of 0xAARRGGBB");
static_assert(CColor(0x12, 0x34, 0x56, 0x78).Argb() == 0x78123456U, "components pack as 0xAARRGGBB");
static_assert(CColor(0x78123456U).r == 0x12 && CColor(0x78123456U).b == 0x56, "a packed word unpacks unchanged");
static_assert(CColor().Argb() == 0xFF000000U, "the default colour is opaque black");
static_assert(CColor(255, 0, 0).Argb() == 0xFFFF0000U, "three components make an opaque colour");
static_assert(CColor(0xFF0000U).a == 0, "a packed word keeps its alpha, even 0");
