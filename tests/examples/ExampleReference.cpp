#include "ExampleReference.h"

#include "CPsfFont.h"
#include "check/CDepthOracle.h"
#include "check/CInterpolationOracle.h"
#include "check/CLineOracle.h"
#include "check/CTriangleOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr int width = 640;
constexpr int height = 480;

void DrawLine(CImage& image, int x0, int y0, int x1, int y1, uint32_t argb)
{
    for (const auto& [x, y] : CLineOracle::Pixels(x0, y0, x1, y1, width, height))
        image.Set(x, y, argb);
}

void Plot(CImage& image, int x, int y, uint32_t argb)
{
    if (x >= 0 && x < width && y >= 0 && y < height)
        image.Set(x, y, argb);
}

// The nearest integer to v. The examples compute in double, with their own
// order of operations; a value this close to a half could round either way
// there, so the case would test the arithmetic rather than the example.
int Nearest(long double v)
{
    const long double below = std::floor(v);
    EXPECT_GT(std::fabs(v - below - 0.5L), 1e-9L)
        << static_cast<double>(v) << " lies too close to a half to say which pixel it rounds to; choose another case";
    return static_cast<int>(v - below < 0.5L ? below : below + 1);
}

} // namespace

CImage FanPicture()
{
    CImage image(width, height, 0xFF000000U);
    // Eight ray ends to each side of a square 2e8 pixels across round the
    // centre, the first of each side at a corner: the 32 points 25e6 (a, b)
    // with max(|a|, |b|) = 4. Rays meet only at the centre, so their order
    // does not show.
    constexpr int step = 25'000'000;
    for (int a = -4; a <= 4; ++a) {
        for (int b = -4; b <= 4; ++b) {
            if (std::abs(a) == 4 || std::abs(b) == 4)
                DrawLine(image, 320, 240, 320 + a * step, 240 + b * step, 0xFFFFFFFFU);
        }
    }
    // The diamond's corners lie 400 pixels right of, below, left of and above
    // the centre, joined in that order.
    const int corners[5][2] = {{720, 240}, {320, 640}, {-80, 240}, {320, -160}, {720, 240}};
    for (int i = 0; i < 4; ++i)
        DrawLine(image, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], 0xFFFFBF00U);
    return image;
}

CImage StarPicture(int degrees)
{
    CImage image(width, height, 0xFF000000U);
    const long double pi = std::acos(-1.0L);
    int px[5];
    int py[5];
    for (int i = 0; i < 5; ++i) {
        // Clockwise from straight up on a screen whose y grows downwards.
        const long double a = static_cast<long double>(degrees + 72 * i) * pi / 180;
        px[i] = Nearest(320 + 200 * std::sin(a));
        py[i] = Nearest(240 - 200 * std::cos(a));
    }
    for (int i = 0; i < 5; ++i)
        DrawLine(image, px[i], py[i], px[(i + 2) % 5], py[(i + 2) % 5], 0xFFFFC800U);
    return image;
}

CImage PlotPicture()
{
    CImage image(width, height, 0xFF000030U);
    constexpr uint32_t grey = 0xFF606060U;
    for (int x = 0; x < width; ++x)
        image.Set(x, 240, grey);
    for (int y = 0; y < height; ++y)
        image.Set(320, y, grey);
    // A tick at every whole unit of each axis, 4 pixels to either side of it.
    for (int x = 320 % 100; x < width; x += 100) {
        for (int y = 236; y <= 244; ++y)
            image.Set(x, y, grey);
    }
    for (int y = 240 % 100; y < height; y += 100) {
        for (int x = 316; x <= 324; ++x)
            image.Set(x, y, grey);
    }
    // One pixel a column for each graph, the sine over the parabola.
    for (int column = 0; column < width; ++column) {
        const long double x = (column - 320) / 100.0L;
        Plot(image, column, 240 - Nearest(100 * (x * x - 1)), 0xFFFF8000U);
    }
    for (int column = 0; column < width; ++column) {
        const long double x = (column - 320) / 100.0L;
        Plot(image, column, 240 - Nearest(100 * std::sin(x)), 0xFF00C0FFU);
    }
    return image;
}

