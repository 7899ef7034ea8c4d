#include "CImage.h"

#include "CScreen.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

CImage::CImage(int32_t w, int32_t h, uint32_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), CColor(fill))
{
}

CImage CImage::FromScreen(const CScreen& screen)
{
    if (screen.Pixels() == nullptr || screen.Width() <= 0 || screen.Height() <= 0)
        return {};
    CImage image;
    image.width = screen.Width();
    image.height = screen.Height();
    image.pixels.assign(screen.Pixels(),
                        screen.Pixels() + static_cast<size_t>(screen.Width()) * static_cast<size_t>(screen.Height()));
    return image;
}

int CImage::Count(uint32_t v) const
{
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), CColor(v)));
}

namespace {

namespace fs = std::filesystem;

// libpng reports errors through a longjmp. Everything that must survive one
// lives here, outside the function that calls setjmp, whose own locals are
// all plain values set before it.
struct PngState {
    std::FILE* file = nullptr;
    // libpng's message for the error that ended the work, or the write's errno.
    char message[200] = {};
    int writeErrno = 0;
    // Whether the reader has met image data, and another chunk after it.
    bool sawData = false;
    bool afterData = false;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are about chunks this reader ignores anyway.
void OnPngWarning(png_structp, png_const_charp) {}

// Reads from the file, and watches the chunks go by: libpng lets image data
// that resumes after another chunk pass once the picture is complete.
void ReadFromFile(png_structp png, png_bytep data, size_t length)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, state->file) != length)
        png_error(png, "Read Error");
    if ((png_get_io_state(png) & PNG_IO_CHUNK_HDR) == 0 || length != 8)
        return;
    if (std::memcmp(data + 4, "IDAT", 4) == 0) {
        if (state->afterData)
            png_error(png, "IDAT: image data split by another chunk");
        state->sawData = true;
    } else if (state->sawData) {
        state->afterData = true;
    }
}

void WriteToFile(png_structp png, png_bytep data, size_t length)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, state->file) != length) {
        state->writeErrno = errno;
        png_error(png, "write failed");
    }
}

void FlushFile(png_structp png)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (std::fflush(state->file) != 0) {
        state->writeErrno = errno;
        png_error(png, "write failed");
    }
}

// Encodes w × h pixels into state.file as 8-bit RGBA; false after an error.
bool EncodeRgba(PngState& state, const CColor* pixels, int w, int h)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &state, WriteToFile, FlushFile);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A CColor sits in memory as b, g, r, a: swapping red and blue makes RGBA.
    png_set_bgr(png);
    for (int y = 0; y < h; ++y) {
        // libpng reads the row through a non-const pointer but does not change it.
        auto* row =
            reinterpret_cast<png_bytep>(const_cast<CColor*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(w)));
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A name beside path that no other writer picks: path's own name with a random suffix.
fs::path TemporaryBeside(const fs::path& path)
{
    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.partial", random());
    fs::path temporary = path;
    temporary += suffix;
    return temporary;
}

} // namespace

CImage::Result CImage::WritePng(const std::string& path) const
{
    return WritePng(path, pixels.data(), width, height);
}

CImage::Result CImage::WritePng(const std::string& path, const CColor* colours, int32_t w, int32_t h)
{
    if (colours == nullptr || w <= 0 || h <= 0) {
        return {"cannot write " + path + ": the picture is empty (" + std::to_string(w) + " x " + std::to_string(h) +
                " pixels)"};
    }
    if (static_cast<uint32_t>(w) > maxSide || static_cast<uint32_t>(h) > maxSide) {
        return {"cannot write " + path + ": " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels is more than the " + std::to_string(maxSide) + " x " + std::to_string(maxSide) +
                " a PNG of this library can be"};
    }
    const fs::path target(path);
    const fs::path temporary = TemporaryBeside(target);
    PngState state;
    state.file = std::fopen(temporary.string().c_str(), "wb");
    if (state.file == nullptr) {
        const int error = errno;
        fs::path folder = target.parent_path();
        if (folder.empty())
            folder = ".";
        std::error_code ignored;
        if (!fs::is_directory(folder, ignored))
            return {"cannot write " + path + ": there is no folder " + folder.string()};
        return {"cannot write " + path + ": cannot create a file in " + folder.string() + " (" + std::strerror(error) +
                ")"};
    }
    const bool encoded = EncodeRgba(state, colours, w, h);
    if (encoded && std::fflush(state.file) != 0)
        state.writeErrno = errno;
    const bool closed = std::fclose(state.file) == 0;
    if (!encoded || state.writeErrno != 0 || !closed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        const std::string why = state.writeErrno != 0 ? std::strerror(state.writeErrno) : state.message;
        return {"cannot write " + path + ": writing failed (" + why + "); the file that was there is unchanged"};
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return {"cannot write " + path + ": cannot replace it (" + renamed.message() +
                "); the file that was there is unchanged"};
    }
    return {};
}

