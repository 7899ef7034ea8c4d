// The examples as a user builds them, on the installed framework (a package or
// a prefix), each run on a private virtual X display, driven as a user would,
// its window compared exactly with a picture worked out here and closed as a
// window manager closes it. CURVANEL_EXAMPLES names the folder that holds the
// built programs (curvanel-fan, curvanel-star, ...). The pictures the guide
// shows are compared with the committed files under docs/guide/ as well.
// CURVANEL_EMULATOR, when set, is the command (its words separated by ',')
// that runs them in its own process: qemu-user for the ARM builds.
// CURVANEL_LAUNCHER, when set, is a command (the same way) that runs them
// and passes their output and status on, the Wine wrapper for the Windows
// builds; signals reach it rather than the example. CURVANEL_EXE_SUFFIX ends
// the programs' file names (.exe), and CURVANEL_CRLF=1 says that their lines
// of text end in CR LF.

#include "CDisplay.h"
#include "CProcess.h"
#include "CXTest.h"
#include "CXWindow.h"
#include "CXvfb.h"
#include "ExampleReference.h"
#include "GuidePictures.h"
#include "ImageMatch.h"
#include "LineEnds.h"
#include "PictureWait.h"
#include "Timeouts.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr uint32_t white = 0xFFFFFFFFU;
constexpr uint32_t red = 0xFFFF4040U;
constexpr uint32_t green = 0xFF40E040U;
constexpr uint32_t blue = 0xFF4080FFU;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The words of a command in the variable name, separated by ',' (none: unset).
std::vector<std::string> Words(const char* name)
{
    std::vector<std::string> words;
    std::istringstream in(Variable(name));
    for (std::string word; std::getline(in, word, ',');) {
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

std::vector<std::string> Emulator()
{
    return Words("CURVANEL_EMULATOR");
}

std::vector<std::string> Launcher()
{
    return Words("CURVANEL_LAUNCHER");
}

// The file of the example name built in the folder examples.
std::string Program(const std::string& examples, const std::string& name)
{
    return examples + "/curvanel-" + name + Variable("CURVANEL_EXE_SUFFIX");
}

// The text s as the examples write it: with CR LF line ends where they do.
std::string Lines(const std::string& s)
{
    return Variable("CURVANEL_CRLF") == "1" ? WithCrLf(s) : s;
}

class ExampleTest : public testing::Test {
protected:
    // The command that runs binary with args in the test's folder, through
    // shell (words run first, such as a shell that redirects), the launcher
    // and the emulator.
    std::vector<std::string> Command(const std::string& binary, const std::vector<std::string>& args = {},
                                     const std::vector<std::string>& shell = {}) const
    {
        std::vector<std::string> argv = {"env", "-C", run.string()};
        argv.insert(argv.end(), shell.begin(), shell.end());
        const std::vector<std::string> launcher = Launcher();
        argv.insert(argv.end(), launcher.begin(), launcher.end());
        const std::vector<std::string> emulator = Emulator();
        argv.insert(argv.end(), emulator.begin(), emulator.end());
        argv.push_back(binary);
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    void SetUp() override
    {
        const char* folder = std::getenv("CURVANEL_EXAMPLES");
        ASSERT_NE(folder, nullptr) << "CURVANEL_EXAMPLES must name the folder of the built examples";
        examples = folder;
        ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
        ASSERT_TRUE(x.Connect(xvfb.Display()));
        // Each test runs its example in a folder of its own, where it may save files.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            if (c == '/')
                c = '-';
        }
        run = fs::current_path() / ("run-" + name);
        fs::remove_all(run);
        fs::create_directories(run);
    }

    // Starts curvanel-<name> with args and waits for its window, "Curvanel <name>".
    void Start(const std::string& name, const std::vector<std::string>& args = {},
               const std::map<std::string, std::optional<std::string>>& extraEnv = {})
    {
        const std::string binary = Program(examples, name);
        ASSERT_TRUE(fs::exists(binary)) << binary << " is not built";
        const std::vector<std::string> argv = Command(binary, args);
        std::map<std::string, std::optional<std::string>> env = {{"DISPLAY", xvfb.Display()},
                                                                 {"SDL_VIDEODRIVER", std::nullopt},
                                                                 {"SDL_RENDER_DRIVER", std::nullopt},
                                                                 {"WAYLAND_DISPLAY", std::nullopt}};
        for (const auto& [key, value] : extraEnv)
            env[key] = value;
        ASSERT_TRUE(program.Start(argv, env));
        ASSERT_TRUE(x.Find("Curvanel " + name, Scaled(60s))) << "no window titled \"Curvanel " << name << "\"";
    }

    // Waits until the window shows expected; otherwise fails with the first
    // differing pixel, the last picture it showed left in shown.
    void ExpectWindow(const CImage& expected, const std::string& name, CImage& shown)
    {
        ASSERT_TRUE(WaitForPicture([this](CImage& picture) { return x.Grab(picture); }, expected, shown, Scaled(30s)))
            << "the window went away";
        ASSERT_TRUE(SameImage(shown, expected, name));
    }

    void ExpectWindow(const CImage& expected, const std::string& name)
    {
        CImage shown;
        ExpectWindow(expected, name, shown);
    }

    // The committed picture under docs/guide/ must be exactly what the example
    // made. After a deliberate change to an example, the picture to commit is
    // the guide-<file>.actual.png this writes.
    static void ExpectGuidePicture(const CImage& made, const std::string& file)
    {
        const std::string name = "guide-" + file.substr(0, file.rfind('.'));
        CImage committed;
        if (!committed.ReadPng(std::string(CURVANEL_GUIDE_DIR) + "/" + file)) {
            made.WritePng(name + ".actual.png");
            FAIL() << "docs/guide/" << file << " is missing or unreadable; wrote " << name << ".actual.png";
        }
        EXPECT_TRUE(SameImage(made, committed, name)) << "docs/guide/" << file << " is not what the example makes";
    }

    // Runs an example that draws one picture: the window must show expected,
    // which the guide shows as guidePicture, until it is closed.
    void ExpectStill(const std::string& name, const CImage& expected, const std::string& guidePicture)
    {
        ASSERT_NO_FATAL_FAILURE(Start(name));
        CImage shown;
        ASSERT_NO_FATAL_FAILURE(ExpectWindow(expected, name, shown));
        ExpectGuidePicture(shown, guidePicture);
        ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());
    }

    // Presses S, on which the example saves what it shows as file in its
    // working folder and says so; saved is the picture read back.
    void SaveWithS(CXTest& input, const std::string& file, CImage& saved)
    {
        ASSERT_TRUE(input.TapKey(XK_s));
        const auto deadline = CProcess::Clock::now() + Scaled(30s);
        while (program.Running() && program.output.empty() && CProcess::Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(program.output, Lines("saved " + file + "\n"));
        ASSERT_TRUE(saved.ReadPng((run / file).string())) << "no picture saved in the working folder";
    }

    // Waits up to a minute for the example's first line of output.
    void WaitForLine()
    {
        const auto deadline = CProcess::Clock::now() + Scaled(60s);
        while (program.Running() && program.output.find('\n') == std::string::npos && CProcess::Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
    }

    // Waits until the window shows expected, then checks that it has stopped
    // there: a few frames later the window shows the same.
    void ExpectStopped(const CImage& expected, const std::string& name, CImage& shown)
    {
        ASSERT_NO_FATAL_FAILURE(ExpectWindow(expected, name, shown));
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(x.Grab(shown));
        EXPECT_TRUE(SameImage(shown, expected, name + "-held"));
    }

    // Waits for the line an animated example prints when it stops after
    // frames frames, and checks that each frame lasted at least 20 ms.
    void ExpectStoppedAfter(int frames)
    {
        WaitForLine();
        int turned = 0;
        int ms = 0;
        double perFrame = 0;
        ASSERT_EQ(
            std::sscanf(program.output.c_str(), "turned %d frames in %d ms: %lf ms a frame", &turned, &ms, &perFrame),
            3)
            << "output: " << program.output;
        EXPECT_EQ(turned, frames);
        EXPECT_GE(ms, 20 * frames);
        EXPECT_GE(perFrame, 20.0);
    }

    // Asks the window to close, as a window manager's close button does; the
    // example must end with status 0.
    void CloseAndExpectSuccess()
    {
        ASSERT_TRUE(x.RequestClose()) << "the window went away before the close request";
        ASSERT_TRUE(program.Wait(Scaled(30s))) << "still running after a close request";
        EXPECT_EQ(program.status, 0) << program.output;
    }

    std::string examples;
    CXvfb xvfb;
    CXWindow x;
    CProcess program;
    fs::path run;
};

} // namespace

// Every ray and the diamond show exactly the pixels of the whole segments,
// though every far end lies 100 million pixels off the screen.
TEST_F(ExampleTest, FanShowsTheClippedRaysAndDiamond)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("fan", FanPicture(), guide::fanPicture));
    EXPECT_EQ(program.output.rfind("drew 36 lines in ", 0), 0U) << program.output;
}

