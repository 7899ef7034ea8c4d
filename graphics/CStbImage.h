#pragma once

#include "CImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The TGA, BMP and JPEG decoding behind CImage::Read(), on a file already in
// memory, so that the fuzz target drives it without files. Inside the
// library only; not installed.
class CStbImage {
public:
    // Decodes bytes, a whole file, into picture; returns why it was refused,
    // empty on success, and leaves picture as it was on refusal. Empties
    // bytes once it no longer needs them, before the picture is made.
    static std::string Decode(std::vector<uint8_t>& bytes, CImage& picture);
};
