// CScreen::Line against the walk it grew from, which clips nothing, on the
// same segments in the same run: clipping must cost segments on the screen
// nothing, and far ends must cost no more than what they show.
#include "LineWorkloads.h"
#include "PlainWalk.h"
#include "graphics/CScreen.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using DrawFunction = void (*)(CScreen&, int, int, int, int, CColor);

void Curvanel(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    screen.Line(x0, y0, x1, y1, colour);
}

// Draws every segment once per iteration, onto a 640x480 array.
void DrawAll(benchmark::State& state, DrawFunction draw, const std::vector<CSegment>& segments)
{
    std::vector<CColor> pixels(static_cast<size_t>(LineWorkloads::width) * LineWorkloads::height);
    CScreen screen;
    screen.width = LineWorkloads::width;
    screen.height = LineWorkloads::height;
    screen.pixels = pixels.data();
    uint32_t colour = 0xFF000000U;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the library's idiom
        // A new colour each pass, so that no pass repeats the last one's stores.
        const CColor ink(++colour);
        for (const CSegment& s : segments)
            draw(screen, s.x0, s.y0, s.x1, s.y1, ink);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    const auto count = static_cast<double>(segments.size());
    state.counters["ns_per_segment"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["segments"] = benchmark::Counter(count);
}

void Register(const std::string& name, DrawFunction draw, const std::vector<CSegment>& segments)
{
    benchmark::RegisterBenchmark(name.c_str(), DrawAll, draw, segments);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<CSegment> figure = LineWorkloads::Figure();
    const std::vector<CSegment> shorts = LineWorkloads::Short(1000, 1);
    const std::vector<CSegment> longs = LineWorkloads::Long(1000, 2);
    const std::vector<CSegment> rows = LineWorkloads::Rows();
    const std::vector<CSegment> columns = LineWorkloads::Columns();
    for (const auto& [name, segments] : {std::pair{"figure", figure},
                                         {"short", shorts},
                                         {"long", longs},
                                         {"full_rows", rows},
                                         {"full_columns", columns}}) {
        Register(std::string("line/") + name + "/curvanel", Curvanel, segments);
        Register(std::string("line/") + name + "/plain_walk", PlainWalk, segments);
    }
    // Far ends against the same visible parts drawn as segments on the screen.
    for (const auto& [name, reach] : {std::pair{"far_1e6", 1000000}, {"far_2e30", 1 << 30}}) {
        const std::vector<CSegment> far = LineWorkloads::Far(1000, reach, 3);
        Register(std::string("line/") + name + "/curvanel", Curvanel, far);
        Register(std::string("line/") + name + "/visible_part", Curvanel, LineWorkloads::VisibleParts(far));
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
