#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Opening a picture file for reading, the same way for every kind: a name
// that is not a regular file is refused before anything is read from it, and
// a pipe without waiting for a writer. Inside the library only; not installed.
class CImageFile {
public:
    // Opens path for reading; nullptr, with why set to a learner's words,
    // for a missing or unreadable file and anything but a regular file.
    static std::FILE* OpenRegular(const std::string& path, std::string& why);
    // Reads the rest of file into bytes, which it may hold no more than limit
    // of; false, with why set, when the file is longer or cannot be read.
    // Memory follows the file's real size, not what its header claims.
    static bool ReadRest(std::FILE* file, uint64_t limit, std::vector<uint8_t>& bytes, std::string& why);
};
