// CImage's PNG files: reading them, refusing what the format forbids, and
// saving them so that a save never leaves half a picture behind.
#include "CImage.h"
#include "RegularFile.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Files are opened and replaced with POSIX calls where there are any: they
// let a read refuse a pipe without waiting on it, and a save keep the file's
// mode and leave nothing behind when the program is killed halfway. Windows
// has no pipes among file names and no such modes, and std::filesystem does.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// Reads from the file, and watches the chunks go by: once the picture is
// complete, libpng lets pass what the format forbids after the image data
// (more image data, a palette or transparency, unknown critical chunks).
void ReadFromFile(png_structp png, png_bytep data, size_t length)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, state->file) != length)
        png_error(png, "Read Error");
    if ((png_get_io_state(png) & PNG_IO_CHUNK_HDR) == 0 || length != 8)
        return;
    const png_const_bytep name = data + 4;
    if (std::memcmp(name, "IDAT", 4) == 0) {
        if (state->afterData)
            png_error(png, "IDAT: image data split by another chunk");
        state->sawData = true;
        return;
    }
    if (!state->sawData)
        return;
    state->afterData = true;
    char message[64];
    if (std::memcmp(name, "PLTE", 4) == 0 || std::memcmp(name, "tRNS", 4) == 0) {
        std::snprintf(message, sizeof message, "%.4s: out of place after the image data", name);
        png_error(png, message);
    }
    // A critical chunk has an upper-case first letter; IEND is the one that may follow the data.
    if ((name[0] & 0x20) == 0 && std::memcmp(name, "IEND", 4) != 0) {
        std::snprintf(message, sizeof message, "%.4s: unknown critical chunk after the image data", name);
        png_error(png, message);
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

// A name in folder that no other writer picks. Short, so that it fits in the
// folder wherever the picture's own name does.
fs::path ShortNameIn(const fs::path& folder)
{
    std::random_device random;
    char name[16];
    std::snprintf(name, sizeof name, ".png-%08x", random());
    return folder / name;
}

// What a save replaces: path, or where the symbolic link at path leads,
// through every link on the way, so that the links stay links. Sets loop
// when the links go round.
fs::path WrittenThrough(const fs::path& path, bool& loop)
{
    fs::path at = path;
    // The system's own limit on the links a name may pass through.
    constexpr int maxLinks = 40;
    for (int hops = 0; hops < maxLinks; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            return at;
        const fs::path to = fs::read_symlink(at, error);
        if (error)
            return at;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    loop = true;
    return at;
}

// A save's bytes on their way to the picture's name.
struct Temporary {
    std::FILE* file = nullptr;
    // Its name beside the picture; empty while it has none.
    fs::path name;
    // The folder it is in.
    fs::path folder;
};

#ifndef _WIN32

// Opens a file in t.folder for a save, with the mode and owner of old (or
// of a new file when it is null): unnamed where the file system makes such
// files, so that a program killed before the save is done leaves nothing;
// else under a short name. Returns false with errno set.
bool OpenTemporary(Temporary& t, const struct stat* old)
{
    const std::string folder = t.folder.empty() ? "." : t.folder.string();
    int fd = -1;
    // O_TMPFILE is Linux's alone; elsewhere the save takes a short name.
#ifdef O_TMPFILE
    // Not every file system has unnamed files (some network ones do not).
    fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        t.name = ShortNameIn(t.folder);
        fd = open(t.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        t.name.clear();
        return false;
    }
    // Only root may give a file to another owner; anyone else's save stays theirs.
    if (old != nullptr && fchown(fd, old->st_uid, old->st_gid) != 0)
        errno = 0;
    if (old == nullptr || fchmod(fd, old->st_mode & 07777) == 0)
        t.file = fdopen(fd, "wb");
    if (t.file != nullptr)
        return true;
    const int error = errno;
    close(fd);
    if (!t.name.empty())
        unlink(t.name.c_str());
    t.name.clear();
    errno = error;
    return false;
}

// Makes the written bytes last and gives an unnamed file a name; errno when it cannot.
int Settle(Temporary& t)
{
    if (fsync(fileno(t.file)) != 0)
        return errno;
    if (!t.name.empty())
        return 0;
    // A name to rename from, which the file holds only for the moment between the two calls.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fileno(t.file));
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path name = ShortNameIn(t.folder);
        int linked = linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        // AT_EMPTY_PATH, linking a descriptor itself, is Linux's alone too.
#ifdef AT_EMPTY_PATH
        // Where /proc is missing; the kernel allows it to few.
        if (linked != 0 && errno != EEXIST)
            linked = linkat(fileno(t.file), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
#endif
        if (linked == 0) {
            t.name = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

#else

bool OpenTemporary(Temporary& t)
{
    t.name = ShortNameIn(t.folder);
    t.file = std::fopen(t.name.string().c_str(), "wb");
    if (t.file == nullptr)
        t.name.clear();
    return t.file != nullptr;
}

int Settle(Temporary&)
{
    return 0;
}

#endif

} // namespace

CImage::Result CImage::WritePng(const std::string& path) const
{
    return WritePng(path, pixels.data(), width, height);
}

CImage::Result CImage::WritePng(const std::string& path, const CColor* colours, int32_t w, int32_t h)
{
    const auto refuse = [&path](const std::string& why) { return Result{"cannot write " + path + ": " + why}; };
    if (colours == nullptr || w <= 0 || h <= 0)
        return refuse("the picture is empty (" + std::to_string(w) + " x " + std::to_string(h) + " pixels)");
    if (static_cast<uint32_t>(w) > maxSide || static_cast<uint32_t>(h) > maxSide) {
        return refuse(std::to_string(w) + " x " + std::to_string(h) + " pixels is more than the " +
                      std::to_string(maxSide) + " x " + std::to_string(maxSide) + " a PNG of this library can be");
    }
    bool loop = false;
    const fs::path target = WrittenThrough(path, loop);
    if (loop)
        return refuse("its name is a loop of symbolic links");
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return refuse("it is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status))
        return refuse("it is not a regular file (a device, a pipe or a socket), so it is not replaced");

    Temporary t;
    t.folder = target.parent_path();
#ifndef _WIN32
    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;
    const bool opened = OpenTemporary(t, existed ? &old : nullptr);
#else
    const bool opened = OpenTemporary(t);
#endif
    if (!opened) {
        const int why = errno;
        const fs::path folder = t.folder.empty() ? fs::path(".") : t.folder;
        if (!fs::is_directory(folder, error))
            return refuse("there is no folder " + folder.string());
        return refuse("cannot create a file in " + folder.string() + " (" + std::strerror(why) + ")");
    }
    PngState state;
    state.file = t.file;
    const bool encoded = EncodeRgba(state, colours, w, h);
    if (encoded && std::fflush(t.file) != 0)
        state.writeErrno = errno;
    if (encoded && state.writeErrno == 0)
        state.writeErrno = Settle(t);
    const bool closed = std::fclose(t.file) == 0;
    if (!encoded || state.writeErrno != 0 || !closed) {
        if (!t.name.empty())
            fs::remove(t.name, error);
        const std::string why = state.writeErrno != 0 ? std::strerror(state.writeErrno) : state.message;
        return refuse("writing failed (" + why + "); the file that was there is unchanged");
    }
    std::error_code renamed;
    fs::rename(t.name, target, renamed);
    if (renamed) {
        fs::remove(t.name, error);
        return refuse("cannot replace it (" + renamed.message() + "); the file that was there is unchanged");
    }
    return {};
}

namespace {

// Turns libpng's message into a learner's words; what it cannot place is
// passed on after "damaged".
std::string Damage(const char* message)
{
    const std::string m = message;
    const auto has = [&m](const char* part) { return m.find(part) != std::string::npos; };
    if (m == "Read Error" || has("Not enough image data") || has("Not enough compressed data")) {
        return "its image data ends before its picture does (the file is cut short, or another part interrupts "
               "the image data)";
    }
    if (has("CRC error"))
        return "a checksum does not match (" + m + "): the file was damaged or changed";
    if (has("unknown critical chunk") || has("unhandled critical chunk"))
        return "it holds a part this reader must understand but does not (" + m + ")";
    if (has("out of place") || has("Too many IDATs") || has("Missing IHDR") || has("Missing PLTE") ||
        has("split by another chunk")) {
        return "its parts are in an order the format forbids (" + m + ")";
    }
    // What is left of the image data's messages is about its compressed stream.
    const std::string idat = "IDAT: ";
    if (m.rfind(idat, 0) == 0) {
        if (has("Too much image data") || has("Extra compressed data"))
            return "it holds more image data than its picture takes (" + m + ")";
        return "its compressed image data is damaged (" + m.substr(idat.size()) + ")";
    }
    return "it is damaged (" + m + ")";
}

struct Decoded {
    PngState state;
    uint32_t width = 0;
    uint32_t height = 0;
    bool interlaced = false;
    // The pixels in the order decoded: an interlaced picture's passes one
    // after the other, each row by row.
    std::vector<CColor> pixels;
    // The row libpng decodes into, as wide as the picture even for a pass:
    // CColors, or a palette picture's indices.
    std::vector<png_byte> row;
    // What each palette index stands for.
    CColor palette[256];
    int paletteSize = 0;
    // Why the file was refused; empty when it was read.
    std::string reason;
};

// Makes v n long; false, with v as it was, when memory runs out.
template <typename T>
bool Resize(std::vector<T>& v, size_t n, size_t capacity)
{
    try {
        if (v.capacity() < n)
            v.reserve(capacity);
        v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Makes room for count more decoded pixels, the next row, so that memory
// follows the rows libpng has actually reached: capacity doubles as they
// arrive, until they make a quarter of the picture, when it becomes the
// whole picture at once. So what is held is at most four times the rows
// decoded, and growing never holds more than the picture and a quarter
// (doubling to the end could hold twice the picture, the old array and the
// new, for a height just past a power of two). False when memory runs out.
bool GrowRow(Decoded& d, size_t count)
{
    const size_t whole = static_cast<size_t>(d.width) * d.height;
    const size_t needed = d.pixels.size() + count;
    const size_t doubled = std::max(needed, 2 * d.pixels.capacity());
    return Resize(d.pixels, needed, needed >= whole / 4 ? whole : std::min(whole, doubled));
}

std::string NoMemory(const Decoded& d)
{
    return "there is not enough memory for its " + std::to_string(d.width) + " x " + std::to_string(d.height) +
           " pixels";
}

// Turns the row of palette indices into colours, refusing an index beyond
// the palette (libpng would make it opaque black).
void MapPalette(png_structp png, Decoded& d, CColor* out, uint32_t count)
{
    for (uint32_t x = 0; x < count; ++x) {
        const int index = d.row[x];
        if (index >= d.paletteSize) {
            d.reason = "a pixel asks for palette entry " + std::to_string(index) + ", and the palette has " +
                       std::to_string(d.paletteSize);
            png_error(png, "palette index beyond the palette");
        }
        out[x] = d.palette[index];
    }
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
    // Every ancillary chunk but tRNS is skipped unread; what is left is the
    // picture itself, where the format's minor breaches, such as image data
    // after another chunk, are errors too, and so is a checksum that does not
    // match in any chunk: a damaged tRNS would change the pixels.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_benign_errors(png, 0);
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_ERROR_QUIT);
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
    const bool palette = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (palette) {
        // The indices as bytes, looked up here, where an index beyond the palette is seen.
        png_set_packing(png);
        png_colorp entries = nullptr;
        png_get_PLTE(png, info, &entries, &d.paletteSize);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        for (int i = 0; i < d.paletteSize; ++i) {
            d.palette[i] = CColor(entries[i].red, entries[i].green, entries[i].blue,
                                  i < alphaCount && alphas != nullptr ? alphas[i] : 0xFF);
        }
    } else {
        // Every other kind becomes 8-bit B, G, R, A in memory: a CColor.
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
    }
    // The passes come as the small pictures they are, so that each costs
    // what it holds; ReadPng() lays them out once all are there.
    d.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(d.width) * (palette ? 1 : sizeof(CColor));
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row layout");
    if (!Resize(d.row, rowBytes, rowBytes)) {
        d.reason = NoMemory(d);
        png_error(png, "out of memory");
    }
    for (int pass = 0; pass < (d.interlaced ? 7 : 1); ++pass) {
        const uint32_t columns = d.interlaced ? PNG_PASS_COLS(d.width, pass) : d.width;
        const uint32_t rows = d.interlaced ? PNG_PASS_ROWS(d.height, pass) : d.height;
        // libpng skips a pass with no pixels.
        for (uint32_t y = 0; columns > 0 && y < rows; ++y) {
            if (!GrowRow(d, columns)) {
                d.reason = NoMemory(d);
                png_error(png, "out of memory");
            }
            CColor* row = d.pixels.data() + d.pixels.size() - columns;
            png_read_row(png, d.row.data(), nullptr);
            if (palette) {
                MapPalette(png, d, row, columns);
            } else {
                std::memcpy(row, d.row.data(), columns * sizeof(CColor));
            }
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Lays an interlaced picture's passes out as the picture; false when memory runs out.
bool Deinterlace(Decoded& d)
{
    std::vector<CColor> picture;
    const size_t whole = static_cast<size_t>(d.width) * d.height;
    if (!Resize(picture, whole, whole))
        return false;
    size_t from = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint32_t columns = PNG_PASS_COLS(d.width, pass);
        const uint32_t rows = columns > 0 ? PNG_PASS_ROWS(d.height, pass) : 0;
        for (uint32_t r = 0; r < rows; ++r) {
            const size_t y = PNG_PASS_START_ROW(pass) + static_cast<size_t>(r) * PNG_PASS_ROW_OFFSET(pass);
            for (uint32_t c = 0; c < columns; ++c) {
                const size_t x = PNG_PASS_START_COL(pass) + static_cast<size_t>(c) * PNG_PASS_COL_OFFSET(pass);
                picture[x + y * d.width] = d.pixels[from++];
            }
        }
    }
    d.pixels = std::move(picture);
    return true;
}

} // namespace

CImage::Result CImage::ReadPng(const std::string& path)
{
    const auto refuse = [&path](const std::string& why) { return Result{"cannot read " + path + ": " + why}; };
    Decoded d;
    std::string why;
    d.state.file = OpenRegularFile(path, why);
    if (d.state.file == nullptr)
        return refuse(why);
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
    if (d.interlaced && !Deinterlace(d))
        return refuse(NoMemory(d));
    width = static_cast<int>(d.width);
    height = static_cast<int>(d.height);
    pixels = std::move(d.pixels);
    return {};
}
