// The project's pixel code against what a user could pick instead, each pair
// on the same data in the same run; scripts/bench.sh turns the medians into
// ratios. Lines: CScreen::Line against the walk it grew from (no clipping), a
// walk that tests every pixel, SDL's software renderer and, when built with
// it, Cairo. Clearing: CScreen::Clear against memset, SDL_FillRect, pixman and
// the other ways of filling an array that Clear was chosen from.
#include "CSdlTarget.h"
#include "CheckedWalk.h"
#include "ClearFills.h"
#include "LineWorkloads.h"
#include "PlainWalk.h"
#include "TriangleBench.h"
#include "check/CLineOracle.h"
#include "graphics/CScreen.h"

#ifdef CURVANEL_HAVE_CAIRO
#include "CCairoTarget.h"
#endif
#ifdef CURVANEL_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Peer { Curvanel, PlainWalk, CheckedWalk, SdlLine, SdlLines, Cairo };

constexpr int width = LineWorkloads::width;
constexpr int height = LineWorkloads::height;
constexpr size_t count = static_cast<size_t>(width) * height;

// A 640x480 array with a CScreen over it, no window.
struct CArray {
    CArray() : pixels(count), screen(pixels.data(), width, height) {}
    std::vector<CColor> pixels;
    CScreen screen;
};

// Draws every segment once per iteration. A new colour each pass, so that no
// pass repeats the last one's stores.
void Lines(benchmark::State& state, Peer peer, const std::vector<CSegment>& segments)
{
    CArray array;
    CSdlTarget sdl(array.pixels.data(), width, height);
#ifdef CURVANEL_HAVE_CAIRO
    CCairoTarget cairo(array.pixels.data(), width, height);
#endif
    // The figure as one polyline, for SDL_RenderDrawLines.
    std::vector<SDL_Point> polyline;
    polyline.reserve(segments.size() + 1);
    for (const CSegment& s : segments)
        polyline.push_back({s.x0, s.y0});
    if (!segments.empty())
        polyline.push_back({segments.back().x1, segments.back().y1});

    uint32_t argb = 0xFF000000U;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        const CColor ink(++argb);
        switch (peer) {
        case Peer::Curvanel:
            for (const CSegment& s : segments)
                array.screen.Line(s.x0, s.y0, s.x1, s.y1, ink);
            break;
        case Peer::PlainWalk:
            for (const CSegment& s : segments)
                PlainWalk(array.screen, s.x0, s.y0, s.x1, s.y1, ink);
            break;
        case Peer::CheckedWalk:
            for (const CSegment& s : segments)
                CheckedWalk(array.screen, s.x0, s.y0, s.x1, s.y1, ink);
            break;
        case Peer::SdlLine:
            sdl.SetColour(argb);
            for (const CSegment& s : segments)
                sdl.Line(s.x0, s.y0, s.x1, s.y1);
            sdl.Flush();
            break;
        case Peer::SdlLines:
            sdl.SetColour(argb);
            sdl.Lines(polyline.data(), static_cast<int>(polyline.size()));
            sdl.Flush();
            break;
        case Peer::Cairo:
#ifdef CURVANEL_HAVE_CAIRO
            cairo.SetColour(argb);
            for (const CSegment& s : segments)
                cairo.Line(s.x0, s.y0, s.x1, s.y1);
            cairo.Flush();
#endif
            break;
        }
        benchmark::DoNotOptimize(array.pixels.data());
        benchmark::ClobberMemory();
    }
    size_t shown = 0;
    for (const CSegment& s : segments)
        shown += CLineOracle::Pixels(s.x0, s.y0, s.x1, s.y1, width, height).size();
    const auto n = static_cast<double>(segments.size());
    state.counters["ns_per_segment"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The pixels the segments show on the screen, whatever each peer stores.
    state.counters["pixels_per_s"] =
        benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kIsIterationInvariantRate);
}

enum class Fill {
    Curvanel,
    Memset,
    SdlFillRect,
    Pixman,
    FixedCountPixels,
    FixedCountWords,
    RunTimeCountPixels,
    RunTimeCountWords,
    FillN,
    Doubling,
    Groups8Pixels,
    Groups8Words,
    Groups16Words,
    Pattern128,
    Pattern256,
    Pattern64,
    WideMemset,
    Groups8Avx2,
    Vectorised,
    RepStos,
    ShortLoopThenWmemset,
    ShortLoopThenRepStos
};