namespace {

// Turns libpng's message into a learner's words; what it cannot place is
// passed on after "damaged".
std::string Damage(const char* message)
{
    const std::string m = message;
    if (m == "Read Error" || m.find("Not enough image data") != std::string::npos ||
        m.find("Not enough compressed data") != std::string::npos) {
        return "its image data ends before its picture does (the file is cut short, or another part interrupts "
               "the image data)";
    }
    if (m.find("CRC error") != std::string::npos) {
        return "a checksum does not match (" + m + "): the file was damaged or changed";
    }
    if (m.find("unknown critical chunk") != std::string::npos ||
        m.find("unhandled critical chunk") != std::string::npos) {
        return "it holds a part this reader must understand but does not (" + m + ")";
    }
    if (m.find("out of place") != std::string::npos || m.find("Too many IDATs") != std::string::npos ||
        m.find("Missing IHDR") != std::string::npos || m.find("Missing PLTE") != std::string::npos ||
        m.find("IDAT") != std::string::npos) {
        return "its parts are in an order the format forbids (" + m + ")";
    }
    return "it is damaged (" + m + ")";
}

struct Decoded {
    PngState state;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<CColor> pixels;
    // Why the file was refused; empty when it was read.
    std::string reason;
};

// Grows the picture to hold rows [0, rows), so that memory follows the rows
// libpng has actually reached.
CColor* Row(Decoded& d, uint32_t y)
{
    const size_t needed = (static_cast<size_t>(y) + 1) * d.width;
    if (d.pixels.size() < needed) {
        if (d.pixels.capacity() < needed)
            d.pixels.reserve(std::max(needed, 2 * d.pixels.capacity()));
        d.pixels.resize(needed);
    }
    return d.pixels.data() + static_cast<size_t>(y) * d.width;
}

// Decodes d.state.file into d; false, with d.reason or d.state.message set, on refusal.
bool Decode(Decoded& d)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.state, OnPngError, OnPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &d.state, ReadFromFile);
    // The size is checked below, in words of this library's own.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Every ancillary chunk but tRNS is skipped unread (its trouble cannot
    // refuse a picture); what is left is the picture itself, where the
    // format's minor breaches, such as image data after another chunk,
    // are errors too.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_benign_errors(png, 0);
    png_set_chunk_malloc_max(png, 1U << 20);
    png_read_info(png, info);

    d.width = png_get_image_width(png, info);
    d.height = png_get_image_height(png, info);
    if (d.width > CImage::maxSide || d.height > CImage::maxSide) {
        d.reason = "its picture is " + std::to_string(d.width) + " x " + std::to_string(d.height) +
                   " pixels, more than the " + std::to_string(CImage::maxSide) + " x " +
                   std::to_string(CImage::maxSide) + " this library reads";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Every kind becomes 8-bit B, G, R, A in memory: a CColor.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(d.width) * sizeof(CColor))
        png_error(png, "unexpected row layout");
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < d.height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(Row(d, y)), nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

CImage::Result CImage::ReadPng(const std::string& path)
{
    const auto refuse = [&path](const std::string& why) { return Result{"cannot read " + path + ": " + why}; };
    // A device or a pipe is refused before it is opened: /dev/zero never
    // ends and opening a FIFO waits for a writer.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return refuse("there is no such file");
    if (fs::is_directory(status))
        return refuse("it is a folder, not a file");
    if (!fs::is_regular_file(status))
        return refuse("it is not a regular file (a device, a pipe or a socket), so it is not read");
    Decoded d;
    d.state.file = std::fopen(path.c_str(), "rb");
    if (d.state.file == nullptr)
        return refuse(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    png_byte signature[8] = {};
    const size_t got = std::fread(signature, 1, sizeof signature, d.state.file);
    if (got < sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(d.state.file);
        return refuse(got == 0 ? "the file is empty" : "it is not a PNG file (it does not begin with PNG's signature)");
    }
    std::rewind(d.state.file);
    const bool decoded = Decode(d);
    std::fclose(d.state.file);
    if (!decoded)
        return refuse(!d.reason.empty() ? d.reason : Damage(d.state.message));
    width = static_cast<int>(d.width);
    height = static_cast<int>(d.height);
    d.pixels.resize(static_cast<size_t>(d.width) * d.height);
    pixels = std::move(d.pixels);
    return {};
}
