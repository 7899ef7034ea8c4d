// curvanel-torus: a ring of 3,072 flat-shaded triangles that tumbles one
// degree a frame, 50 frames a second, drawn afresh each frame with
// FillTriangle and no depth buffer. After a full turn (360 frames) it stops
// and stays where it is until the window is closed.
//
//     curvanel-torus                  turns once round
//     curvanel-torus 30               stops after 30 frames, turned by 30 degrees
//     curvanel-torus 0 model.obj      shows a Wavefront OBJ model instead
//
// The ring is a tube of radius 0.4 round a circle of radius 1 about the z
// axis: point (i, j) lies at angle 360 i / 64 degrees round the circle and
// 360 j / 24 round the tube, at ((1 + 0.4 cos v) cos u, (1 + 0.4 cos v) sin u,
// 0.4 sin v), and each quad of neighbours is cut into the triangles
// (i, j) (i + 1, j) (i + 1, j + 1) and (i, j) (i + 1, j + 1) (i, j + 1).
// A model read from a file is moved so that its bounding box is centred on the
// origin and scaled so that its farthest vertex lies 1.4 from it.
//
// Frame f turns the model by f degrees about the x axis, then by f / 2 about
// the y axis, and projects it from the eye at (0, 0, 4) looking down the z
// axis: (x, y, z) shows at (320 + 400 x / (4 - z), 240 - 400 y / (4 - z)),
// rounded to the nearest pixel. A face is seen when its corners, in the order
// given, turn anticlockwise on the screen, which is the way OBJ files wind
// faces seen from outside; the others face away and are not drawn. The seen
// faces are filled from the farthest to the nearest by the sum of their
// corners' z (the painter's order: no depth buffer), each in one colour,
// (255, 192, 96) times 0.2 + 0.8 max(0, n . l), each channel rounded, for the
// face's unit normal n (from the cross product of its first two edges) and
// the light's direction l = (-1, 1, 1) / sqrt(3).
//
// A model file is read with the framework's OBJ reader (CModel), each
// polygon as the fan of triangles round its first corner. When it stops, it
// prints how long the frames took. A file the reader refuses gets its reason,
// naming the line, and exit status 1.

#include <curvanel/graphics/CModel.h>
#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>
#include <curvanel/platform/CPacer.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr double pi = 3.14159265358979323846;
constexpr int frameMs = 20;
constexpr CColor background(16, 16, 32);

struct Vec {
    double x, y, z;
};

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec Cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Model {
    std::vector<Vec> vertices;
    std::vector<std::array<size_t, 3>> faces;
};

Model Torus()
{
    constexpr int around = 64;
    constexpr int tube = 24;
    Model model;
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            const double u = 2 * pi * i / around;
            const double v = 2 * pi * j / tube;
            model.vertices.push_back(
                {(1 + 0.4 * std::cos(v)) * std::cos(u), (1 + 0.4 * std::cos(v)) * std::sin(u), 0.4 * std::sin(v)});
        }
    }
    const auto at = [](int i, int j) { return static_cast<size_t>(i % around) * tube + static_cast<size_t>(j % tube); };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            model.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            model.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return model;
}