CImage PointerPicture(int x, int y, uint32_t argb)
{
    CImage image(width, height, 0xFF000000U);
    DrawLine(image, 320, 240, x, y, argb);
    return image;
}

ExampleModel TorusModel()
{
    const long double pi = std::acos(-1.0L);
    ExampleModel model;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 24; ++j) {
            const long double u = 2 * pi * i / 64;
            const long double v = 2 * pi * j / 24;
            const long double ring = 1 + 0.4L * std::cos(v);
            model.vertices.push_back({static_cast<double>(ring * std::cos(u)), static_cast<double>(ring * std::sin(u)),
                                      static_cast<double>(0.4L * std::sin(v))});
        }
    }
    const auto at = [](int i, int j) { return static_cast<size_t>(i % 64 * 24 + j % 24); };
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 24; ++j) {
            model.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            model.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return model;
}

CImage TorusPicture(const ExampleModel& model, int frame)
{
    struct Point3 {
        long double x, y, z;
    };
    // The bounding box's centre at the origin, the farthest vertex at 1.4: what
    // the example does to a model from a file, and what the ring is already.
    Point3 low = {model.vertices[0][0], model.vertices[0][1], model.vertices[0][2]};
    Point3 high = low;
    for (const auto& v : model.vertices) {
        low = {std::min<long double>(low.x, v[0]), std::min<long double>(low.y, v[1]),
               std::min<long double>(low.z, v[2])};
        high = {std::max<long double>(high.x, v[0]), std::max<long double>(high.y, v[1]),
                std::max<long double>(high.z, v[2])};
    }
    std::vector<Point3> points;
    long double farthest = 0;
    for (const auto& v : model.vertices) {
        const Point3 p = {v[0] - (low.x + high.x) / 2, v[1] - (low.y + high.y) / 2, v[2] - (low.z + high.z) / 2};
        farthest = std::max(farthest, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
        points.push_back(p);
    }
    const long double a = frame * std::acos(-1.0L) / 180;
    const long double b = a / 2;
    std::vector<int> sx;
    std::vector<int> sy;
    for (Point3& p : points) {
        const long double x = p.x * 1.4L / farthest;
        const long double y = p.y * 1.4L / farthest;
        const long double z = p.z * 1.4L / farthest;
        // a about the x axis, then b about the y axis.
        const long double y1 = y * std::cos(a) - z * std::sin(a);
        const long double z1 = y * std::sin(a) + z * std::cos(a);
        p = {x * std::cos(b) + z1 * std::sin(b), y1, z1 * std::cos(b) - x * std::sin(b)};
        sx.push_back(Nearest(320 + 400 * p.x / (4 - p.z)));
        sy.push_back(Nearest(240 - 400 * p.y / (4 - p.z)));
    }

    struct Seen {
        long double depth;
        size_t face;
        uint32_t argb;
    };
    std::vector<Seen> seen;
    for (size_t i = 0; i < model.faces.size(); ++i) {
        const auto& f = model.faces[i];
        if (CTriangleOracle::Turn(sx[f[0]], sy[f[0]], sx[f[1]], sy[f[1]], sx[f[2]], sy[f[2]]) >= 0)
            continue;
        const Point3 p = points[f[0]];
        const Point3 e = {points[f[1]].x - p.x, points[f[1]].y - p.y, points[f[1]].z - p.z};
        const Point3 g = {points[f[2]].x - p.x, points[f[2]].y - p.y, points[f[2]].z - p.z};
        const Point3 n = {e.y * g.z - e.z * g.y, e.z * g.x - e.x * g.z, e.x * g.y - e.y * g.x};
        const long double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const long double lit = length > 0 ? (-n.x + n.y + n.z) / (length * std::sqrt(3.0L)) : 0;
        const long double brightness = 0.2L + 0.8L * std::max<long double>(0, lit);
        const auto channel = [brightness](int c) { return static_cast<uint32_t>(Nearest(c * brightness)); };
        seen.push_back({points[f[0]].z + points[f[1]].z + points[f[2]].z, i,
                        0xFF000000U | channel(255) << 16 | channel(192) << 8 | channel(96)});
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& p, const Seen& q) { return p.depth < q.depth; });
    std::vector<CColor> pixels(static_cast<size_t>(width) * height, CColor(16, 16, 32));
    for (const Seen& s : seen) {
        const auto& f = model.faces[s.face];
        CTriangleOracle::Fill(pixels.data(), width, height, sx[f[0]], sy[f[0]], sx[f[1]], sy[f[1]], sx[f[2]], sy[f[2]],
                              CColor(s.argb));
    }
    CImage image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.Set(x, y, pixels[image.Offset(x, y)].Argb());
    }
    return image;
}

