// The folder each test writes into: its own, even beside another of the same
// test (as in a second run of the suite), and gone with its files afterwards.

#include "CTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(TestFolder, IsTheTestsOwnAndGoesWithItsFiles)
{
    const CTestFolder other;
    std::string gone;
    {
        const CTestFolder folder;
        gone = folder.path;
        ASSERT_FALSE(folder.path.empty());
        EXPECT_NE(folder.path, other.path);
        EXPECT_TRUE(fs::is_directory(folder.path));
        EXPECT_NE(folder.path.find("TestFolder-IsTheTestsOwnAndGoesWithItsFiles"), std::string::npos) << folder.path;
        fs::create_directory(folder.Path("inner"));
        std::ofstream(folder.Path("inner/file.txt")) << "text";
        std::ofstream(other.Path("file.txt")) << "text";
        EXPECT_TRUE(fs::exists(folder.Path("inner/file.txt")));
    }
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(other.Path("file.txt")));
}
