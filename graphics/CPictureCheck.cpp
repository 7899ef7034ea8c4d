#include "CPictureCheck.h"

#include "CImage.h"

#include <algorithm>

namespace {

using Verdict = CPictureCheck::Verdict;

const char* const cutShort = "its image data ends before its picture does (the file is cut short)";

uint32_t Le16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

uint32_t Be16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}

// Refuses a size that is empty or larger than the library reads; true when it is neither.
bool SizeFits(Verdict& v, uint64_t w, uint64_t h)
{
    if (w == 0 || h == 0) {
        v.reason = "its header gives it no pixels (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    if (w > CImage::maxSide || h > CImage::maxSide) {
        v.reason = "its picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                   std::to_string(CImage::maxSide) + " x " + std::to_string(CImage::maxSide) + " this library reads";
        return false;
    }
    v.width = static_cast<uint32_t>(w);
    v.height = static_cast<uint32_t>(h);
    return true;
}

void BeyondPalette(Verdict& v, uint32_t index, uint32_t entries)
{
    v.reason =
        "a pixel asks for palette entry " + std::to_string(index) + ", and the palette has " + std::to_string(entries);
}

void NotTaken(Verdict& v, const std::string& what)
{
    v.reason = "it is " + what + ", which this reader does not take";
}

// Whether the decoder would take the 18 bytes at p for a TGA header: TGA
// has no signature, so this is what tells one from any other file.
bool LooksLikeTga(const uint8_t* p, size_t size)
{
    if (size < 18 || p[1] > 1)
        return false;
    const uint8_t type = p[2];
    const bool mapped = p[1] == 1;
    if (mapped ? type != 1 && type != 9 : type != 2 && type != 3 && type != 10 && type != 11)
        return false;
    if (mapped && p[7] != 8 && p[7] != 15 && p[7] != 16 && p[7] != 24 && p[7] != 32)
        return false;
    const uint8_t bits = p[16];
    if (mapped ? bits != 8 && bits != 16 : bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    return Le16(p + 12) > 0 && Le16(p + 14) > 0;
}

void CheckTga(Verdict& v, const uint8_t* p, size_t size)
{
    const bool mapped = p[1] == 1;
    const bool rle = p[2] >= 8;
    const bool grey = p[2] == 3 || p[2] == 11;
    const uint32_t bits = p[16];
    if (grey ? bits != 8 && bits != 16 : !mapped && bits == 8) {
        const std::string kind = grey ? "a grey TGA of " : "a true-colour TGA of ";
        return NotTaken(v, kind + std::to_string(bits) + " bits a pixel");
    }
    const uint32_t first = Le16(p + 3);
    const uint32_t entries = Le16(p + 5);
    if (mapped && first != 0)
        return NotTaken(v, "a TGA whose palette starts at entry " + std::to_string(first));
    if (mapped && entries == 0) {
        v.reason = "its palette is empty";
        return;
    }
    if ((p[17] & 0xC0) != 0)
        return NotTaken(v, "a TGA with interleaved rows");
    if (!SizeFits(v, Le16(p + 12), Le16(p + 14)))
        return;
    v.mirrored = (p[17] & 0x10) != 0;
    const size_t paletteBytes = mapped ? entries * ((p[7] + 7U) / 8U) : 0;
    size_t at = 18 + size_t{p[0]} + paletteBytes;
    if (at > size) {
        v.reason = cutShort;
        return;
    }
    const size_t pixelBytes = (bits + 7) / 8;
    const uint64_t count = uint64_t{v.width} * v.height;
    // Walks the packets, or the plain pixels, to the last, looking at each
    // palette index on the way.
    const auto indexAt = [&](size_t i) { return bits == 8 ? uint32_t{p[i]} : Le16(p + i); };
    for (uint64_t done = 0; done < count;) {
        uint64_t run = count - done;
        bool repeat = false;
        if (rle) {
            if (at >= size) {
                v.reason = cutShort;
                return;
            }
            repeat = (p[at] & 0x80) != 0;
            run = std::min<uint64_t>(run, (p[at] & 0x7FU) + 1U);
            ++at;
        }
        const uint64_t stored = repeat ? 1 : run;
        if ((size - at) / pixelBytes < stored) {
            v.reason = cutShort;
            return;
        }
        for (uint64_t i = 0; mapped && i < stored; ++i) {
            const uint32_t index = indexAt(at + static_cast<size_t>(i) * pixelBytes);
            if (index >= entries)
                return BeyondPalette(v, index, entries);
        }
        at += static_cast<size_t>(stored) * pixelBytes;
        done += run;
    }
}

void CheckBmp(Verdict& v, const uint8_t* p, size_t size)
{
    if (size < 26) {
        v.reason = "its header is cut short";
        return;
    }
    const uint32_t offset = Le32(p + 10);
    const uint32_t header = Le32(p + 14);
    if (header != 12 && header != 40 && header != 56 && header != 108 && header != 124)
        return NotTaken(v, "a BMP with a header of " + std::to_string(header) + " bytes");
    if (size < 14 + size_t{header}) {
        v.reason = "its header is cut short";
        return;
    }
    int64_t w = header == 12 ? int64_t{Le16(p + 18)} : int64_t{static_cast<int32_t>(Le32(p + 18))};
    int64_t h = header == 12 ? int64_t{Le16(p + 20)} : int64_t{static_cast<int32_t>(Le32(p + 22))};
    const uint32_t bits = header == 12 ? Le16(p + 24) : Le16(p + 28);
    const uint32_t compression = header == 12 ? 0 : Le32(p + 30);
    if (compression == 1 || compression == 2)
        return NotTaken(v, "a run-length compressed BMP");
    if (compression != 0 && compression != 3)
        return NotTaken(v, "a BMP holding a JPEG or PNG, or compressed in another way");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return NotTaken(v, "a BMP of " + std::to_string(bits) + " bits a pixel");
    if (w < 0) {
        v.reason = "its header gives it a negative width (" + std::to_string(w) + ")";
        return;
    }
    // A negative height is a picture stored from the top down.
    if (!SizeFits(v, static_cast<uint64_t>(w), static_cast<uint64_t>(h < 0 ? -h : h)))
        return;
    w = v.width;
    h = v.height;
    const uint64_t stride = (static_cast<uint64_t>(w) * bits + 31) / 32 * 4;
    if (offset > size || (size - offset) / stride < static_cast<uint64_t>(h)) {
        v.reason = cutShort;
        return;
    }
    if (bits > 8)
        return;
    // The decoder counts the palette from the gap between the header and the pixels.
    const int64_t gap = int64_t{offset} - 14 - (header == 12 ? 24 : header);
    const int64_t entries = header == 12 ? gap / 3 : gap / 4;
    if (entries <= 0 || entries > 256) {
        v.reason = "its palette is " + std::string(entries <= 0 ? "missing" : "longer than 256 entries");
        return;
    }
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* row = p + offset + static_cast<size_t>(y) * stride;
        for (int64_t x = 0; x < w; ++x) {
            const auto bit = static_cast<size_t>(x) * bits;
            const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1U << bits) - 1);
            if (index >= entries)
                return BeyondPalette(v, index, static_cast<uint32_t>(entries));
        }
    }
}

