#pragma once

#include "CColor.h"

#include <cstdint>
#include <string>
#include <vector>

class CScreen;

// A picture in memory: width × height CColor pixels, row-major, the layout of
// a screen's array. It saves to and loads from PNG files, so a picture
// drawn on the screen can be kept, compared or shown elsewhere, and loads
// the textures and photographs of TGA, BMP and JPEG files.
class CImage {
public:
    CImage() = default;
    // A w × h picture with every pixel set to fill; a size not above 0 on
    // either side makes an empty picture, 0 × 0, like CImage().
    CImage(int32_t w, int32_t h, uint32_t fill);
    // Returns a copy of the screen's array; an empty picture when the screen has none.
    static CImage FromScreen(const CScreen& screen);

    // Returns the pixel at (x, y) as the word 0xAARRGGBB; unchecked, like the array itself.
    uint32_t At(int32_t x, int32_t y) const { return pixels[Offset(x, y)].Argb(); }
    // Sets the pixel at (x, y) to the word 0xAARRGGBB; unchecked.
    void Set(int32_t x, int32_t y, uint32_t v) { pixels[Offset(x, y)] = CColor(v); }
    // Returns how many pixels hold exactly v.
    int Count(uint32_t v) const;

    // What WritePng(), ReadPng() or Read() made of a file: true when it worked;
    // otherwise reason says why, in a sentence that names the file.
    struct Result {
        // True when the file was read or written.
        explicit operator bool() const { return reason.empty(); }
        // Empty on success.
        std::string reason;
    };

    // The largest width and height ReadPng() and Read() take: a picture of up to
    // 16384 × 16384 pixels, 1 GiB at 4 bytes a pixel.
    static constexpr uint32_t maxSide = 16384;

    // Writes the picture as an 8-bit RGBA PNG, alpha as it stands. The file is
    // written beside path and renamed over it only once every byte is on the
    // disk, so a write that fails (a full disk, a missing folder) or a
    // program killed halfway leaves what was at path as it was, and no part
    // of the new file: on Linux the file has no name until it is complete;
    // elsewhere, and on file systems without such files, a kill can leave
    // one beside path named .png-XXXXXXXX. A file that was at path keeps its
    // mode (and, for root, its owner); a symbolic link at path is written
    // through, so the file it leads to is replaced and the link stays. The
    // rename that keeps the save whole makes a new file, so other hard links
    // to the old one keep the old picture. Fails for an empty picture, and
    // when path is a folder or a device.
    Result WritePng(const std::string& path) const;
    // Writes any array of w × h colours, row-major, as WritePng() does.
    static Result WritePng(const std::string& path, const CColor* colours, int32_t w, int32_t h);
    // Reads any standard PNG: grey of 1 to 16 bits with or without alpha,
    // palette with or without transparency, RGB and RGBA of 8 or 16 bits,
    // interlaced or not. Pixels become 8-bit ARGB: low-depth grey scaled
    // (v × 255 / (2^depth - 1)), 16-bit samples rounded to v × 255 / 65535,
    // grey copied to red, green and blue, a tRNS colour (compared at the
    // file's depth) made alpha 0, no alpha at all made 255; gamma and colour
    // profiles are ignored. Refuses, saying why and leaving the picture as it
    // was: a missing or unreadable file, anything but a regular file (a
    // pipe is refused without waiting for a writer), a file that is not a
    // PNG, a picture wider or higher than maxSide, a picture that memory
    // cannot hold, and damaged files: a checksum that fails in any chunk,
    // compressed data that is damaged or too much, palette indices beyond
    // the palette, and the format's forbidden orders (IHDR twice or after
    // IDAT, image data split by another chunk, PLTE or tRNS after it, unknown
    // critical chunks anywhere). The file is streamed, so memory follows the
    // rows actually decoded, whatever the header claims: never more than
    // four times those rows, nor more than a quarter above the picture while
    // it grows, but for an interlaced picture, which takes twice its size
    // while its passes are laid out.
    Result ReadPng(const std::string& path);
    // Reads a picture of any kind the library knows, told by what the file
    // holds, not by its name: PNG, as ReadPng() does; TGA, plain or
    // run-length coded, in colour of 15, 16, 24 or 32 bits, grey of 8 bits
    // with or without alpha, or through a palette, its rows from any corner;
    // BMP without compression, of 1 to 32 bits; and JPEG, baseline or
    // progressive, grey or in colour. Alpha is the file's own where it has
    // one (TGA of 32 bits, BMP with an alpha mask), else 255; the 16th bit of
    // a 16-bit TGA pixel is not alpha but ignored. Refuses, saying why and
    // leaving the picture as it was, what ReadPng() refuses before it reads,
    // a file of no kind the library reads, a picture wider or higher than
    // maxSide, and damaged files: a file cut short (for a JPEG, one that
    // ends before its end marker, or holds less image data than its size
    // takes), a pixel asking for a palette entry beyond the palette, a JPEG
    // Huffman table of more than 256 codes or a scan that uses one the file
    // does not define; and variants the decoder does not take (compressed
    // BMP, 12-bit or lossless JPEG, JPEG of more than 100 scans). A file
    // other than a PNG is read whole into memory, and is refused unread when
    // larger than the largest picture at 4 bytes a pixel and 16 MiB. A
    // header's size is believed only when the file holds the bytes it takes
    // (every pixel of a plain TGA or BMP, a packet for every 128 pixels of a
    // run-length TGA, a bit for every 8 x 8 block of each component of a
    // JPEG), so a short file claiming a huge picture is refused before
    // anything is allocated for it. The decoder then holds no more than
    // 16 x (w + 32) x (h + 32) bytes and 1 MiB for a w x h picture (a
    // progressive JPEG's worst); once it is done the file is let go, and the
    // picture takes 4 bytes a pixel beside its output of 4 at most.
    Result Read(const std::string& path);

    // Returns x + y * width as an index into pixels.
    size_t Offset(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }

    int32_t width = 0;
    int32_t height = 0;
    // The pixels, the same CColor a screen's array holds, so that a CScreen
    // can draw straight into them (CScreen(CImage&)).
    std::vector<CColor> pixels;
};
