// CModel's OBJ reader: every corner form and polygon, the lines it leaves
// out, the faults it refuses with the line they are on, and the files it
// refuses before reading, with the memory a hostile file may take.
#include "CTestFolder.h"
#include "CountingNew.h"
#include "graphics/CModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Pipes and devices are POSIX's; Windows and the browser's file system have neither.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/stat.h>
#define CURVANEL_HAS_PIPES 1
#endif

// Where the arrays' comparison and GoogleTest's printer find them.
bool operator==(const CModel::Corner& a, const CModel::Corner& b)
{
    return a.position == b.position && a.texcoord == b.texcoord && a.normal == b.normal;
}

void PrintTo(const CModel::Corner& c, std::ostream* out)
{
    *out << "{" << c.position << ", " << c.texcoord << ", " << c.normal << "}";
}

namespace {

namespace fs = std::filesystem;

using Triangle = std::array<CModel::Corner, 3>;

// Four positions, two texture coordinates and two normals, then the face line.
const char* const lists = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\nvn 0 0 -1\n";

} // namespace

// Each corner form names what it lists, from 0, and -1 for what it does not;
// a polygon becomes the fan round its first corner, in its own winding.
TEST(Model, FacesOfEveryFormAndSize)
{
    struct Case {
        const char* face;
        std::vector<Triangle> triangles;
    };
    const Case cases[] = {
        {"f 1 2 3", {{{{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}}}},
        {"f 1/2 2/1 3/2", {{{{0, 1, -1}, {1, 0, -1}, {2, 1, -1}}}}},
        {"f 1//2 2//1 3//2", {{{{0, -1, 1}, {1, -1, 0}, {2, -1, 1}}}}},
        {"f 1/1/2 2/2/1 4/1/1", {{{{0, 0, 1}, {1, 1, 0}, {3, 0, 0}}}}},
        {"f -1 -2 -4", {{{{3, -1, -1}, {2, -1, -1}, {0, -1, -1}}}}},
        {"f -4/-1/-2 +2/-2/+2 3", {{{{0, 1, 0}, {1, 0, 1}, {2, -1, -1}}}}},
        {"f 1 2 3 4", {{{{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}}, {{{0, -1, -1}, {2, -1, -1}, {3, -1, -1}}}}},
        {"f 4/1 3/2 2/1 1/2 3/1",
         {{{{3, 0, -1}, {2, 1, -1}, {1, 0, -1}}},
          {{{3, 0, -1}, {1, 0, -1}, {0, 1, -1}}},
          {{{3, 0, -1}, {0, 1, -1}, {2, 0, -1}}}}},
        {"\t f  1\t2   3  ", {{{{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        CModel model;
        const CModel::Result result = model.ReadObjText(std::string(lists) + c.face + "\n", "m.obj");
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(model.triangles, c.triangles);
    }
}

// A negative index counts back from what has been read so far, not from the
// end of the file.
TEST(Model, NegativeIndicesCountBackFromTheLineTheyAreOn)
{
    CModel model;
    ASSERT_TRUE(model.ReadObjText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 5 5 5\nf -1 -2 -3\n", "m.obj"));
    const std::vector<Triangle> expected = {{{{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}},
                                            {{{3, -1, -1}, {2, -1, -1}, {1, -1, -1}}}};
    EXPECT_EQ(model.triangles, expected);
}

// The numbers as written; w and vertex colours dropped, a missing v of a
// texture coordinate 0; whatever else a file holds left out, a material
// library that does not exist included; any line end.
TEST(Model, ReadsTheListsAndLeavesOutTheRest)
{
    const std::string text = "# a comment\r\nmtllib no-such.mtl\r\no thing\rg part\nusemtl none\ns 1\n"
                             "v -1.5 2 3e1\nv 0.25 .5 -7 0.5\n  v\t1 2 3 0.1 0.2 0.3\n"
                             "vt 0.75\nvt 0.5 1 0\nvn 0 -1 0\nvp 0.5\nl 1 2\np 3\nt crease 2/0/0 1 2\n"
                             "f 1/1/1 2/2/1 3/1/1";
    CModel model;
    const CModel::Result result = model.ReadObjText(text, "m.obj");
    ASSERT_TRUE(result) << result.reason;
    const std::vector<std::array<float, 3>> positions = {{-1.5F, 2, 30}, {0.25F, 0.5F, -7}, {1, 2, 3}};
    const std::vector<std::array<float, 2>> texcoords = {{0.75F, 0}, {0.5F, 1}};
    const std::vector<std::array<float, 3>> normals = {{0, -1, 0}};
    EXPECT_EQ(model.positions, positions);
    EXPECT_EQ(model.texcoords, texcoords);
    EXPECT_EQ(model.normals, normals);
    const std::vector<Triangle> triangles = {{{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}}};
    EXPECT_EQ(model.triangles, triangles);
}

// Each fault named with its line, counted as the file's lines end; the
// model is left as it was.
TEST(Model, RefusesFaultsNamingTheirLine)
{
    struct Case {
        std::string text;
        const char* reason;
    };
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const Case cases[] = {
        {three + "f 1 2\n", "m.obj:4: a face needs at least three corners; this one has 2"},
        {three + "f\n", "m.obj:4: a face needs at least three corners; this one has 0"},
        {three + "f 1 2 4\n", "m.obj:4: \"4\" names vertex 4, not one of the 3 read so far"},
        {three + "f 0 1 2\n", "m.obj:4: \"0\" names vertex 0, not one of the 3 read so far"},
        {three + "f 1 2 -4\n", "m.obj:4: \"-4\" names vertex -4, not one of the 3 read so far"},
        {three + "f 1 2 4294967297\n", "m.obj:4: \"4294967297\" names vertex 4294967297, not one of the 3 read so far"},
        {three + "f 1 2 99999999999999999999999\n",
         "m.obj:4: \"99999999999999999999999\" names vertex 4611686018427387903, not one of the 3 read so far"},
        {three + "f 1/1 2 3\n", "m.obj:4: \"1/1\" names texture coordinate 1, not one of the 0 read so far"},
        {three + "vn 0 0 1\nf 1//1 2//2 3//1\n", "m.obj:5: \"2//2\" names normal 2, not one of the 1 read so far"},
        {three + "f 1 x 2\n", "m.obj:4: \"x\" is not a corner (v, v/vt, v//vn or v/vt/vn)"},
        {three + "f 1/ 2 3\n", "m.obj:4: \"1/\" is not a corner (v, v/vt, v//vn or v/vt/vn)"},
        {three + "f 1/1/ 2 3\n", "m.obj:4: \"1/1/\" is not a corner (v, v/vt, v//vn or v/vt/vn)"},
        {three + "f 1 2 3x\n", "m.obj:4: \"3x\" is not a corner (v, v/vt, v//vn or v/vt/vn)"},
        {"v 0 0\n", "m.obj:1: a vertex needs three numbers (x y z, perhaps w or r g b after them); this one has 2 "
                    "numbers"},
        {"v 1 2 3 4 5 6 7\n", "m.obj:1: a vertex needs three numbers (x y z, perhaps w or r g b after them); this "
                              "one has 7 numbers"},
        {"\r\n\r\nv 0 zero 0\n", "m.obj:3: \"zero\" is not a number"},
        {"\r\rv 0 1.5x 0\n", "m.obj:3: \"1.5x\" is not a number"},
        {"\n\nv 0 - 0\n", "m.obj:3: \"-\" is not a number"},
        {"v 0 1e 0\n", "m.obj:1: \"1e\" is not a number"},
        {"vt\n", "m.obj:1: a texture coordinate needs one to three numbers (u v w); this one has 0 numbers"},
        {"vn 0 1\n", "m.obj:1: a normal needs three numbers (x y z); this one has 2 numbers"},
        {three + "v 0 1e39 0\nf 1 2 3\n", "m.obj:4: a number beyond the range of float"},
        {three + "vn 0 0 -1e39\nf 1 2 3\n", "m.obj:4: a number beyond the range of float"},
        {three + "vt 0 0\nvt 1e400\nf 1 2 3\n", "m.obj:5: a number beyond the range of float"},
        {three + std::string("# \0\nf 1 2 3\n", 12), "m.obj:4: a NUL byte: this is not a text file"},
        {three, "m.obj: it has no faces"},
        {"", "m.obj: it has no faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CModel model;
        model.positions = {{7, 7, 7}};
        EXPECT_EQ(model.ReadObjText(c.text, "m.obj").reason, c.reason);
        EXPECT_EQ(model.positions.size(), 1U);
        EXPECT_TRUE(model.triangles.empty());
    }
}

// A file is read as its text is, its name in the reasons; what is not a
// regular file is refused without being read or waited on.
TEST(Model, ReadsFilesAndRefusesWhatIsNoFile)
{
    const CTestFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string good = folder.Path("good.obj");
    std::ofstream(good) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    CModel model;
    ASSERT_TRUE(model.ReadObj(good));
    EXPECT_EQ(model.triangles.size(), 1U);

    const std::string bad = folder.Path("bad.obj");
    std::ofstream(bad) << "v 0 0 0\nf 1 1 1 2\n";
    EXPECT_EQ(model.ReadObj(bad).reason, bad + ":2: \"2\" names vertex 2, not one of the 1 read so far");

    const std::string missing = folder.Path("missing.obj");
    EXPECT_EQ(model.ReadObj(missing).reason, missing + ": there is no such file");
    EXPECT_EQ(model.ReadObj(folder.path).reason, folder.path + ": it is a folder, not a file");

    // One byte more than a model may be, in a file that takes no room on the disk.
    const std::string large = folder.Path("large.obj");
    std::ofstream(large) << "v 0 0 0\n";
    fs::resize_file(large, CModel::maxBytes + 1);
    EXPECT_EQ(model.ReadObj(large).reason, large + ": it is larger than the 32 MiB a model may be");
    EXPECT_EQ(model.triangles.size(), 1U) << "a refusal changed the model";

#ifdef CURVANEL_HAS_PIPES
    const std::string fifo = folder.Path("pipe.obj");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        EXPECT_EQ(model.ReadObj(path).reason,
                  path + ": it is not a regular file (a device, a pipe or a socket), so it is not read");
    }
#endif
}

// Lines that would make the OBJ library reserve far more than they take
// (tags that claim thousands of values, a material library on a device)
// never reach it, and a huge face takes memory in step with its size.
TEST(Model, MemoryFollowsTheFileNotWhatItClaims)
{
    struct Case {
        const char* what;
        std::string text;
    };
    std::string tags = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nmtllib /dev/zero\n";
    for (int i = 0; i < 2000; ++i)
        tags += "t a 8192/8192/8192\n";
    std::string wide = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
    for (int i = 0; i < 200000; ++i)
        wide += " 1 2 3";
    std::string many = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < 200000; ++i)
        many += "f 1 2 3\n";
    const Case cases[] = {{"tags", tags}, {"a face of 600000 corners", wide}, {"200000 triangles", many}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModel model;
        peakLive = liveBytes.load();
        const size_t before = liveBytes.load();
        const CModel::Result result = model.ReadObjText(c.text, "m.obj");
        ASSERT_TRUE(result) << result.reason;
        EXPECT_LE(peakLive.load() - before, 30 * c.text.size() + (size_t{1} << 20));
    }
}