CImage PaintPicture(const std::vector<std::pair<int, int>>& stroke, const std::vector<std::pair<int, int>>& dots)
{
    constexpr int w = 160;
    constexpr int h = 120;
    constexpr uint32_t white = 0xFFFFFFFFU;
    CImage image(w, h, 0xFF000000U);
    for (size_t i = 0; i < stroke.size(); ++i) {
        const auto [x, y] = stroke[i];
        if (i == 0) {
            image.Set(x, y, white);
            continue;
        }
        for (const auto& [px, py] : CLineOracle::Pixels(stroke[i - 1].first, stroke[i - 1].second, x, y, w, h))
            image.Set(px, py, white);
    }
    for (const auto& [x, y] : dots)
        image.Set(x, y, white);
    // The palette over the bottom 8 rows: white chosen, so its swatch is whole,
    // the red, green and blue ones only their lower 4 rows.
    const uint32_t swatches[] = {white, 0xFFFF4040U, 0xFF40E040U, 0xFF4080FFU};
    for (int y = 112; y < 120; ++y) {
        for (int x = 0; x < 160; ++x)
            image.Set(x, y, x < 40 || y >= 116 ? swatches[x / 40] : 0xFF000000U);
    }
    return image;
}

CImage PacePicture(int n)
{
    CImage image(width, height, 0xFF000000U);
    // The square's left edge moves 4 pixels a frame from 0 to 600 and back, its
    // top at 220; it is 40 pixels a side.
    int left = 4 * n % 1200;
    if (left > 600)
        left = 1200 - left;
    for (int y = 220; y < 260; ++y) {
        for (int x = left; x < left + 40; ++x)
            image.Set(x, y, 0xFFFF8C00U);
    }
    // Two lines of text, 13 pixels apart, from (8, 8).
    BuiltFont().Draw(image, 8, 8, "frame " + std::to_string(n), 0xFFFFFFFFU);
    BuiltFont().Draw(image, 8, 21, "50 frames a second", 0xFF969696U);
    return image;
}

