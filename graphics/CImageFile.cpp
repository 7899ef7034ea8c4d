#include "CImageFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

// Files are opened with POSIX calls where there are any: they let a read
// refuse a pipe without waiting on it. Windows has no pipes among file names,
// and std::filesystem tells a regular file there.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

std::FILE* CImageFile::OpenRegular(const std::string& path, std::string& why)
{
    const char* notRegular = "it is not a regular file (a device, a pipe or a socket), so it is not read";
#ifndef _WIN32
    const auto failed = [&why](int error) {
        why = error == ENOENT || error == ENOTDIR ? "there is no such file"
              : error == ELOOP                    ? "its name is a loop of symbolic links"
              : error == EACCES                   ? std::string("it may not be read (") + std::strerror(error) + ")"
                                                  : std::string("it cannot be opened (") + std::strerror(error) + ")";
        return nullptr;
    };
    const auto kind = [&why, notRegular](const struct stat& st) {
        why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : notRegular;
        return nullptr;
    };
    // A device is refused before it is opened, which for some has effects of its own.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return kind(st);
    // The name can turn into a pipe between the look and the open, and an
    // open of a pipe waits for a writer: opened without waiting, then looked at again.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        return S_ISREG(st.st_mode) ? failed(error) : kind(st);
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        return failed(error);
    }
    return file;
#else
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        why = "there is no such file";
        return nullptr;
    }
    if (!fs::is_regular_file(status)) {
        why = fs::is_directory(status) ? "it is a folder, not a file" : notRegular;
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return file;
#endif
}

bool CImageFile::ReadRest(std::FILE* file, uint64_t limit, std::vector<uint8_t>& bytes, std::string& why)
{
    const long at = std::ftell(file);
    // A size that does not fit a long (2 GiB on 32-bit systems and Windows) is past any limit.
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        why = std::string("it cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    const long end = std::ftell(file);
    if (end < 0 || static_cast<uint64_t>(end - at) > limit) {
        why = "the file is larger than the " + std::to_string(limit) + " bytes the largest picture takes";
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