// Each pixel of the two triangles is its corners' colours blended by its
// weights; the edge they share is shaded once, by one of them.
TEST_F(ExampleTest, ShadedBlendsTheCornersColours)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("shaded", ShadedPicture(), guide::shadedPicture));
}

// The egg through GLM's camera: exactly the corners the camera's own frame
// puts on the screen, lit by the stretched surface's normals; a file the
// model reader refuses ends it with the reader's reason.
TEST_F(ExampleTest, CameraShowsTheLitEgg)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("camera", CameraPicture(), guide::cameraPicture));

    std::ofstream(run / "bad.obj") << "v 0 0 0\nf 1 1 2\n";
    CProcess refused;
    ASSERT_TRUE(refused.Start(Command(Program(examples, "camera"), {}, {"sh", "-c", "exec \"$@\" bad.obj 2>&1", "sh"}),
                              {{"DISPLAY", xvfb.Display()}}));
    ASSERT_TRUE(refused.Wait(Scaled(30s)));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output,
              Lines("curvanel-camera: bad.obj:2: \"2\" names vertex 2, not one of the 1 read so far\n"));
}

// Each pixel shows the one of the three crossing triangles nearest there.
TEST_F(ExampleTest, DepthShowsTheNearestTriangleAtEachPixel)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("depth", DepthPicture(), guide::depthPicture));
}

