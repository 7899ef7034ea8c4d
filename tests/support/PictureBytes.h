#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files byte by byte, for the tests of CImage::Read(): each header
// laid out field by field as its format has it, so that a test can write any
// file, whole or damaged, beside the pixels it must read as.

using Bytes = std::vector<uint8_t>;

// a followed by b.
Bytes operator+(Bytes a, const Bytes& b);

// v as 2 or 4 bytes, the lowest first.
Bytes Le16(uint32_t v);
Bytes Le32(uint32_t v);

// A TGA header for a w x h picture of the given image type, bits a pixel and
// descriptor (bit 5 rows from the top, bit 4 from the right); entries
// palette entries of mapBits bits, numbered from first, make it a palette file.
Bytes Tga(uint8_t type, uint8_t bits, uint8_t descriptor, uint32_t w = 3, uint32_t h = 2, uint32_t entries = 0,
          uint8_t mapBits = 0, uint32_t first = 0);

// A BMP with a 40-byte header for w x h (a negative h is stored from the
// top), its palette and its rows, each padded to 4 bytes by the caller.
Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& palette, const Bytes& rows, uint32_t compression = 0);

// A grey baseline JPEG, by default 16 x 8: two blocks whose first
// coefficients are +256 and -256 (a difference of -512), so that the left
// block is 128 + 256 / 8 = 160 and the right one 128 - 256 / 8 = 96, through a
// quantisation table of ones and Huffman tables of the fewest codes:
// categories 9 and 10 as 0 and 1, the end of a block as 0. Its tables start
// 84 bytes in, the DC table's 23 bytes before the AC table's 22.
Bytes Jpeg(uint16_t w = 16, uint16_t h = 8, uint8_t precision = 8, const Bytes& data = {0x40, 0x17, 0xFD});

// Writes bytes as the file at path; false when it cannot.
bool WriteBytes(const std::string& path, const Bytes& bytes);
