#pragma once

#include "CColor.h"

#include <cstdint>
#include <string>
#include <vector>

class CScreen;

// A picture in memory: width × height 0xAARRGGBB words, row-major, the layout
// of a screen's array. It saves to and loads from PNG files, so a picture
// drawn on the screen can be kept, compared or shown elsewhere.
class CImage {
public:
    CImage() = default;
    // A w × h picture with every pixel set to fill.
    CImage(int w, int h, uint32_t fill);
    // Returns a copy of the screen's array; an empty picture when the screen has none.
    static CImage FromScreen(const CScreen& screen);

    // Returns the pixel at (x, y) as the word 0xAARRGGBB; unchecked, like the array itself.
    uint32_t At(int x, int y) const { return argb[Offset(x, y)].Argb(); }
    // Sets the pixel at (x, y) to the word 0xAARRGGBB; unchecked.
    void Set(int x, int y, uint32_t v) { argb[Offset(x, y)] = CColor(v); }
    // Returns how many pixels hold exactly v.
    int Count(uint32_t v) const;

    // Writes the picture as an 8-bit RGBA PNG, alpha as it stands; returns
    // false if the file cannot be written or the picture is empty.
    bool WritePng(const std::string& path) const;
    // Writes any array of w × h colours, row-major, as WritePng() does.
    static bool WritePng(const std::string& path, const CColor* pixels, int w, int h);
    // Reads a non-interlaced 8-bit RGB or RGBA PNG (what this class and most
    // screenshot tools write), RGB as opaque; returns false, leaving the
    // picture as it was, for anything else or a damaged file.
    bool ReadPng(const std::string& path);

    // Returns x + y * width as an index into argb.
    size_t Offset(int x, int y) const
    {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }

    int width = 0;
    int height = 0;
    // The pixels, the same CColor a screen's array holds, so that a CScreen
    // can draw straight into them (CScreen(CImage&)).
    std::vector<CColor> argb;
};