// Each pixel of the tilted square takes the texel under its exactly blended
// coordinates, the checkerboard repeating twice each way.
TEST_F(ExampleTest, TexturedMapsTheCheckerboardOverTheSquare)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("textured", TexturedPicture(), guide::texturedPicture));
}

// The affine floor on the left, the perspective-correct one on the right,
// every pixel's coordinates clear of the squares' edges by far more than the
// perspective blend's tolerance, so that its texel is the exact one's.
TEST_F(ExampleTest, PerspectiveShowsBothFloors)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("perspective", PerspectivePicture(), guide::perspectivePicture));
}

// The sprite read from its palette PNG beside the program: the copy shows
// the transparent corners' palette colour, the blended ones the background;
// a file that cannot be read ends the program with the reader's reason.
TEST_F(ExampleTest, SpriteLaysThePalettePictureOverTheBackground)
{
    ASSERT_NO_FATAL_FAILURE(Start("sprite"));
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(SpritePicture(), "sprite"));
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());

    CProcess missing;
    ASSERT_TRUE(missing.Start(Command(Program(examples, "sprite"), {"no-such.png"})));
    ASSERT_TRUE(missing.Wait(Scaled(30s)));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, Lines("cannot read no-such.png: there is no such file\n"));
}

// Both graphs, one pixel a column, over the axes and their ticks.
TEST_F(ExampleTest, PlotShowsBothGraphsOverTheAxes)
{
    ASSERT_NO_FATAL_FAILURE(ExpectStill("plot", PlotPicture(), guide::plotPicture));
}

