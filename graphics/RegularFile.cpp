// Opening a file to read only when it is a regular one, for the readers of
// pictures and models.
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

// POSIX calls where there are any: they let a read refuse a pipe without
// waiting on it. Windows has no pipes among file names, and std::filesystem
// says what a name is.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::FILE* OpenRegularFile(const std::string& path, std::string& why)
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
    namespace fs = std::filesystem;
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
