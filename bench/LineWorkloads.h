#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CSegment {
    int x0, y0, x1, y1;
};

// Segments for the line benchmarks, all on a 640x480 screen unless named far.
// Seeded, so every run and every peer draws the same ones.
namespace LineWorkloads {

constexpr int width = 640;
constexpr int height = 480;

// The program's own 360 segments.
std::vector<CSegment> Figure();
// Random segments of 3 to 8 pixels, like the figure's, anywhere on the screen.
// A thousand of them touch 4432 cache lines (277 KiB), which stay in a
// core's L2 from one pass to the next; a hundred thousand touch 19,025 lines
// (1.16 MiB, nearly the whole array, more than that L2) in random order, so
// most rows are fetched from farther out on every pass.
std::vector<CSegment> Short(int count, uint32_t seed);
// The edges of a tumbled torus of 89 x 28 quads, each split into two
// triangles, as a wireframe view of a model draws them: 7,476 segments, most
// of 3 to 11 pixels, in the mesh's order, so that neighbours share rows.
std::vector<CSegment> Wireframe();
// Random segments between any two pixels of the screen.
std::vector<CSegment> Long(int count, uint32_t seed);
// Every row from edge to edge, and every column, alternately each way.
std::vector<CSegment> Rows();
std::vector<CSegment> Columns();
// Random lines through the screen whose ends lie about reach pixels away.
std::vector<CSegment> Far(int count, int reach, uint32_t seed);
// The workloads every line benchmark runs, by name, in the order reported.
constexpr const char* names[] = {"figure",    "short",        "short_cold", "wireframe", "long",
                                 "full_rows", "full_columns", "far_1e6",    "far_2e30"};
// Returns the named workload's segments, or none for an unknown name.
std::vector<CSegment> Named(const std::string& name);
// Returns whether a workload's ends lie off the screen.
bool IsFar(const std::string& name);
// Returns whether a workload is big enough that one pass of it is a fair sample.
bool IsBig(const std::string& name);
// For each segment, the part of it that shows, as a segment between its
// first and last visible pixels.
std::vector<CSegment> VisibleParts(const std::vector<CSegment>& segments);

} // namespace LineWorkloads
