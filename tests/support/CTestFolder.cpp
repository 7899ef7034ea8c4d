#include "CTestFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

CTestFolder::CTestFolder()
{
    std::string stem = "curvanel";
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
        stem += std::string("-") + test->test_suite_name() + "-" + test->name();
    }
    // Parameterised tests' names hold slashes.
    for (char& c : stem) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-')
            c = '_';
    }
    // create_directory() fails on a name that exists, so a name is taken by
    // exactly one run; the clock is mixed in for a random_device that
    // repeats from run to run.
    std::random_device entropy;
    std::mt19937_64 pick((static_cast<uint64_t>(entropy()) << 32 | entropy()) ^
                         static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    const fs::path temp(testing::TempDir());
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(pick()));
        const fs::path candidate = temp / (stem + suffix);
        if (fs::create_directory(candidate, error)) {
            path = candidate.string();
            return;
        }
        if (error)
            break;
    }
    ADD_FAILURE() << "cannot make a folder for the test under " << temp.string() << ": "
                  << (error ? error.message() : "every name tried was taken");
}

CTestFolder::~CTestFolder()
{
    if (path.empty())
        return;
    std::error_code error;
    fs::remove_all(path, error);
}

std::string CTestFolder::Path(const std::string& name) const
{
    return (fs::path(path) / name).string();
}