struct JpegFrame {
    bool seen = false;
    bool progressive = false;
    int components = 0;
    uint32_t sampling[4][2] = {};
    // The Huffman tables defined so far, for the first coefficients and for the rest.
    bool tables[2][4] = {};
};

// The fewest bits of image data a JPEG of f's size and sampling can hold:
// every 8 x 8 block of every component takes a Huffman code of one bit at
// least for its first coefficient.
uint64_t FewestBits(const Verdict& v, const JpegFrame& f)
{
    uint32_t most[2] = {1, 1};
    for (int c = 0; c < f.components; ++c) {
        most[0] = std::max(most[0], f.sampling[c][0]);
        most[1] = std::max(most[1], f.sampling[c][1]);
    }
    uint64_t blocks = 0;
    for (int c = 0; c < f.components; ++c) {
        const uint64_t w = (uint64_t{v.width} * f.sampling[c][0] + most[0] - 1) / most[0];
        const uint64_t h = (uint64_t{v.height} * f.sampling[c][1] + most[1] - 1) / most[1];
        blocks += ((w + 7) / 8) * ((h + 7) / 8);
    }
    return blocks;
}

// Reads a frame header's size and sampling; false, with v.reason set, when it is refused.
bool ReadFrame(Verdict& v, JpegFrame& f, uint8_t marker, const uint8_t* s, size_t length)
{
    if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) {
        NotTaken(v, "a lossless, hierarchical or arithmetic-coded JPEG");
        return false;
    }
    if (f.seen) {
        v.reason = "it is damaged (two frame headers)";
        return false;
    }
    if (length < 6) {
        v.reason = "it is damaged (a frame header too short)";
        return false;
    }
    if (s[0] != 8) {
        NotTaken(v, "a JPEG of " + std::to_string(s[0]) + " bits a sample");
        return false;
    }
    f.seen = true;
    f.progressive = marker == 0xC2;
    f.components = s[5];
    if (f.components != 1 && f.components != 3 && f.components != 4) {
        v.reason = "it is damaged (a frame of " + std::to_string(f.components) + " components)";
        return false;
    }
    if (length < 6 + 3 * size_t(f.components)) {
        v.reason = "it is damaged (a frame header too short)";
        return false;
    }
    for (int c = 0; c < f.components; ++c) {
        const uint32_t sampling = s[6 + 3 * c + 1];
        f.sampling[c][0] = std::clamp(sampling >> 4, 1U, 4U);
        f.sampling[c][1] = std::clamp(sampling & 15, 1U, 4U);
    }
    return SizeFits(v, Be16(s + 3), Be16(s + 1));
}