namespace {

// An animated example that stops turned by its frame count.
struct TurningCase {
    const char* example;
    std::vector<std::string> args;
    int frames; // where it stops: the star turns a degree a frame
    CImage (*picture)(int frames);
    const char* guidePicture;
};

// What a failing case's name shows.
void PrintTo(const TurningCase& c, std::ostream* out)
{
    *out << c.example << " after " << c.frames << " frames";
}

CImage Star(int frames)
{
    return StarPicture(frames);
}

CImage Torus(int frames)
{
    return TorusPicture(TorusModel(), frames);
}

class TurningTest : public ExampleTest, public testing::WithParamInterface<TurningCase> {};

} // namespace

// The star and the ring stop where their argument says, the star a full turn
// without one, then hold still; every frame lasts at least the 20 ms delay.
TEST_P(TurningTest, StopsTurnedByItsFrameCount)
{
    const TurningCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c.example, c.args));
    if (c.frames > 0) {
        // The example says how long it took once it has stopped; until then an
        // earlier frame may look the same (the star repeats every 72 degrees).
        ASSERT_NO_FATAL_FAILURE(ExpectStoppedAfter(c.frames));
    }
    CImage shown;
    ASSERT_NO_FATAL_FAILURE(ExpectStopped(c.picture(c.frames), c.example, shown));
    if (c.guidePicture != nullptr)
        ExpectGuidePicture(shown, c.guidePicture);
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());
}

INSTANTIATE_TEST_SUITE_P(Frames, TurningTest,
                         testing::Values(TurningCase{"star", {"0"}, 0, Star, guide::starPicture},
                                         TurningCase{"star", {"45"}, 45, Star, nullptr},
                                         TurningCase{"star", {}, 360, Star, nullptr},
                                         TurningCase{"torus", {"0"}, 0, Torus, nullptr},
                                         TurningCase{"torus", {"50"}, 50, Torus, guide::torusPicture}),
                         [](const testing::TestParamInfo<TurningCase>& c) {
                             return std::string(c.param.example) +
                                    (c.param.args.empty() ? std::string("Default") : "Argument" + c.param.args[0]);
                         });

// The line follows the pointer, C steps through the four colours and back to
// white, the pointer on the centre leaves nothing drawn, and S saves exactly
// what the window shows.
TEST_F(ExampleTest, PointerDrawsToThePointerAndSavesWhatItShows)
{
    CXTest input;
    ASSERT_TRUE(input.Attach(x)) << "the display has no XTEST extension";
    // Off the window's area, so no motion reaches the example before the test moves the pointer.
    input.MovePointerOnScreen(799, 599);
    ASSERT_NO_FATAL_FAILURE(Start("pointer"));
    int left = 0;
    int top = 0;
    ASSERT_TRUE(input.WindowOrigin(left, top));
    ASSERT_TRUE(left + 640 <= 799 || top + 480 <= 599) << "the window covers the parked pointer";
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(PointerPicture(0, 0, white), "pointer-unmoved"));

    struct Step {
        int x; // where the pointer goes, or -1 to press C there
        int y;
        uint32_t colour;
    };
    const Step steps[] = {
        {100, 50, white}, {-1, 0, red},   {600, 400, red},   {-1, 0, green},
        {-1, 0, blue},    {-1, 0, white}, {320, 240, white}, // equal ends: nothing drawn
        {0, 479, white},  {-1, 0, red},   {-1, 0, green},    {560, 100, green},
    };
    int px = 0;
    int py = 0;
    for (const Step& step : steps) {
        if (step.x < 0) {
            ASSERT_TRUE(input.TapKey(XK_c));
        } else {
            px = step.x;
            py = step.y;
            ASSERT_TRUE(input.MovePointer(px, py)) << "the window went away";
        }
        ASSERT_NO_FATAL_FAILURE(ExpectWindow(PointerPicture(px, py, step.colour), "pointer"))
            << (step.x < 0 ? "after pressing C" : "after moving the pointer") << " with the pointer at (" << px << ", "
            << py << ")";
    }

    CImage saved;
    ASSERT_NO_FATAL_FAILURE(SaveWithS(input, "curvanel-pointer.png", saved));
    EXPECT_TRUE(SameImage(saved, PointerPicture(560, 100, green), "pointer-saved"));
    ExpectGuidePicture(saved, guide::pointerPicture);
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());
    EXPECT_EQ(program.output, Lines("saved curvanel-pointer.png\n"));
}

