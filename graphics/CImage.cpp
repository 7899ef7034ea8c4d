#include "CImage.h"

#include "CScreen.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

CImage::CImage(int w, int h, uint32_t fill)
    : width(w), height(h), argb(static_cast<size_t>(w) * static_cast<size_t>(h), CColor(fill))
{
}

CImage CImage::FromScreen(const CScreen& screen)
{
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0)
        return {};
    CImage image;
    image.width = screen.width;
    image.height = screen.height;
    image.argb.assign(screen.pixels,
                      screen.pixels + static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height));
    return image;
}

int CImage::Count(uint32_t v) const
{
    return static_cast<int>(std::count(argb.begin(), argb.end(), CColor(v)));
}

namespace {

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
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBe32(out, static_cast<uint32_t>(crc));
}

// Writes a w × h RGBA PNG whose pixel (x, y) is argbAt(x, y).
template <typename ArgbAt>
bool WriteRgbaPng(const std::string& path, int w, int h, ArgbAt argbAt)
{
    if (w <= 0 || h <= 0)
        return false;
    // Each row is filter byte 0 followed by R, G, B, A.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 4 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = argbAt(x, y);
            raw.push_back(static_cast<uint8_t>(v >> 16));
            raw.push_back(static_cast<uint8_t>(v >> 8));
            raw.push_back(static_cast<uint8_t>(v));
            raw.push_back(static_cast<uint8_t>(v >> 24));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(w));
    PutBe32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

bool CImage::WritePng(const std::string& path) const
{
    return WriteRgbaPng(path, width, height, [this](int x, int y) { return At(x, y); });
}

bool CImage::WritePng(const std::string& path, const CColor* pixels, int w, int h)
{
    if (pixels == nullptr)
        return false;
    const auto row = static_cast<size_t>(w);
    return WriteRgbaPng(path, w, h, [pixels, row](int x, int y) {
        return pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * row].Argb();
    });
}

namespace {

uint32_t Be32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the per-row filters in place; rows are 1 + stride bytes, filter type first.
bool Unfilter(std::vector<uint8_t>& raw, size_t rows, size_t stride, size_t bpp)
{
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* row = raw.data() + y * (stride + 1);
        const uint8_t* above = y > 0 ? row - (stride + 1) : nullptr;
        const uint8_t type = row[0];
        uint8_t* px = row + 1;
        const uint8_t* up = above != nullptr ? above + 1 : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= bpp ? px[i - bpp] : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = i >= bpp && up != nullptr ? up[i - bpp] : 0;
            int add = 0;
            switch (type) {
            case 0:
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                add = (a + b) / 2;
                break;
            case 4:
                add = Paeth(a, b, c);
                break;
            default:
                return false;
            }
            px[i] = static_cast<uint8_t>(px[i] + add);
        }
    }
    return true;
}

} // namespace

bool CImage::ReadPng(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::vector<uint8_t> file;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        file.insert(file.end(), buffer, buffer + n);
    std::fclose(f);

    static constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < sizeof signature || !std::equal(signature, signature + sizeof signature, file.begin()))
        return false;
    uint32_t w = 0;
    uint32_t h = 0;
    size_t bpp = 0;
    std::vector<uint8_t> packed;
    bool ended = false;
    for (size_t at = sizeof signature; !ended && at + 12 <= file.size();) {
        const uint32_t length = Be32(&file[at]);
        if (length > file.size() - at - 12)
            return false;
        // The checksum covers the chunk's type and data.
        if (crc32(0, &file[at + 4], static_cast<uInt>(length) + 4) != Be32(&file[at + 8 + length]))
            return false;
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uint8_t* data = &file[at + 8];
        if (type == "IHDR") {
            if (length != 13)
                return false;
            w = Be32(data);
            h = Be32(data + 4);
            // 8 bits a channel, RGB (2) or RGBA (6), deflate, standard filters, no interlace.
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return false;
            bpp = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || bpp == 0 || w == 0 || h == 0 || w > 1U << 14 || h > 1U << 14)
        return false;
    const size_t stride = w * bpp;
    std::vector<uint8_t> raw(h * (stride + 1));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size() || !Unfilter(raw, h, stride, bpp))
        return false;

    CImage image(static_cast<int>(w), static_cast<int>(h), 0);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* px = raw.data() + y * (stride + 1) + 1;
        for (size_t x = 0; x < w; ++x, px += bpp) {
            const uint32_t alpha = bpp == 4 ? px[3] : 0xFFU;
            image.argb[y * w + x] = CColor(px[0], px[1], px[2], static_cast<uint8_t>(alpha));
        }
    }
    *this = std::move(image);
    return true;
}
