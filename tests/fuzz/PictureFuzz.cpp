// Feeds arbitrary files to the TGA, BMP and JPEG reader. AddressSanitizer
// catches a read past the file or a store past the picture; the checks
// below catch a picture that does not match its own size.
#include "graphics/CStbImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Sized exactly, so that AddressSanitizer's red zone sits right at the file's end.
    std::vector<uint8_t> bytes(data, data + size);
    CImage picture(1, 1, 7);
    const std::string why = CStbImage::Decode(bytes, picture);
    if (why.empty()) {
        const bool fits =
            picture.width >= 1 && picture.height >= 1 && static_cast<uint32_t>(picture.width) <= CImage::maxSide &&
            static_cast<uint32_t>(picture.height) <= CImage::maxSide &&
            picture.pixels.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
        if (!fits) {
            std::fprintf(stderr, "a picture of %d x %d with %zu pixels\n", picture.width, picture.height,
                         picture.pixels.size());
            std::abort();
        }
    } else if (picture.width != 1 || picture.pixels.size() != 1 || picture.At(0, 0) != 7U) {
        std::fprintf(stderr, "refused (%s), yet the picture changed\n", why.c_str());
        std::abort();
    }
    return 0;
}