namespace {

class PointerSignalTest : public ExampleTest, public testing::WithParamInterface<int> {};

} // namespace

// Ctrl+C in the terminal and SIGTERM end it as the close button does.
TEST_P(PointerSignalTest, EndsWithSuccess)
{
    if (!Launcher().empty())
        GTEST_SKIP() << "signals reach the launcher, not the example";
    CXTest input;
    ASSERT_TRUE(input.Attach(x));
    input.MovePointerOnScreen(799, 599);
    ASSERT_NO_FATAL_FAILURE(Start("pointer"));
    // Drawing, so SDL has set up its signal handlers.
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(PointerPicture(0, 0, white), "pointer-signal"));
    program.Signal(GetParam());
    ASSERT_TRUE(program.Wait(Scaled(30s))) << "still running after the signal";
    EXPECT_EQ(program.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, PointerSignalTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& c) {
                             return std::string(c.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

// An OBJ file with what such files hold besides vertices and triangles:
// comments, normals, texture coordinates, groups, a negative index. It is an
// octahedron, off centre and small, so the example's centring and scaling
// show.
TEST_F(ExampleTest, TorusReadsAModelFromAnObjFile)
{
    {
        std::ofstream obj(run / "octahedron.obj");
        obj << "# an octahedron\no shape\nv 3 2 1\nv 2 3 1\nv 3 3 2\nv 4 3 1\nv 3 3 0\nv 3 4 1\n"
               "vn 0 0 1\nvt 0 0\ng faces\ns off\n"
               "f 1 3 2\nf 1/1 4/1 3/1\nf 1//1 5//1 4//1\nf 1/1/1 2/1/1 5/1/1\n"
               "f 6 2 3\nf 6 3 4\nf 6 4 5\nf -1 -4 -5\n";
    }
    ExampleModel octahedron;
    octahedron.vertices = {{3, 2, 1}, {2, 3, 1}, {3, 3, 2}, {4, 3, 1}, {3, 3, 0}, {3, 4, 1}};
    octahedron.faces = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};
    ASSERT_NO_FATAL_FAILURE(Start("torus", {"40", "octahedron.obj"}));
    ASSERT_NO_FATAL_FAILURE(ExpectStoppedAfter(40));
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(TorusPicture(octahedron, 40), "torus-octahedron"));
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());
}

// A file it cannot use ends it with status 1 and the model reader's reason,
// naming the line, before any window opens.
TEST_F(ExampleTest, TorusRefusesBadObjFiles)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least three corners; this one has 2"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "bad.obj:4: \"4\" names vertex 4, not one of the 3 read so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "bad.obj:4: \"0\" names vertex 0, not one of the 3 read so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "bad.obj:4: \"-4\" names vertex -4, not one of the 3 read so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 x 2\n", "bad.obj:4: \"x\" is not a corner (v, v/vt, v//vn or v/vt/vn)"},
        {"v 0 0\n",
         "bad.obj:1: a vertex needs three numbers (x y z, perhaps w or r g b after them); this one has 2 numbers"},
        {"v 0 zero 0\n", "bad.obj:1: \"zero\" is not a number"},
        {"v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n", "bad.obj: every vertex lies at one point"},
        {"# nothing\nv 0 0 0\n", "bad.obj: it has no faces"},
        {nullptr, "bad.obj: there is no such file"},
    };
    const std::string binary = Program(examples, "torus");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove(run / "bad.obj");
        if (c.text != nullptr)
            std::ofstream(run / "bad.obj") << c.text;
        CProcess refused;
        // The message goes to standard error, which the shell sends where the test reads.
        ASSERT_TRUE(refused.Start(Command(binary, {}, {"sh", "-c", "exec \"$@\" 0 bad.obj 2>&1", "sh"}),
                                  {{"DISPLAY", xvfb.Display()}}));
        ASSERT_TRUE(refused.Wait(Scaled(30s)));
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.output, Lines(std::string("curvanel-torus: ") + c.message + "\n"));
    }
    EXPECT_FALSE(x.Find("Curvanel torus", 0s)) << "a window opened";
}

