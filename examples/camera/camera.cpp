// curvanel-camera: a lit egg seen through a camera, with GLM doing the
// maths: the model, view and projection matrices, the viewport, the normals
// and the light. The picture stays until the window is closed.
//
//     curvanel-camera               the egg
//     curvanel-camera model.obj     a Wavefront OBJ model instead, flat lit
//
// The egg is a sphere of radius 1 cut into 512 triangles: the octahedron
// with corners (+-1, 0, 0), (0, +-1, 0), (0, 0, +-1), each of its faces
// split three times over into four, (a, b, c) into (a, ab, ca), (ab, b, bc),
// (ca, bc, c) and (ab, bc, ca), each new corner the midpoint of its edge
// pushed out onto the sphere. The model matrix stretches it by (1.3, 0.9,
// 1), turns it by 20 degrees about the x axis, then by 30 about the y axis.
// The camera sits at (0, 1.2, 4) looking at the origin, up along y, with a
// vertical field of view of 40 degrees, near and far planes at 0.1 and 10.
// The viewport puts normalised x and y of -1 .. 1 on 0 .. 640 and 480 .. 0,
// and each corner on the nearest pixel, so that the fill is exact.
//
// Each corner is lit by the light's direction l = (-1, 2, 2) / 3 and its
// normal n, the sphere's (the corner itself) carried to the world by the
// normal matrix, the inverse transpose of the model matrix: (80, 160, 255)
// times 0.15 + 0.85 max(0, n . l), each channel rounded. The triangles that
// face the camera (anticlockwise on the screen, as they are seen from
// outside) are shaded with ShadeTriangle, their corners' colours blended by
// the pixels' weights, the farthest first.
//
// A model from a file is centred on its bounding box and scaled so that its
// farthest vertex lies 1.2 from it, and each triangle takes one colour, lit
// by its own normal. A file that cannot be read gets the reader's reason
// and exit status 1.

#include <curvanel/graphics/CModel.h>
#include <curvanel/graphics/CScreen.h>
#include <curvanel/platform/CEvents.h>

// On Windows this renames main so that SDL's entry glue (SDL2main) can call it.
#include <SDL_main.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr CColor background(16, 16, 32);

// A triangle of the model: its corners, and the normal at each.
struct Triangle {
    std::array<glm::dvec3, 3> corners;
    std::array<glm::dvec3, 3> normals;
};

// Splits the face (a, b, c) of the unit sphere into four, depth times over.
void Split(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, int depth, std::vector<Triangle>& out)
{
    if (depth == 0) {
        // On the unit sphere each point is its own normal.
        out.push_back({{a, b, c}, {a, b, c}});
        return;
    }
    const glm::dvec3 ab = glm::normalize(a + b);
    const glm::dvec3 bc = glm::normalize(b + c);
    const glm::dvec3 ca = glm::normalize(c + a);
    Split(a, ab, ca, depth - 1, out);
    Split(ab, b, bc, depth - 1, out);
    Split(ca, bc, c, depth - 1, out);
    Split(ab, bc, ca, depth - 1, out);
}

std::vector<Triangle> Sphere()
{
    std::vector<Triangle> triangles;
    for (const double sx : {1.0, -1.0}) {
        for (const double sy : {1.0, -1.0}) {
            for (const double sz : {1.0, -1.0}) {
                const glm::dvec3 x(sx, 0, 0);
                const glm::dvec3 y(0, sy, 0);
                const glm::dvec3 z(0, 0, sz);
                // Anticlockwise seen from outside.
                const bool even = sx * sy * sz > 0;
                Split(x, even ? y : z, even ? z : y, 3, triangles);
            }
        }
    }
    return triangles;
}

// A model read from a file, centred and scaled, each triangle with its own normal.
std::vector<Triangle> FromFile(const CModel& model)
{
    glm::dvec3 low(model.positions[0][0], model.positions[0][1], model.positions[0][2]);
    glm::dvec3 high = low;
    for (const auto& p : model.positions) {
        low = glm::min(low, glm::dvec3(p[0], p[1], p[2]));
        high = glm::max(high, glm::dvec3(p[0], p[1], p[2]));
    }
    const glm::dvec3 centre = (low + high) / 2.0;
    double farthest = 0;
    for (const auto& p : model.positions)
        farthest = std::max(farthest, glm::length(glm::dvec3(p[0], p[1], p[2]) - centre));
    const double scale = farthest > 0 ? 1.2 / farthest : 1;
    std::vector<Triangle> triangles;
    for (const auto& t : model.triangles) {
        Triangle out{};
        for (size_t i = 0; i < 3; ++i) {
            const auto& p = model.positions[static_cast<size_t>(t[i].position)];
            out.corners[i] = (glm::dvec3(p[0], p[1], p[2]) - centre) * scale;
        }
        const glm::dvec3 n = glm::cross(out.corners[1] - out.corners[0], out.corners[2] - out.corners[0]);
        out.normals = {n, n, n};
        triangles.push_back(out);
    }
    return triangles;
}