// Sets the whole array to opaque black once per iteration. block is the
// largest copy of Fill::Doubling, in pixels.
void Clear(benchmark::State& state, Fill fill, size_t block)
{
    CArray array;
    CSdlTarget sdl(array.pixels.data(), width, height);
    const CColor black;
    CColor* const p = array.pixels.data();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        switch (fill) {
        case Fill::Curvanel:
            array.screen.Clear(black);
            break;
        case Fill::Memset:
            // The same bytes, though not the same value: the floor for any fill.
            std::memset(static_cast<void*>(array.pixels.data()), 0, count * sizeof(CColor));
            break;
        case Fill::SdlFillRect:
            sdl.Fill(black.Argb());
            break;
        case Fill::Pixman:
#ifdef CURVANEL_HAVE_PIXMAN
            pixman_fill(reinterpret_cast<uint32_t*>(array.pixels.data()), width, 32, 0, 0, width, height, black.Argb());
#endif
            break;
        case Fill::FixedCountPixels:
            ClearFills::FixedCountPixels(p, black);
            break;
        case Fill::FixedCountWords:
            ClearFills::FixedCountWords(p, black);
            break;
        case Fill::RunTimeCountPixels:
            ClearFills::RunTimeCountPixels(p, count, black);
            break;
        case Fill::RunTimeCountWords:
            ClearFills::RunTimeCountWords(p, count, black);
            break;
        case Fill::FillN:
            ClearFills::FillN(p, count, black);
            break;
        case Fill::Doubling:
            ClearFills::Doubling(p, width, count, black, block);
            break;
        case Fill::Groups8Pixels:
            ClearFills::Groups8Pixels(p, count, black);
            break;
        case Fill::Groups8Words:
            ClearFills::Groups8Words(p, count, black);
            break;
        case Fill::Groups16Words:
            ClearFills::Groups16Words(p, count, black);
            break;
        case Fill::Pattern128:
            ClearFills::Pattern128(p, count, black);
            break;
        case Fill::Pattern256:
            ClearFills::Pattern256(p, count, black);
            break;
        case Fill::Pattern64:
            ClearFills::Pattern64(p, count, black);
            break;
        case Fill::WideMemset:
            ClearFills::WideMemset(p, count, black);
            break;
        case Fill::Groups8Avx2:
            ClearFills::Groups8Avx2(p, count, black);
            break;
        case Fill::Vectorised:
            ClearFills::Vectorised(p, count, black);
            break;
        case Fill::RepStos:
            ClearFills::RepStos(p, count, black);
            break;
        case Fill::ShortLoopThenWmemset:
            ClearFills::ShortLoopThenWmemset(p, count, black);
            break;
        case Fill::ShortLoopThenRepStos:
            ClearFills::ShortLoopThenRepStos(p, count, black);
            break;
        }
        benchmark::DoNotOptimize(array.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count * sizeof(CColor)));
}

// Spans of one length, as a triangle's rows or a line's runs are, one to a
// row and moved along by a few pixels from row to row, so that their starts
// take every alignment. The peers fill each span their own way; curvanel's is
// CScreen::Line along the row, which is one span fill.
enum class SpanFill { Curvanel, Loop, Wmemset, RepStos, Memset, ShortLoopThenWmemset, ShortLoopThenRepStos };