// The paint example at scale 3, told to smooth what it scales: a fast zig-zag
// with the button held is one unbroken line through every corner, each of its
// pixels a crisp 3 × 3 block. After a resize to 620 × 400 the picture keeps
// scale 3 between bars of 70 columns and 20 rows; a click on a bar paints
// nothing and a click on a block paints the pixel under it.
TEST_F(ExampleTest, PaintKeepsEveryMoveAtItsScale)
{
    CXTest input;
    ASSERT_TRUE(input.Attach(x)) << "the display has no XTEST extension";
    input.MovePointerOnScreen(799, 599);
    ASSERT_NO_FATAL_FAILURE(Start("paint", {"3"}, {{"SDL_RENDER_SCALE_QUALITY", "linear"}}));
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(Enlarged(PaintPicture({}, {}), 3, 480, 360, 0, 0), "paint-blank"));

    // Sent at once, so that they all arrive within a frame or two.
    const std::vector<std::pair<int, int>> zigzag = {{10, 10},  {40, 100},  {70, 10}, {100, 100},
                                                     {130, 10}, {150, 100}, {20, 60}, {21, 61}};
    // SDL ignores clicks for a while after its window first takes the focus,
    // so the stroke's first dot is clicked until it shows.
    const CImage dot = Enlarged(PaintPicture({zigzag[0]}, {}), 3, 480, 360, 0, 0);
    CImage shown;
    for (int attempt = 0; attempt < 100 && shown.pixels != dot.pixels; ++attempt) {
        ASSERT_TRUE(input.MovePointer(3 * zigzag[0].first + 1, 3 * zigzag[0].second + 1));
        input.Button(1, true);
        input.Button(1, false);
        ASSERT_TRUE(WaitForPicture([this](CImage& picture) { return x.Grab(picture); }, dot, shown, 200ms));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(dot, "paint-dot"));
    input.Button(1, true);
    for (size_t i = 1; i < zigzag.size(); ++i)
        ASSERT_TRUE(input.MovePointer(3 * zigzag[i].first + 1, 3 * zigzag[i].second + 1));
    input.Button(1, false);
    const CImage stroke = PaintPicture(zigzag, {});
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(Enlarged(stroke, 3, 480, 360, 0, 0), "paint-zigzag"));

    ASSERT_TRUE(input.Resize(620, 400));
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(Enlarged(stroke, 3, 620, 400, 70, 20), "paint-resized"));
    for (const auto& [wx, wy] : {std::pair{30, 200}, std::pair{70 + 3 * 50 + 2, 20 + 3 * 60}}) {
        ASSERT_TRUE(input.MovePointer(wx, wy));
        input.Button(1, true);
        input.Button(1, false);
    }
    const CImage clicked = PaintPicture(zigzag, {{50, 60}});
    ASSERT_NO_FATAL_FAILURE(ExpectWindow(Enlarged(clicked, 3, 620, 400, 70, 20), "paint-clicked"));

    CImage saved;
    ASSERT_NO_FATAL_FAILURE(SaveWithS(input, "curvanel-paint.png", saved));
    EXPECT_TRUE(SameImage(saved, clicked, "paint-saved"));
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());
}

namespace {

struct BlocksCase {
    const char* name;
    CDisplay::Kind kind;
    int density;                   // real pixels per window unit on the display
    const char* scale;             // the example's argument
    int block;                     // real pixels per picture pixel: the scale times the density
    int shownW, shownH, left, top; // what a grab holds, and where the picture is in it
};

void PrintTo(const BlocksCase& c, std::ostream* out)
{
    *out << c.name;
}

class PaintBlocksTest : public testing::TestWithParam<BlocksCase> {};

} // namespace

