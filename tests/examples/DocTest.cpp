// What keeps the learner's documents honest: the guide shows only pictures
// that tests regenerate, names only examples that exist, and every public
// function and class of the installed headers has the comment that the API
// reference is written from.

#include "CProcess.h"
#include "CTestFolder.h"
#include "GuidePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path source = CURVANEL_SOURCE_DIR;

std::string Read(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern); m != std::sregex_iterator(); ++m)
        found.insert((*m)[1].str());
    return found;
}

} // namespace

// Each picture the guide shows is one a test regenerates and compares with
// the committed file, and is there; no picture is left there unshown.
TEST(GuideTest, ShowsOnlyPicturesThatTestsRegenerate)
{
    const std::string text = Read(source / "docs/guide.md");
    ASSERT_FALSE(text.empty());
    const std::set<std::string> shown = Matches(text, std::regex(R"(!\[[^\]]*\]\(guide/([^)]+)\))"));
    std::set<std::string> kept(std::begin(guide::fromExamples), std::end(guide::fromExamples));
    kept.insert(std::begin(guide::fromChecker), std::end(guide::fromChecker));
    kept.insert(std::begin(guide::fromTriangleTests), std::end(guide::fromTriangleTests));
    for (const std::string& picture : shown) {
        EXPECT_EQ(kept.count(picture), 1U) << "the guide shows guide/" << picture << ", which no test regenerates";
        EXPECT_TRUE(fs::is_regular_file(source / "docs/guide" / picture)) << "docs/guide/" << picture << " is missing";
    }
    for (const std::string& picture : kept)
        EXPECT_EQ(shown.count(picture), 1U) << "the guide does not show guide/" << picture;
    for (const auto& entry : fs::directory_iterator(source / "docs/guide")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(shown.count(name), 1U) << "docs/guide/" << name << " is not shown by the guide";
    }
}

// The guide names each example folder, each is built by examples/CMakeLists.txt,
// and every folder the guide names exists.
TEST(GuideTest, WorksThroughEveryExample)
{
    const std::string text = Read(source / "docs/guide.md");
    const std::string all = Read(source / "examples/CMakeLists.txt");
    const std::set<std::string> built = Matches(all, std::regex(R"(add_subdirectory\((\w+)\))"));
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(source / "examples")) {
        if (entry.is_directory())
            folders.insert(entry.path().filename().string());
    }
    EXPECT_EQ(built, folders) << "examples/CMakeLists.txt does not build exactly the example folders";
    const std::set<std::string> named = Matches(text, std::regex(R"(examples/(\w+)/)"));
    EXPECT_EQ(named, folders) << "the guide's examples are not the example folders";
}

namespace {

// A header with one of each kind of declaration the check judges.
constexpr const char* fixture = R"(#pragma once

#include <vector>

class Hidden;

// Documented.
class Kept {
public:
    Kept() = default;
    Kept(const Kept&) = delete;
    // Makes one.
    explicit Kept(int v) : value(v), more{1, 2}
    {
        // A comment inside a body documents nothing after it.
    }
    int Bare() const { return value; }

    // A group of two.
    void First();
    void Second(std::vector<int> values = {});

    void AfterBlank();
    bool operator==(const Kept& other) const;
    void Trailing(); // Said after it.

    struct Inner {
        void Nested();
    };

    int value = 0;
    std::vector<int> more;

private:
    void Private();
};

struct Open {
    int Field;
    void Member();
};

void Free(int x);

static_assert(sizeof(int) >= 2, "ints");
)";