// A corner on the screen, with its colour.
struct Corner {
    int32_t x;
    int32_t y;
    CColor colour;
};

// A triangle to draw, and how far it lies from the camera.
struct Seen {
    double depth;
    std::array<Corner, 3> corners;
};

uint8_t Blend(uint64_t w0, uint64_t w1, uint64_t w2, uint8_t c0, uint8_t c1, uint8_t c2)
{
    const uint64_t sum = w0 + w1 + w2;
    return static_cast<uint8_t>((w0 * c0 + w1 * c1 + w2 * c2 + sum / 2) / sum);
}

void Draw(CScreen& screen, const std::vector<Triangle>& triangles)
{
    // Model: stretched, then turned about x, then about y (the rightmost
    // matrix acts first).
    glm::dmat4 model(1.0);
    model = glm::rotate(model, glm::radians(30.0), glm::dvec3(0, 1, 0));
    model = glm::rotate(model, glm::radians(20.0), glm::dvec3(1, 0, 0));
    model = glm::scale(model, glm::dvec3(1.3, 0.9, 1.0));
    // View: the world as the camera sees it, the camera at the origin looking down -z.
    const glm::dmat4 view = glm::lookAt(glm::dvec3(0, 1.2, 4), glm::dvec3(0, 0, 0), glm::dvec3(0, 1, 0));
    // Projection: the view's frustum onto the cube -1 .. 1, w the distance in front.
    const glm::dmat4 projection = glm::perspective(glm::radians(40.0), double{width} / height, 0.1, 10.0);
    const glm::dmat4 transform = projection * view * model;
    // Normals go by the inverse transpose, which keeps them at right angles
    // to the surface under the stretch.
    const glm::dmat3 normalMatrix = glm::transpose(glm::inverse(glm::dmat3(model)));
    const glm::dvec3 light = glm::dvec3(-1, 2, 2) / 3.0;

    std::vector<Seen> seen;
    for (const Triangle& t : triangles) {
        Seen s{};
        for (size_t i = 0; i < 3; ++i) {
            const glm::dvec4 clip = transform * glm::dvec4(t.corners[i], 1);
            const glm::dvec3 ndc = glm::dvec3(clip) / clip.w;
            // Viewport: x from the left, y down from the top.
            s.corners[i].x = static_cast<int32_t>(std::lround((ndc.x + 1) / 2 * width));
            s.corners[i].y = static_cast<int32_t>(std::lround((1 - ndc.y) / 2 * height));
            s.depth += clip.w;
            const glm::dvec3 n = glm::normalize(normalMatrix * t.normals[i]);
            const double brightness = 0.15 + 0.85 * std::max(0.0, glm::dot(n, light));
            const auto channel = [brightness](int c) { return static_cast<uint8_t>(std::lround(c * brightness)); };
            s.corners[i].colour = CColor(channel(80), channel(160), channel(255));
        }
        const Corner* c = s.corners.data();
        const int64_t turn =
            int64_t{c[1].x - c[0].x} * (c[2].y - c[0].y) - int64_t{c[1].y - c[0].y} * (c[2].x - c[0].x);
        // Anticlockwise on a screen whose y grows downwards.
        if (turn < 0)
            seen.push_back(s);
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& p, const Seen& q) { return p.depth > q.depth; });

    screen.Clear(background);
    CColor* pixels = screen.Pixels();
    for (const Seen& s : seen) {
        const Corner& a = s.corners[0];
        const Corner& b = s.corners[1];
        const Corner& c = s.corners[2];
        screen.ShadeTriangle(
            a.x, a.y, b.x, b.y, c.x, c.y, [&](int32_t x, int32_t y, uint64_t w0, uint64_t w1, uint64_t w2) {
                pixels[screen.Index(x, y)] = CColor(Blend(w0, w1, w2, a.colour.r, b.colour.r, c.colour.r),
                                                    Blend(w0, w1, w2, a.colour.g, b.colour.g, c.colour.g),
                                                    Blend(w0, w1, w2, a.colour.b, b.colour.b, c.colour.b));
            });
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2) {
        std::printf("usage: curvanel-camera [MODEL.obj]\n");
        return 2;
    }
    std::vector<Triangle> triangles;
    if (argc == 2) {
        CModel model;
        const CModel::Result read = model.ReadObj(argv[1]);
        if (!read) {
            std::fprintf(stderr, "curvanel-camera: %s\n", read.reason.c_str());
            return 1;
        }
        triangles = FromFile(model);
    } else {
        triangles = Sphere();
    }

    CScreen screen;
    screen.Init("Curvanel camera", width, height);
    screen.CreateBuffer();
    Draw(screen, triangles);
    CEvents events;
    while (!events.QuitRequested()) {
        screen.Present();
        events.Delay(20);
        events.Poll();
    }
    screen.Close();
    return 0;
}