// On every display, told to smooth what it scales, the paint example shows
// each picture pixel as an exact block of real pixels. A grab on X holds the
// window; on Wayland, the whole 640 × 480 output, where the compositor
// centres the window.
TEST_P(PaintBlocksTest, EachPixelIsAnExactBlockOfRealPixels)
{
    const BlocksCase& c = GetParam();
    const char* examples = std::getenv("CURVANEL_EXAMPLES");
    ASSERT_NE(examples, nullptr) << "CURVANEL_EXAMPLES must name the folder of the built examples";
    CDisplay display(c.kind, Launcher(), Emulator());
    display.ScaleOutput(c.density);
    ASSERT_TRUE(display.Start()) << display.Error();
    CProcess program;
    ASSERT_TRUE(
        display.Launch(program, {Program(examples, "paint"), c.scale}, {{"SDL_RENDER_SCALE_QUALITY", "linear"}}));
    ASSERT_TRUE(display.FindWindow("Curvanel paint", Scaled(60s))) << program.output;
    const CImage expected = Enlarged(PaintPicture({}, {}), c.block, c.shownW, c.shownH, c.left, c.top);
    CImage shown;
    ASSERT_TRUE(
        WaitForPicture([&display](CImage& picture) { return display.Grab(picture); }, expected, shown, Scaled(30s)));
    EXPECT_TRUE(SameImage(shown, expected, std::string("paint-blocks-") + c.name));
    ASSERT_TRUE(display.RequestClose());
    ASSERT_TRUE(program.Wait(Scaled(30s))) << "still running after a close request";
    EXPECT_EQ(program.status, 0) << program.output;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PaintBlocksTest,
    testing::Values(BlocksCase{"x11_scale_3", CDisplay::Kind::x11, 1, "3", 3, 480, 360, 0, 0},
                    BlocksCase{"wayland_density_2_scale_1", CDisplay::Kind::wayland, 2, "1", 2, 640, 480, 160, 120},
                    BlocksCase{"wayland_density_2_scale_2", CDisplay::Kind::wayland, 2, "2", 4, 640, 480, 0, 0}),
    [](const testing::TestParamInfo<BlocksCase>& c) { return std::string(c.param.name); });
namespace {

struct PaceCase {
    int frames;
    const char* guidePicture;
};

void PrintTo(const PaceCase& c, std::ostream* out)
{
    *out << c.frames << " frames";
}

class PaceTest : public ExampleTest, public testing::WithParamInterface<PaceCase> {};

} // namespace

// The square stops where its frame count puts it, with the count written in
// the corner; frame n's deadline lies n * 20 ms after the start.
TEST_P(PaceTest, StopsAtItsFrameWithTheCountWritten)
{
    const PaceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start("pace", {std::to_string(c.frames)}));
    if (c.frames > 0) {
        WaitForLine();
        int frames = 0;
        int ms = 0;
        unsigned long long skipped = 0;
        ASSERT_EQ(std::sscanf(program.output.c_str(), "stopped at frame %d after %d ms, %llu deadlines skipped",
                              &frames, &ms, &skipped),
                  3)
            << "output: " << program.output;
        EXPECT_EQ(frames, c.frames);
        EXPECT_GE(ms, 20 * c.frames);
    }
    const CImage expected = PacePicture(c.frames);
    CImage shown;
    ASSERT_NO_FATAL_FAILURE(ExpectStopped(expected, "pace", shown));
    if (c.guidePicture != nullptr)
        ExpectGuidePicture(shown, c.guidePicture);
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectSuccess());
}

INSTANTIATE_TEST_SUITE_P(Frames, PaceTest, testing::Values(PaceCase{0, nullptr}, PaceCase{160, guide::pacePicture}),
                         [](const testing::TestParamInfo<PaceCase>& c) {
                             return "Frames" + std::to_string(c.param.frames);
                         });
