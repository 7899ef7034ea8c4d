// CImage's other picture kinds, TGA, BMP and JPEG, decoded by stb_image,
// whose code is compiled here, once, for the whole library. What stb_image
// would get wrong about a damaged file is refused first (CPictureCheck), and
// what it allocates is held to a budget that follows the picture's size.
#include "CImage.h"
#include "CPictureCheck.h"
#include "CStbImage.h"
#include "RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// What stb_image may still allocate on this thread, for the decode under way.
thread_local size_t stbBudget = 0;

// Each block keeps its size in front of it, where stb_image does not look;
// the room taken keeps the block as aligned as malloc's own.
constexpr size_t stbHeader = alignof(std::max_align_t);
static_assert(stbHeader >= sizeof(size_t), "the size fits in front of the block");

size_t& StbSize(void* block)
{
    return *static_cast<size_t*>(static_cast<void*>(static_cast<unsigned char*>(block) - stbHeader));
}

void* StbMalloc(size_t n)
{
    if (n > stbBudget)
        return nullptr;
    // Cleared, so that nothing the decoder leaves unset reads as what memory held before.
    void* base = std::calloc(1, n + stbHeader);
    if (base == nullptr)
        return nullptr;
    stbBudget -= n;
    void* block = static_cast<unsigned char*>(base) + stbHeader;
    StbSize(block) = n;
    return block;
}

void StbFree(void* block)
{
    if (block == nullptr)
        return;
    stbBudget += StbSize(block);
    std::free(static_cast<unsigned char*>(block) - stbHeader);
}

// Only the kinds left out here (PNG, GIF) grow a block; kept so that the
// three hooks stay one set.
[[maybe_unused]] void* StbRealloc(void* block, size_t n)
{
    if (block == nullptr)
        return StbMalloc(n);
    const size_t old = StbSize(block);
    if (n > old && n - old > stbBudget)
        return nullptr;
    void* base = std::realloc(static_cast<unsigned char*>(block) - stbHeader, n + stbHeader);
    if (base == nullptr)
        return nullptr;
    stbBudget = stbBudget + old - n;
    void* grown = static_cast<unsigned char*>(base) + stbHeader;
    StbSize(grown) = n;
    return grown;
}

} // namespace

// The kinds a course ships its textures and photographs in; PNG has a reader
// of its own (CImagePng.cpp), and the rest are left out, with their code.
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
// Files come in through OpenRegularFile(), which refuses pipes and devices.
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(n) StbMalloc(n)
#define STBI_REALLOC(p, n) StbRealloc(p, n)
#define STBI_FREE(p) StbFree(p)
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == CImage::maxSide, "stb_image refuses what ReadPng() refuses");

namespace {

// The largest file read whole: the largest picture uncompressed at 4 bytes a
// pixel, and room for a header, a palette and what may follow the pixels.
constexpr uint64_t maxFileBytes = uint64_t{CImage::maxSide} * CImage::maxSide * 4 + (uint64_t{16} << 20);

// What stb_image may hold at once for a w x h picture: a TGA or BMP is its
// pixels at 4 bytes or fewer, with a palette; a progressive JPEG with 4
// components at worst keeps each as 1 byte a sample and 2 of coefficients,
// its blocks rounded up to whole units of 32 x 32, and the picture besides:
// 16 bytes a pixel covers either, and 1 MiB the tables.
size_t StbBudget(uint32_t w, uint32_t h)
{
    const uint64_t bytes = uint64_t{16} * (w + 32U) * (h + 32U) + (uint64_t{1} << 20);
    return bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes);
}

// Reads the rest of file into bytes, refusing one longer than maxFileBytes;
// false, with why set, when it is longer or cannot be read. Memory follows
// the file's real size, not what its header claims.
bool ReadRest(std::FILE* file, std::vector<uint8_t>& bytes, std::string& why)
{
    const long at = std::ftell(file);
    // A size that does not fit a long (2 GiB on 32-bit systems and Windows) is past the limit.
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        why = std::string("it cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    const long end = std::ftell(file);
    if (end < 0 || static_cast<uint64_t>(end - at) > maxFileBytes) {
        why = "the file is larger than the " + std::to_string(maxFileBytes) + " bytes the largest picture takes";
        return false;
    }
    const auto size = static_cast<size_t>(end - at);
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        why = "there is not enough memory for the file's " + std::to_string(size) + " bytes";
        return false;
    }
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(bytes.data(), 1, size, file) != size) {
        why = "it could not be read to its end";
        return false;
    }
    return true;
}