namespace {

// The sprite example's picture, a palette index a pixel, and its palette:
// 0 transparent (magenta underneath), 4 orange at half alpha.
const char* const spriteRows[16] = {
    "0000000000000000", "0000044444400000", "0004411111144000", "0041122222211400",
    "0041222222221400", "0412233223322140", "0412231223122140", "0412222222222140",
    "0412222222222140", "0412212222122140", "0412221111222140", "0041222222221400",
    "0041122222211400", "0004411111144000", "0000044444400000", "0000000000000000",
};
const uint32_t spritePalette[5] = {0x00FF00FFU, 0xFF101010U, 0xFFFAC828U, 0xFFFFFFFFU, 0x80FF7800U};

// Lays the sprite's columns [from, to) with its column from at (x, y),
// blended by alpha in doubles, or copied.
void LaySprite(CImage& image, int x, int y, bool blended, int from = 0, int to = 16)
{
    for (int v = 0; v < 16; ++v) {
        for (int u = from; u < to; ++u) {
            const int px = x + u - from;
            const int py = y + v;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                continue;
            const uint32_t s = spritePalette[spriteRows[v][u] - '0'];
            if (!blended) {
                image.Set(px, py, s | 0xFF000000U);
                continue;
            }
            const double a = (s >> 24) / 255.0;
            const uint32_t d = image.At(px, py);
            uint32_t out = 0xFF000000U;
            for (int shift = 0; shift < 24; shift += 8) {
                const double mixed = ((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (1.0 - a);
                out |= static_cast<uint32_t>(std::lround(mixed)) << shift;
            }
            image.Set(px, py, out);
        }
    }
}

} // namespace

CImage SpritePicture()
{
    CImage image(640, 480, 0xFF142850U);
    DrawLine(image, 0, 0, 639, 479, 0xFFFFFFFFU);
    LaySprite(image, 8, 8, false);
    for (int y = 60; y < 480; y += 80) {
        for (int x = 40; x < 640; x += 80)
            LaySprite(image, x, y, true);
    }
    LaySprite(image, -8, 200, true);
    LaySprite(image, 632, 200, true);
    LaySprite(image, 300, -8, true);
    LaySprite(image, 300, 472, true);
    LaySprite(image, 600, 20, true, 8, 16);
    return image;
}

namespace {

// A corner of a shaded triangle: where it is and its colour.
struct Corner {
    int x, y;
    int r, g, b;
};

// Each pixel the triangle oracle puts in t, its corners' colours weighted by
// the pixel's barycentric coordinates, each channel rounded to the nearest.
void Shade(CImage& image, const Corner (&t)[3])
{
    // Twice the areas of the triangles the point makes with each edge,
    // signed by the winding, which the division by the whole cancels.
    const auto cross = [](const Corner& a, const Corner& b, int64_t px, int64_t py) {
        return (int64_t{b.x} - a.x) * (py - a.y) - (int64_t{b.y} - a.y) * (px - a.x);
    };
    const int64_t whole = cross(t[0], t[1], t[2].x, t[2].y);
    const int64_t sign = whole < 0 ? -1 : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!CTriangleOracle::Covers(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, x, y))
                continue;
            const int64_t part[3] = {sign * cross(t[1], t[2], x, y), sign * cross(t[2], t[0], x, y),
                                     sign * cross(t[0], t[1], x, y)};
            // The nearest integer to part . c / area, a half rounding up:
            // floor((2 * part . c + area) / (2 * area)).
            const auto channel = [&](int Corner::*c) {
                const int64_t n = part[0] * (t[0].*c) + part[1] * (t[1].*c) + part[2] * (t[2].*c);
                return static_cast<uint32_t>((2 * n + sign * whole) / (2 * sign * whole));
            };
            image.Set(x, y, 0xFF000000U | channel(&Corner::r) << 16 | channel(&Corner::g) << 8 | channel(&Corner::b));
        }
    }
}

} // namespace

CImage ShadedPicture()
{
    CImage image(width, height, 0xFF000000U);
    const Corner top{320, 40, 255, 0, 0};
    const Corner left{60, 300, 0, 255, 0};
    const Corner right{580, 260, 0, 0, 255};
    const Corner bottom{300, 450, 255, 255, 255};
    Shade(image, {top, left, right});
    Shade(image, {bottom, left, right});
    return image;
}