void Spans(benchmark::State& state, SpanFill fill, int length)
{
    CArray array;
    CColor* const p = array.pixels.data();
    const int reach = width - length + 1;
    uint32_t argb = 0xFF000000U;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        const CColor ink(++argb);
        for (int y = 0; y < height; ++y) {
            const int x = (y * 7) % reach;
            CColor* const span = p + array.screen.Index(x, y);
            const auto n = static_cast<size_t>(length);
            switch (fill) {
            case SpanFill::Curvanel:
                array.screen.Line(x, y, x + length - 1, y, ink);
                break;
            case SpanFill::Loop:
                ClearFills::RunTimeCountWords(span, n, ink);
                break;
            case SpanFill::Wmemset:
                ClearFills::WideMemset(span, n, ink);
                break;
            case SpanFill::RepStos:
                ClearFills::RepStos(span, n, ink);
                break;
            case SpanFill::Memset:
                std::memset(static_cast<void*>(span), static_cast<int>(argb & 0xFFU), n * sizeof(CColor));
                break;
            case SpanFill::ShortLoopThenWmemset:
                ClearFills::ShortLoopThenWmemset(span, n, ink);
                break;
            case SpanFill::ShortLoopThenRepStos:
                ClearFills::ShortLoopThenRepStos(span, n, ink);
                break;
            }
        }
        benchmark::DoNotOptimize(array.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_span"] =
        benchmark::Counter(height, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * height * length *
                            static_cast<int64_t>(sizeof(CColor)));
}

void Register(const std::string& name, Peer peer, const std::vector<CSegment>& segments)
{
    benchmark::RegisterBenchmark(name.c_str(), Lines, peer, segments);
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* const workload : LineWorkloads::names) {
        const std::string name = workload;
        const std::vector<CSegment> segments = LineWorkloads::Named(name);
        const std::string prefix = "line/" + name + "/";
        Register(prefix + "curvanel", Peer::Curvanel, segments);
        if (LineWorkloads::IsFar(name)) {
            // Far ends against the same visible parts drawn as segments on the
            // screen. SDL's own clipping stores other pixels for such ends, and
            // fewer (about 281 and 163 a segment here, against the 525 that
            // show), so SDL drawing those parts is the peer that does the same work.
            const std::vector<CSegment> parts = LineWorkloads::VisibleParts(segments);
            Register(prefix + "visible_part", Peer::Curvanel, parts);
            Register(prefix + "sdl_visible_part", Peer::SdlLine, parts);
        } else {
            Register(prefix + "plain_walk", Peer::PlainWalk, segments);
        }
        // Walking 2^31 steps a segment would take minutes.
        if (name != "far_2e30")
            Register(prefix + "checked_walk", Peer::CheckedWalk, segments);
        Register(prefix + "sdl_line", Peer::SdlLine, segments);
        if (name == "figure")
            Register(prefix + "sdl_lines", Peer::SdlLines, segments);
#ifdef CURVANEL_HAVE_CAIRO
        Register(prefix + "cairo", Peer::Cairo, segments);
#endif
    }
    const std::pair<const char*, Fill> fills[] = {
        {"curvanel", Fill::Curvanel},
        {"memset", Fill::Memset},
        {"sdl_fillrect", Fill::SdlFillRect},
#ifdef CURVANEL_HAVE_PIXMAN
        {"pixman", Fill::Pixman},
#endif
        {"fixed_count_pixels", Fill::FixedCountPixels},
        {"fixed_count_words", Fill::FixedCountWords},
        {"run_time_count_pixels", Fill::RunTimeCountPixels},
        {"run_time_count_words", Fill::RunTimeCountWords},
        {"fill_n", Fill::FillN},
        {"groups_8_pixels", Fill::Groups8Pixels},
        {"groups_8_words", Fill::Groups8Words},
        {"groups_16_words", Fill::Groups16Words},
        {"pattern_128", Fill::Pattern128},
        {"pattern_256", Fill::Pattern256},
        {"pattern_64", Fill::Pattern64},
        {"wmemset", Fill::WideMemset},
        {"groups_8_avx2", Fill::Groups8Avx2},
        {"vectorised", Fill::Vectorised},
        {"rep_stos", Fill::RepStos},
    };
    for (const auto& [name, fill] : fills)
        benchmark::RegisterBenchmark(("clear/" + std::string(name)).c_str(), Clear, fill, size_t{0});
    for (const size_t block : {size_t{512}, size_t{2048}, size_t{8192}, count})
        benchmark::RegisterBenchmark(("clear/doubling_" + std::to_string(block)).c_str(), Clear, Fill::Doubling, block);

    const std::pair<const char*, SpanFill> spanFills[] = {
        {"curvanel", SpanFill::Curvanel},
        {"loop", SpanFill::Loop},
        {"wmemset", SpanFill::Wmemset},
        {"rep_stos", SpanFill::RepStos},
        {"memset", SpanFill::Memset},
        {"loop_then_wmemset", SpanFill::ShortLoopThenWmemset},
        {"loop_then_rep_stos", SpanFill::ShortLoopThenRepStos},
    };
    for (const int length : {5, 16, 40, 160, 640}) {
        for (const auto& [name, fill] : spanFills)
            benchmark::RegisterBenchmark(("span/" + std::to_string(length) + "/" + name).c_str(), Spans, fill, length);
    }

    RegisterTriangleBenchmarks();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
