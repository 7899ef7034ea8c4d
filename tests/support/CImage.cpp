/*
 * Copies screens into ARGB pictures, counts their pixels and saves them as PNG. WritePng builds
 * the whole file in memory, each chunk through PutChunk and each big-endian number through
 * PutBe32. The path is opened only once compression has succeeded.
 */
#include "CImage.h"

#include "graphics/CScreen.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

CImage::CImage(int w, int h, uint32_t fill)
    : width(w), height(h), argb(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
{
}

CImage CImage::FromScreen(const CScreen& screen)
{
    // Both arrays are indexed row by row, so one running index serves for both.
    CImage image(screen.width, screen.height, 0);
    for (size_t i = 0; i < image.argb.size(); ++i)
        image.argb[i] = screen.pixels[i].Argb();
    return image;
}

int CImage::Count(uint32_t v) const
{
    return static_cast<int>(std::count(argb.begin(), argb.end(), v));
}

namespace {

// PNG stores integers high byte first: 640 becomes 00 00 02 80.
void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so start is taken after the
    // length is written.
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBe32(out, static_cast<uint32_t>(crc));
}

} // namespace

bool CImage::WritePng(const std::string& path) const
{
    // Each row is filter byte 0 followed by R, G, B, A.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 4 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = At(x, y);
            // The pixel is ARGB and PNG wants RGBA, so alpha, the top byte, goes last.
            raw.push_back(static_cast<uint8_t>(v >> 16));
            raw.push_back(static_cast<uint8_t>(v >> 8));
            raw.push_back(static_cast<uint8_t>(v));
            raw.push_back(static_cast<uint8_t>(v >> 24));
        }
    }
    // This is the worst-case size; compress2 replaces it with the size really used, and the buffer
    // is then cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(width));
    PutBe32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first so that the file is closed even after a short write; it can also fail
    // itself, when buffered bytes do not reach the disk.
    return std::fclose(f) == 0 && ok;
}