std::string NoMemory(uint32_t w, uint32_t h)
{
    return "there is not enough memory for its " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
}

// Turns stb_image's short reason into a learner's words.
std::string StbReason(const char* reason, uint32_t w, uint32_t h)
{
    const std::string r = reason != nullptr ? reason : "no reason given";
    if (r == "outofmem")
        return NoMemory(w, h);
    if (r == "progressive jpeg" || r == "only 8-bit" || r == "BMP RLE" || r == "BMP JPEG/PNG")
        return "it is of a kind this reader does not take (" + r + ")";
    return "it is damaged (" + r + ")";
}

} // namespace

std::string CStbImage::Decode(std::vector<uint8_t>& bytes, CImage& picture)
{
    if (bytes.empty())
        return "the file is empty";
    // stb_image counts a file's bytes in an int.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return "the file is larger than the " + std::to_string(INT_MAX) + " bytes this reader takes";
    const CPictureCheck::Verdict verdict = CPictureCheck::Of(bytes.data(), bytes.size());
    if (!verdict.reason.empty())
        return verdict.reason;

    stbBudget = StbBudget(verdict.width, verdict.height);
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 0);
    stbBudget = 0;
    if (decoded == nullptr)
        return StbReason(stbi_failure_reason(), verdict.width, verdict.height);
    // The file is no longer needed, and the picture is about to take as much again.
    std::vector<uint8_t>().swap(bytes);
    if (static_cast<uint32_t>(w) != verdict.width || static_cast<uint32_t>(h) != verdict.height || channels < 1 ||
        channels > 4) {
        stbi_image_free(decoded);
        return "it is damaged (its header reads two ways)";
    }
    std::vector<CColor> colours;
    try {
        colours.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        stbi_image_free(decoded);
        return NoMemory(verdict.width, verdict.height);
    }
    // stb_image's rows run top to bottom, its samples grey, grey and alpha, RGB or RGBA.
    const stbi_uc* sample = decoded;
    for (size_t y = 0; y < static_cast<size_t>(h); ++y) {
        CColor* row = colours.data() + y * static_cast<size_t>(w);
        for (size_t x = 0; x < static_cast<size_t>(w); ++x, sample += channels) {
            const bool grey = channels < 3;
            const uint8_t r = sample[0];
            const uint8_t g = grey ? r : sample[1];
            const uint8_t b = grey ? r : sample[2];
            const uint8_t a = channels == 2 ? sample[1] : channels == 4 ? sample[3] : 0xFF;
            row[verdict.mirrored ? static_cast<size_t>(w) - 1 - x : x] = CColor(r, g, b, a);
        }
    }
    stbi_image_free(decoded);
    picture.width = w;
    picture.height = h;
    picture.pixels = std::move(colours);
    return {};
}

CImage::Result CImage::Read(const std::string& path)
{
    const auto refuse = [&path](const std::string& why) { return Result{"cannot read " + path + ": " + why}; };
    std::string why;
    std::FILE* file = OpenRegularFile(path, why);
    if (file == nullptr)
        return refuse(why);
    static constexpr uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t start[sizeof pngSignature] = {};
    const size_t got = std::fread(start, 1, sizeof start, file);
    if (got == sizeof start && std::memcmp(start, pngSignature, sizeof start) == 0) {
        std::fclose(file);
        return ReadPng(path);
    }
    std::vector<uint8_t> bytes;
    const bool read = std::fseek(file, 0, SEEK_SET) == 0 && ReadRest(file, bytes, why);
    std::fclose(file);
    if (!read)
        return refuse(why.empty() ? "it could not be read" : why);
    why = CStbImage::Decode(bytes, *this);
    if (!why.empty())
        return refuse(why);
    return {};
}
