// The layouts are the formats' own; PictureBytes.h says what each makes.
#include "PictureBytes.h"

#include <cstdio>

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Le16(uint32_t v)
{
    // The casts keep the low 16 bits, so 65537 is written as 1.
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

Bytes Le32(uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

Bytes Tga(uint8_t type, uint8_t bits, uint8_t descriptor, uint32_t w, uint32_t h, uint32_t entries, uint8_t mapBits,
          uint32_t first)
{
    // Le32(0) fills both 16-bit origin fields, which makes 18 bytes in all; the caller appends
    // palette and pixels.
    return Bytes{0, entries > 0 ? uint8_t{1} : uint8_t{0}, type} + Le16(first) + Le16(entries) + Bytes{mapBits} +
           Le32(0) + Le16(w) + Le16(h) + Bytes{bits, descriptor};
}

Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& palette, const Bytes& rows, uint32_t compression)
{
    const auto offset = static_cast<uint32_t>(14 + 40 + palette.size());
    // Both sizes come from rows, not from w and h. A negative h keeps its two's complement bits:
    // -2 is stored as 0xFFFFFFFE.
    return Bytes{'B', 'M'} + Le32(offset + static_cast<uint32_t>(rows.size())) + Le32(0) + Le32(offset) + Le32(40) +
           Le32(static_cast<uint32_t>(w)) + Le32(static_cast<uint32_t>(h)) + Le16(1) + Le16(bits) + Le32(compression) +
           Le32(static_cast<uint32_t>(rows.size())) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) + palette + rows;
}

Bytes Jpeg(uint16_t w, uint16_t h, uint8_t precision, const Bytes& data)
{
    // The length 0x43 is 67: itself (2), the table number (1) and 64 entries.
    Bytes quantisation = {0xFF, 0xDB, 0x00, 0x43, 0x00};
    quantisation.resize(quantisation.size() + 64, 1);
    const Bytes frame = {0xFF,
                         0xC0,
                         0x00,
                         0x0B,
                         precision,
                         static_cast<uint8_t>(h >> 8),
                         static_cast<uint8_t>(h),
                         static_cast<uint8_t>(w >> 8),
                         static_cast<uint8_t>(w),
                         0x01,
                         0x01,
                         0x11,
                         0x00};
    // Sixteen counts, one per code length, precede the symbols: two codes of one bit, then none
    // longer. The length is 2 + 1 + 16 + 2 = 21.
    Bytes dc = {0xFF, 0xC4, 0x00, 0x15, 0x00, 2};
    dc.resize(dc.size() + 15, 0);
    dc = dc + Bytes{0x09, 0x0A};
    Bytes ac = {0xFF, 0xC4, 0x00, 0x14, 0x10, 1};
    ac.resize(ac.size() + 15, 0);
    ac.push_back(0x00);
    const Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    // The default data reads as 0 100000000 (category 9, +256), 0 (end), 1 0111111111 (category
    // 10, 511 - 1023 = -512), 0 (end) and a padding 1. Since data goes in unchanged, the caller
    // must stuff a 0xFF itself.
    return Bytes{0xFF, 0xD8} + quantisation + frame + dc + ac + scan + data + Bytes{0xFF, 0xD9};
}

bool WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}
