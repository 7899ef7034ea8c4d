#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a TGA, BMP or JPEG file's own structure says, looked at before the
// decoder sees it. The decoder takes a file cut short as zeros, or leaves the
// pixels it never reached as whatever memory held; it makes a palette index
// past the palette entry 0 (TGA) or whatever its stack held (BMP); it stores
// a JPEG Huffman table of more than 256 codes past the table's end, and
// decodes with a table the file never defined; and it allocates the whole
// picture before the data, however little data follows. So what it would get
// wrong is refused here, in a learner's words, and a header's claim costs
// memory only with the bytes to back it. Inside the library only; not installed.
class CPictureCheck {
public:
    struct Verdict {
        // The size the header claims, once it is known.
        uint32_t width = 0;
        uint32_t height = 0;
        // A TGA whose rows run from right to left, which the decoder leaves as they are.
        bool mirrored = false;
        // Why the file is refused; empty when the decoder may have it.
        std::string reason;
    };

    // Looks at the size bytes of a whole file.
    static Verdict Of(const uint8_t* bytes, size_t size);
};
