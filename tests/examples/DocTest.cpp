// What keeps the learner's documents honest: the guide shows only pictures
// that tests regenerate, names only examples that exist, and every public
// function and class of the installed headers has the comment that the API
// reference is written from.

#include "CProcess.h"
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

// Runs curvanel-apidoc with args; returns its exit status, output in output.
int ApiDoc(const std::vector<std::string>& args, std::string& output)
{
    CProcess apidoc;
    std::vector<std::string> argv = {CURVANEL_APIDOC};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!apidoc.Start(argv) || !apidoc.Wait(30s))
        return -1;
    output = apidoc.output;
    return apidoc.status;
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

// Every public function and class of the headers curvanel-dev installs has a
// comment above it.
TEST(ApiDocTest, InstalledHeadersHaveTheirComments)
{
    std::string output;
    EXPECT_EQ(ApiDoc({"--check", "--root", CURVANEL_SOURCE_DIR, "--list", CURVANEL_HEADER_LIST}, output), 0) << output;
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

} // namespace

// The check names each public function and class without a comment, and
// nothing that has one, is private, or is the language's own (= default, = delete).
TEST(ApiDocTest, CheckNamesEveryUncommentedPublicDeclaration)
{
    const fs::path folder = fs::current_path() / "apidoc-fixture";
    fs::create_directories(folder);
    std::ofstream(folder / "Fixture.h") << fixture;
    std::ofstream(folder / "list.txt") << "Fixture::lib Fixture.h\n";
    std::string output;
    EXPECT_EQ(ApiDoc({"--check", "--root", folder.string(), "--list", (folder / "list.txt").string()}, output), 1);
    const std::set<std::string> named = Matches(output, std::regex(R"(Fixture\.h:\d+: (\S+) has no comment)"));
    const std::set<std::string> expected = {"Kept::Bare",          "Kept::AfterBlank",
                                            "Kept::operator==",    "Kept::Inner",
                                            "Kept::Inner::Nested", "Open",
                                            "Open::Member",        "Free"};
    EXPECT_EQ(named, expected) << output;
}

// The page shows each declaration as declared, bodies and member initializers
// left out and text escaped, with the comment above it.
TEST(ApiDocTest, PageShowsDeclarationsWithTheirComments)
{
    const fs::path folder = fs::current_path() / "apidoc-page";
    fs::create_directories(folder);
    std::ofstream(folder / "Fixture.h") << fixture;
    std::ofstream(folder / "list.txt") << "Fixture::lib Fixture.h\n";
    const std::string page = (folder / "api.html").string();
    std::string output;
    ASSERT_EQ(ApiDoc({"--root", folder.string(), "--list", (folder / "list.txt").string(), "--version", "9.8.7",
                      "--html", page},
                     output),
              0)
        << output;
    const std::string html = Read(page);
    // Both members of the group, then the comment they share.
    const std::string group = std::string("<dt><code>void First();</code></dt>\n") +
                              "<dt><code>void Second(std::vector&lt;int&gt; values = {});</code></dt>\n" +
                              "<dd><p>A group of two.</p>";
    for (const std::string& part :
         {std::string("<title>Curvanel 9.8.7 API reference</title>"), std::string("&lt;curvanel/Fixture.h&gt;"),
          std::string("Link <code>Fixture::lib</code>"),
          std::string("<h3 id=\"Kept\"><code>class Kept</code></h3>\n<p>Documented.</p>"),
          std::string("<dt><code>explicit Kept(int v);</code></dt>\n<dd><p>Makes one.</p>"), group,
          std::string("<dt><code>void Trailing();</code></dt>\n<dd><p>Said after it.</p>"),
          std::string("<code>int Bare() const;</code>")}) {
        EXPECT_NE(html.find(part), std::string::npos) << "the page lacks: " << part;
    }
    for (const char* absent : {"Private", "Hidden", "static_assert", "return value", "inside a body"})
        EXPECT_EQ(html.find(absent), std::string::npos) << "the page shows: " << absent;
}