// Runs Doxygen on the fixture header alone with the API reference's own
// configuration, then the check of its warnings; returns the check's exit
// status, what Doxygen and the check said in output.
int ApiDoc(const fs::path& folder, std::string& output)
{
    fs::create_directories(folder / "include");
    std::ofstream(folder / "include" / "Fixture.h") << fixture;
    std::ofstream(folder / "Doxyfile") << "@INCLUDE = " << CURVANEL_DOXYFILE << "\n"
                                       << "INPUT = " << (folder / "include").string() << "\n"
                                       << "STRIP_FROM_PATH = " << (folder / "include").string() << "\n"
                                       << "STRIP_FROM_INC_PATH = " << (folder / "include").string() << "\n"
                                       << "USE_MDFILE_AS_MAINPAGE =\n"
                                       << "OUTPUT_DIRECTORY = " << folder.string() << "\n"
                                       << "WARN_LOGFILE = " << (folder / "warnings.txt").string() << "\n";
    CProcess doxygen;
    if (!doxygen.Start({CURVANEL_DOXYGEN, (folder / "Doxyfile").string()}) || !doxygen.Wait(60s) ||
        doxygen.status != 0) {
        output = doxygen.output;
        return -1;
    }
    CProcess check;
    if (!check.Start({CURVANEL_CMAKE, "-DLOG=" + (folder / "warnings.txt").string(), "-P", CURVANEL_API_WARNINGS}) ||
        !check.Wait(60s))
        return -1;
    output = doxygen.output + check.output;
    return check.status;
}

} // namespace

// The check names each public function and class without a comment, and
// nothing that has one, is private, is a field, or is the language's own
// (= default, = delete).
TEST(ApiDocTest, CheckNamesEveryUncommentedPublicDeclaration)
{
    const CTestFolder folder;
    std::string output;
    EXPECT_EQ(ApiDoc(folder.path, output), 1) << output;
    std::set<std::string> named;
    const std::regex member(R"(Member (~?[\w=]+)[^\n]* \(\w+\) of (?:class|struct) (\S+) is not documented)");
    for (auto m = std::sregex_iterator(output.begin(), output.end(), member); m != std::sregex_iterator(); ++m)
        named.insert((*m)[2].str() + "::" + (*m)[1].str());
    const std::set<std::string> free = Matches(output, std::regex(R"(Member (\w+)\(.* of file \S+ is not documented)"));
    named.insert(free.begin(), free.end());
    const std::set<std::string> compounds = Matches(output, std::regex(R"(Compound (\S+) is not documented)"));
    named.insert(compounds.begin(), compounds.end());
    const std::set<std::string> expected = {"Kept::Bare",          "Kept::AfterBlank",
                                            "Kept::operator==",    "Kept::Inner",
                                            "Kept::Inner::Nested", "Open",
                                            "Open::Member",        "Free"};
    EXPECT_EQ(named, expected) << output;
}

// The page shows each documented declaration with the comment above it, the
// group's comment on each member of the group, a trailing comment on its
// declaration, and nothing private or from inside a body.
TEST(ApiDocTest, PageShowsDeclarationsWithTheirComments)
{
    const CTestFolder folder;
    std::string output;
    ASSERT_GE(ApiDoc(folder.path, output), 0) << output;
    const std::string html = Read(fs::path(folder.path) / "api" / "classKept.html");
    ASSERT_FALSE(html.empty()) << output;
    // The page's text, one space between words.
    std::string text = std::regex_replace(html, std::regex("<[^>]*>|&#160;|&nbsp;"), " ");
    text = std::regex_replace(text, std::regex("&lt;"), "<");
    text = std::regex_replace(text, std::regex("&gt;"), ">");
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    EXPECT_NE(text.find("Documented."), std::string::npos) << text;
    EXPECT_NE(text.find("#include <Fixture.h>"), std::string::npos) << text;
    for (const auto& [name, comment] :
         std::vector<std::pair<std::string, std::string>>{{"Kept", "Makes one."},
                                                          {"First", "A group of two."},
                                                          {"Second", "A group of two."},
                                                          {"Trailing", "Said after it."}}) {
        std::string pattern = "\\b" + name;
        pattern += R"( \([^)]*\) (const )?)";
        pattern += comment;
        EXPECT_TRUE(std::regex_search(text, std::regex(pattern)))
            << "Kept::" << name << " is not shown with \"" << comment << "\": " << text;
    }
    for (const char* absent : {"Private", "inside a body"})
        EXPECT_EQ(html.find(absent), std::string::npos) << "the page shows: " << absent;
}
