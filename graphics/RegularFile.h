#pragma once

#include <cstdio>
#include <string>

// Opens path for reading in binary, but only a regular file: a folder, a
// device, a pipe or a socket is refused without being waited on (a pipe with
// no writer would hold the open forever). Returns nullptr with why set to a
// sentence's end, such as "there is no such file", when it refuses or fails.
std::FILE* OpenRegularFile(const std::string& path, std::string& why);