// Whether each Huffman table in a segment of length bytes at s has no more
// than the 256 codes a table can have, and fits in the segment: the decoder
// stores as many as the table's counts add up to, up to 4080, in room for 256.
bool HuffmanTablesFit(Verdict& v, JpegFrame& f, const uint8_t* s, size_t length)
{
    for (size_t at = 0; at < length;) {
        if (length - at < 17) {
            v.reason = "it is damaged (a Huffman table cut short)";
            return false;
        }
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i)
            codes += s[at + i];
        if (codes > 256) {
            v.reason = "it is damaged (a Huffman table of " + std::to_string(codes) + " codes, more than 256)";
            return false;
        }
        if (s[at] >> 4 <= 1 && (s[at] & 15) <= 3)
            f.tables[s[at] >> 4][s[at] & 15] = true;
        at += 17 + codes;
        if (at > length) {
            v.reason = "it is damaged (a Huffman table cut short)";
            return false;
        }
    }
    return true;
}

// Whether every Huffman table the scan header of length bytes at s decodes
// with was defined before it: the decoder would read one never defined from
// memory it never set.
bool ScanTablesDefined(Verdict& v, const JpegFrame& f, const uint8_t* s, size_t length)
{
    const size_t count = length > 0 ? s[0] : 0;
    if (length < 4 + 2 * count) {
        v.reason = "it is damaged (a scan header cut short)";
        return false;
    }
    const uint8_t first = s[1 + 2 * count];
    const uint8_t refining = s[3 + 2 * count] >> 4;
    // A progressive file codes the first coefficients apart from the rest, and refines them uncoded.
    const bool dc = !f.progressive || (first == 0 && refining == 0);
    const bool ac = !f.progressive || first > 0;
    for (size_t c = 0; c < count; ++c) {
        const uint8_t tables = s[2 + 2 * c];
        if ((dc && (tables >> 4) <= 3 && !f.tables[0][tables >> 4]) ||
            (ac && (tables & 15) <= 3 && !f.tables[1][tables & 15])) {
            v.reason = "it is damaged (a scan uses a Huffman table the file does not define)";
            return false;
        }
    }
    return true;
}

// The most scans a JPEG may have. The decoder walks every block of the
// picture in each, so that a few hundred bytes of a scan cost as much time as
// the whole picture: a file of many empty ones would keep it for minutes.
// Encoders write at most a few dozen.
constexpr int maxScans = 100;

void CheckJpeg(Verdict& v, const uint8_t* p, size_t size)
{
    JpegFrame frame;
    int scans = 0;
    uint64_t dataBytes = 0;
    size_t at = 2;
    while (true) {
        // Markers may be padded with any number of 0xFF.
        while (at < size && p[at] == 0xFF && at + 1 < size && p[at + 1] == 0xFF)
            ++at;
        if (at + 1 >= size) {
            v.reason = cutShort;
            return;
        }
        if (p[at] != 0xFF) {
            v.reason = "it is damaged (bytes where a marker should be)";
            return;
        }
        const uint8_t marker = p[at + 1];
        at += 2;
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > size || at + Be16(p + at) > size) {
            v.reason = cutShort;
            return;
        }
        const size_t length = Be16(p + at);
        if (length < 2) {
            v.reason = "it is damaged (a part of length " + std::to_string(length) + ")";
            return;
        }
        if (marker == 0xC4 && !HuffmanTablesFit(v, frame, p + at + 2, length - 2))
            return;
        if (marker == 0xDA && ++scans > maxScans)
            return NotTaken(v, "a JPEG of more than " + std::to_string(maxScans) + " scans");
        if (marker == 0xDA && !ScanTablesDefined(v, frame, p + at + 2, length - 2))
            return;
        const bool frameMarker = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameMarker && !ReadFrame(v, frame, marker, p + at + 2, length - 2))
            return;
        at += length;
        if (marker != 0xDA)
            continue;
        // The scan's coded data, up to the next marker that is not a restart,
        // read as the decoder reads it: a 0xFF, after any number of 0xFF fill
        // bytes, followed by a 0 is one data byte, so that FF FF 00 is data
        // too, and what follows it is read as data, not skipped as a part.
        while (at < size) {
            if (p[at] != 0xFF) {
                ++dataBytes;
                ++at;
                continue;
            }
            size_t next = at + 1;
            while (next < size && p[next] == 0xFF)
                ++next;
            if (next < size && p[next] == 0x00) {
                ++dataBytes;
                at = next + 1;
            } else if (next < size && p[next] >= 0xD0 && p[next] <= 0xD7) {
                at = next + 1;
            } else {
                break;
            }
        }
    }
    if (!frame.seen) {
        v.reason = "it is damaged (it has no frame header)";
        return;
    }
    if (dataBytes * 8 < FewestBits(v, frame))
        v.reason = cutShort;
}

} // namespace

CPictureCheck::Verdict CPictureCheck::Of(const uint8_t* bytes, size_t size)
{
    Verdict v;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        CheckJpeg(v, bytes, size);
    } else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        CheckBmp(v, bytes, size);
    } else if (LooksLikeTga(bytes, size)) {
        CheckTga(v, bytes, size);
    } else {
        v.reason = "it is not a picture of a kind this library reads (PNG, TGA, BMP or JPEG)";
    }
    return v;
}
