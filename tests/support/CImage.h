#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CScreen;

// A plain ARGB picture for tests: what a screen's array or a window holds.
class CImage {
public:
    CImage() = default;
    CImage(int w, int h, uint32_t fill);
    // Copies a screen's pixel array.
    static CImage FromScreen(const CScreen& screen);

    uint32_t At(int x, int y) const { return argb[Offset(x, y)]; }
    void Set(int x, int y, uint32_t v) { argb[Offset(x, y)] = v; }
    // Returns how many pixels hold exactly v.
    int Count(uint32_t v) const;
    // Writes an 8-bit RGBA PNG; returns false if the file cannot be written.
    bool WritePng(const std::string& path) const;
    // Reads a non-interlaced 8-bit RGB or RGBA PNG (what screenshot tools
    // write), RGB as opaque; returns false, leaving the image as it was, for
    // anything else or a damaged file.
    bool ReadPng(const std::string& path);

    size_t Offset(int x, int y) const
    {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }

    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};