// Reads an OBJ file's vertices and faces (polygons as fans of triangles)
// with the framework's reader. Returns false with the reason in error.
bool ReadObj(const std::string& path, Model& model, std::string& error)
{
    CModel read;
    const CModel::Result result = read.ReadObj(path);
    if (!result) {
        error = result.reason;
        return false;
    }
    for (const auto& p : read.positions)
        model.vertices.push_back({p[0], p[1], p[2]});
    for (const auto& t : read.triangles) {
        model.faces.push_back({static_cast<size_t>(t[0].position), static_cast<size_t>(t[1].position),
                               static_cast<size_t>(t[2].position)});
    }
    // Centred on its bounding box, its farthest vertex 1.4 away.
    Vec low = model.vertices[0];
    Vec high = low;
    for (const Vec& v : model.vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    const Vec centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    double farthest = 0;
    for (Vec& v : model.vertices) {
        v = v - centre;
        farthest = std::max(farthest, std::sqrt(Dot(v, v)));
    }
    if (!(farthest > 0) || !std::isfinite(farthest)) {
        error = path + ": every vertex lies at one point";
        return false;
    }
    for (Vec& v : model.vertices)
        v = {v.x * 1.4 / farthest, v.y * 1.4 / farthest, v.z * 1.4 / farthest};
    return true;
}

struct Face {
    double depth;
    CColor colour;
    int x[3];
    int y[3];
};

void Draw(CScreen& screen, const Model& model, int frame, std::vector<Face>& faces)
{
    const double a = frame * pi / 180;
    const double b = a / 2;
    std::vector<Vec> turned;
    std::vector<int> sx;
    std::vector<int> sy;
    for (const Vec& v : model.vertices) {
        // About the x axis, then about the y axis.
        const Vec p = {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
        const Vec q = {p.x * std::cos(b) + p.z * std::sin(b), p.y, -p.x * std::sin(b) + p.z * std::cos(b)};
        turned.push_back(q);
        sx.push_back(static_cast<int>(std::lround(320 + 400 * q.x / (4 - q.z))));
        sy.push_back(static_cast<int>(std::lround(240 - 400 * q.y / (4 - q.z))));
    }
    const double light = 1 / std::sqrt(3.0);
    const Vec l = {-light, light, light};
    faces.clear();
    for (const auto& f : model.faces) {
        const int64_t turn =
            int64_t{sx[f[1]] - sx[f[0]]} * (sy[f[2]] - sy[f[0]]) - int64_t{sy[f[1]] - sy[f[0]]} * (sx[f[2]] - sx[f[0]]);
        // Anticlockwise on a screen whose y grows downwards.
        if (turn >= 0)
            continue;
        const Vec n = Cross(turned[f[1]] - turned[f[0]], turned[f[2]] - turned[f[0]]);
        const double length = std::sqrt(Dot(n, n));
        const double lit = length > 0 ? std::max(0.0, Dot(n, l) / length) : 0;
        const double brightness = 0.2 + 0.8 * lit;
        const auto channel = [brightness](int c) { return static_cast<uint8_t>(std::lround(c * brightness)); };
        faces.push_back({turned[f[0]].z + turned[f[1]].z + turned[f[2]].z,
                         CColor(channel(255), channel(192), channel(96)),
                         {sx[f[0]], sx[f[1]], sx[f[2]]},
                         {sy[f[0]], sy[f[1]], sy[f[2]]}});
    }
    std::stable_sort(faces.begin(), faces.end(), [](const Face& p, const Face& q) { return p.depth < q.depth; });
    screen.Clear(background);
    for (const Face& f : faces)
        screen.FillTriangle(f.x[0], f.y[0], f.x[1], f.y[1], f.x[2], f.y[2], f.colour);
}

} // namespace

int main(int argc, char* argv[])
{
    int frames = 360;
    if (argc > 1) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || n < 0 || n > 100000 || argc > 3) {
            std::printf("usage: curvanel-torus [FRAMES [MODEL.obj]]\n");
            return 2;
        }
        frames = static_cast<int>(n);
    }
    Model model;
    if (argc > 2) {
        std::string error;
        if (!ReadObj(argv[2], model, error)) {
            std::fprintf(stderr, "curvanel-torus: %s\n", error.c_str());
            return 1;
        }
    } else {
        model = Torus();
    }

    CScreen screen;
    screen.Init("Curvanel torus", width, height);
    screen.CreateBuffer();
    CEvents events;
    // Frame f is due 20 f ms after the start, however long the drawing took,
    // so the rate stays steady; once the model has stopped, the same picture
    // is presented again on the same schedule.
    CPacer pacer;
    pacer.Start(frameMs);
    std::vector<Face> faces;

    int frame = 0;
    while (!events.QuitRequested()) {
        if (frame <= frames) {
            Draw(screen, model, frame, faces);
            if (frame == frames && frames > 0) {
                const double ms = static_cast<double>(pacer.Clock().ElapsedMs());
                std::printf("turned %d frames in %.0f ms: %.1f ms a frame\n", frames, ms, ms / frames);
                std::fflush(stdout); // now, not when the program ends
            }
            ++frame;
        }
        screen.Present();
        pacer.Wait();
        events.Poll();
    }
    screen.Close();
    return 0;
}