CImage CameraPicture()
{
    struct Point3 {
        long double x, y, z;
    };
    const auto add = [](Point3 a, Point3 b) { return Point3{a.x + b.x, a.y + b.y, a.z + b.z}; };
    const auto sub = [](Point3 a, Point3 b) { return Point3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    const auto dot = [](Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const auto cross = [](Point3 a, Point3 b) {
        return Point3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const auto unit = [&dot](Point3 a) {
        const long double length = std::sqrt(dot(a, a));
        return Point3{a.x / length, a.y / length, a.z / length};
    };
    // The sphere's triangles: the octahedron's faces, anticlockwise from
    // outside, each split into four three times over.
    std::vector<std::array<Point3, 3>> triangles;
    const auto split = [&](auto&& self, Point3 a, Point3 b, Point3 c, int depth) -> void {
        if (depth == 0) {
            triangles.push_back({a, b, c});
            return;
        }
        const Point3 ab = unit(add(a, b));
        const Point3 bc = unit(add(b, c));
        const Point3 ca = unit(add(c, a));
        self(self, a, ab, ca, depth - 1);
        self(self, ab, b, bc, depth - 1);
        self(self, ca, bc, c, depth - 1);
        self(self, ab, bc, ca, depth - 1);
    };
    for (const int sx : {1, -1}) {
        for (const int sy : {1, -1}) {
            for (const int sz : {1, -1}) {
                const Point3 x{static_cast<long double>(sx), 0, 0};
                const Point3 y{0, static_cast<long double>(sy), 0};
                const Point3 z{0, 0, static_cast<long double>(sz)};
                // Anticlockwise seen from outside.
                const bool even = sx * sy * sz > 0;
                split(split, x, even ? y : z, even ? z : y, 3);
            }
        }
    }

    const long double pi = std::acos(-1.0L);
    const long double a = 20 * pi / 180; // about x
    const long double b = 30 * pi / 180; // about y
    // Stretched by s, then turned: the world's point, and the world's normal
    // of the stretched sphere (the gradient of x^2/1.3^2 + y^2/0.9^2 + z^2 = 1
    // there, which is the point divided by the stretch twice: turned, p / s).
    const auto turn = [&](Point3 p) {
        const Point3 q = {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
        return Point3{q.x * std::cos(b) + q.z * std::sin(b), q.y, q.z * std::cos(b) - q.x * std::sin(b)};
    };
    const Point3 stretch = {1.3L, 0.9L, 1};
    // The camera's frame: forward to the origin, right, and up.
    const Point3 eye = {0, 1.2L, 4};
    const Point3 forward = unit(sub({0, 0, 0}, eye));
    const Point3 right = unit(cross(forward, {0, 1, 0}));
    const Point3 up = cross(right, forward);
    const long double halfHeight = std::tan(20 * pi / 180); // of the view at distance 1
    const long double halfWidth = halfHeight * width / height;
    const Point3 light = {-1.0L / 3, 2.0L / 3, 2.0L / 3};

    struct Seen {
        long double depth;
        Corner corners[3];
    };
    std::vector<Seen> seen;
    for (const auto& t : triangles) {
        Seen s{};
        for (size_t i = 0; i < 3; ++i) {
            const Point3 p = t[i];
            const Point3 from = sub(turn({p.x * stretch.x, p.y * stretch.y, p.z * stretch.z}), eye);
            const long double ahead = dot(from, forward);
            s.depth += ahead;
            s.corners[i].x = Nearest(width * (1 + dot(from, right) / (ahead * halfWidth)) / 2);
            s.corners[i].y = Nearest(height * (1 - dot(from, up) / (ahead * halfHeight)) / 2);
            const Point3 n = unit(turn({p.x / stretch.x, p.y / stretch.y, p.z / stretch.z}));
            const long double brightness = 0.15L + 0.85L * std::max<long double>(0, dot(n, light));
            s.corners[i].r = Nearest(80 * brightness);
            s.corners[i].g = Nearest(160 * brightness);
            s.corners[i].b = Nearest(255 * brightness);
        }
        const Corner* c = s.corners;
        if (CTriangleOracle::Turn(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y) < 0)
            seen.push_back(s);
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& p, const Seen& q) { return p.depth > q.depth; });
    CImage image(width, height, 0xFF101020U);
    for (const Seen& s : seen)
        Shade(image, s.corners);
    return image;
}

CImage DepthPicture()
{
    CImage image(width, height, 0xFF000000U);
    std::vector<uint32_t> depths(image.pixels.size(), UINT32_MAX);
    const struct {
        CDepthOracle::Vertex a, b, c;
        uint32_t argb;
    } triangles[] = {
        {{60, 60, 1000}, {580, 120, 9000}, {120, 420, 1000}, 0xFFE63C32U},
        {{580, 60, 1000}, {520, 420, 1000}, {60, 240, 9000}, 0xFF3CC85AU},
        {{320, 30, 9000}, {100, 460, 2000}, {560, 460, 2000}, 0xFF3C78F0U},
    };
    for (const auto& t : triangles)
        CDepthOracle::Fill(image.pixels.data(), depths.data(), width, height, t.a, t.b, t.c, CColor(t.argb));
    return image;
}

namespace {

CImage TexelBoard()
{
    // Cream where x + y is even, else red growing rightwards, blue falling downwards.
    CImage board(8, 8, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t dark =
                0xFF000000U | static_cast<uint32_t>(40 + 24 * x) << 16 | 60U << 8 | static_cast<uint32_t>(200 - 20 * y);
            board.Set(x, y, (x + y) % 2 == 0 ? 0xFFF0E8D0U : dark);
        }
    }
    return board;
}

} // namespace

CImage TexturedPicture()
{
    CImage image(width, height, 0xFF101828U);
    const CImage board = TexelBoard();
    constexpr int32_t two = 2 * 65536;
    // The square's corners clockwise from the top left, texture (0, 0) to (2, 2).
    const CInterpolationOracle::Corners halves[2] = {{{160, 520, 460}, {60, 130, 430}},
                                                     {{160, 460, 100}, {60, 430, 360}}};
    const int32_t us[2][3] = {{0, two, two}, {0, two, 0}};
    const int32_t vs[2][3] = {{0, 0, two}, {0, two, two}};
    for (int i = 0; i < 2; ++i) {
        CInterpolationOracle::FillTextured(image.pixels.data(), width, height, halves[i], us[i], vs[i], board,
                                           CTexture::Edges::wrap);
    }
    return image;
}

CImage PerspectivePicture()
{
    CImage image(width, height, 0xFF78AAE6U);
    CImage board(2, 2, 0xFF1E283CU);
    board.Set(0, 0, 0xFFEBE1C8U);
    board.Set(1, 1, 0xFFEBE1C8U);
    // 4 squares across (u 0 to 2) and 8 deep (v 0 to 4), near at depth 1 and
    // y 450, far at depth 4 and y 130, the coordinates 1234 / 65536 inside
    // the texture's left and near edges, twice that inside the right and far
    // ones: every pixel's exact coordinates then lie over 5e-6 texel from a
    // texel's edge, where the perspective fill's tolerance is below 1e-12.
    constexpr int32_t in = 1234;
    constexpr int32_t one = 65536;
    for (const int x : {0, 320}) {
        const CInterpolationOracle::Corners halves[2] = {{{x + 20, x + 300, x + 195}, {450, 450, 130}},
                                                         {{x + 20, x + 195, x + 125}, {450, 130, 130}}};
        const int32_t us[2][3] = {{in, 2 * one - 2 * in, 2 * one - 2 * in}, {in, 2 * one - 2 * in, in}};
        const int32_t vs[2][3] = {{4 * one - in, 4 * one - in, 2 * in}, {4 * one - in, 2 * in, 2 * in}};
        const double ws[2][3] = {{1, 1, 4}, {1, 4, 4}};
        for (int i = 0; i < 2; ++i) {
            if (x == 0) {
                CInterpolationOracle::FillTextured(image.pixels.data(), width, height, halves[i], us[i], vs[i], board,
                                                   CTexture::Edges::wrap);
            } else {
                CInterpolationOracle::FillPerspective(image.pixels.data(), width, height, halves[i], us[i], vs[i],
                                                      ws[i], board, CTexture::Edges::wrap);
            }
        }
    }
    return image;
}
