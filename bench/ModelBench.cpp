// CModel's OBJ reader against what a user would pick instead, on the same
// text in the same run: tinyobjloader called directly (triangulating, as its
// users ask it to), and the torus example's old reader written by hand with
// the standard streams (HandObjReader). scripts/bench.sh turns the medians
// into ratios to CModel's. The text is a ring as the torus example makes it,
// 256 x 96 points, written as a modelling program writes it: positions,
// texture coordinates and normals with six decimals, triangles of v/vt/vn
// corners (49,152 of them, 4.1 MB), and the same ring of quads. Each peer
// reads from memory, a copy of the text a read, so that the disk stays out.
#include "HandObjReader.h"
#include "graphics/CModel.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

constexpr int around = 256;
constexpr int tube = 96;

// The ring as OBJ text, its faces as triangles or as quads.
std::string Ring(bool quads)
{
    const double pi = std::acos(-1.0);
    std::string text = "# a ring\no ring\n";
    char line[128];
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            const double u = 2 * pi * i / around;
            const double v = 2 * pi * j / tube;
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", (1 + 0.4 * std::cos(v)) * std::cos(u),
                          (1 + 0.4 * std::cos(v)) * std::sin(u), 0.4 * std::sin(v));
            text += line;
            std::snprintf(line, sizeof line, "vt %.6f %.6f\n", double(i) / around, double(j) / tube);
            text += line;
            std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", std::cos(v) * std::cos(u),
                          std::cos(v) * std::sin(u), std::sin(v));
            text += line;
        }
    }
    const auto at = [](int i, int j) { return (i % around) * tube + j % tube + 1; };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            const int a = at(i, j);
            const int b = at(i + 1, j);
            const int c = at(i + 1, j + 1);
            const int d = at(i, j + 1);
            if (quads) {
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c,
                              d, d, d);
                text += line;
            } else {
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a,
                              a, b, b, b, c, c, c, a, a, a, c, c, c, d, d, d);
                text += line;
            }
        }
    }
    return text;
}

const std::string& Text(bool quads)
{
    static const std::string triangles = Ring(false);
    static const std::string fours = Ring(true);
    return quads ? fours : triangles;
}

void Report(benchmark::State& state, bool quads)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text(quads).size()));
    state.counters["triangles"] = 2.0 * around * tube;
}

void Curvanel(benchmark::State& state)
{
    const bool quads = state.range(0) != 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        CModel model;
        if (!model.ReadObjText(Text(quads), "ring.obj") || model.triangles.size() != size_t{2} * around * tube)
            state.SkipWithError("the ring was not read");
        benchmark::DoNotOptimize(model.triangles.data());
    }
    Report(state, quads);
}

void TinyObjLoader(benchmark::State& state)
{
    const bool quads = state.range(0) != 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        std::istringstream in(Text(quads));
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warnings;
        std::string errors;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &in, nullptr, true) || shapes.empty() ||
            shapes[0].mesh.indices.size() != size_t{6} * around * tube)
            state.SkipWithError("the ring was not read");
        benchmark::DoNotOptimize(shapes.data());
    }
    Report(state, quads);
}

// Triangles only: the hand reader refuses polygons.
void HandReader(benchmark::State& state)
{
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        std::istringstream in(Text(false));
        HandObjReader model;
        std::string error;
        if (!model.Read(in, "ring.obj", error) || model.faces.size() != size_t{2} * around * tube)
            state.SkipWithError("the ring was not read");
        benchmark::DoNotOptimize(model.faces.data());
    }
    Report(state, false);
}

} // namespace

BENCHMARK(Curvanel)->ArgName("quads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TinyObjLoader)->ArgName("quads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HandReader)->ArgName("quads")->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
