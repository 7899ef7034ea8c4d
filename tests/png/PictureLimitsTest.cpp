// What CImage::Read() costs and waits for, which needs a POSIX system: a
// header's claim of a huge picture, backed by a few bytes, is refused before
// the decoder allocates it, and a pipe is refused without waiting.

#include "CTestFolder.h"
#include "PictureBytes.h"

#include "graphics/CImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// AddressSanitizer reserves terabytes of address space, which a limit on it would deny.
#if defined(__SANITIZE_ADDRESS__)
#define CURVANEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURVANEL_ASAN 1
#endif
#endif

// Files of a few bytes whose headers claim 16384 x 16384 pixels, 1 GiB at 4
// bytes each, read in a child whose address space may grow by 64 MiB only:
// each is refused as cut short, not for want of memory, so nothing near the
// claim was allocated.
TEST(PictureLimits, HugeClaimsCostNothingBeforeTheirRefusal)
{
#ifdef CURVANEL_ASAN
    GTEST_SKIP() << "AddressSanitizer's shadow memory takes more address space than the limit leaves";
#else
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const Bytes files[] = {
        Tga(2, 32, 0x20, 16384, 16384) + Bytes(1000, 0x7F),
        Tga(10, 32, 0x20, 16384, 16384) + Bytes{0xFF, 1, 2, 3, 4},
        Bmp(16384, -16384, 32, {}, Bytes(1000, 0x7F)),
        // Image data for its first 8000 blocks of 4 million, and an end.
        Jpeg(16384, 16384, 8, Bytes(1000, 0x2A)),
    };
    std::string paths[4];
    for (int i = 0; i < 4; ++i) {
        paths[i] = folder.Path("huge-" + std::to_string(i));
        ASSERT_TRUE(WriteBytes(paths[i], files[i]));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The address space now, from the kernel's count of pages, and 64 MiB more.
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1)
            _exit(3);
        std::fclose(statm);
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64U << 20);
        const rlimit space = {limit, limit};
        if (setrlimit(RLIMIT_AS, &space) != 0)
            _exit(3);
        for (int i = 0; i < 4; ++i) {
            CImage read;
            const CImage::Result result = read.Read(paths[i]);
            const std::string expected =
                "cannot read " + paths[i] + ": its image data ends before its picture does (the file is cut short)";
            if (result.reason != expected) {
                std::fprintf(stderr, "file %d: %s\n", i, result.reason.c_str());
                _exit(10 + i);
            }
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the limit could not be set; 10 + i: file i was not refused as cut short";
#endif
}

// A pipe with no writer and a device that never ends, whatever their names say.
TEST(PictureLimits, PipesAndDevicesAreRefusedWithoutReading)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string fifo = folder.Path("pipe.tga");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        CImage read;
        EXPECT_EQ(read.Read(path).reason,
                  "cannot read " + path +
                      ": it is not a regular file (a device, a pipe or a socket), so it is not read");
    }
}
