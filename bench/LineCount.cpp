// Draws one line workload a fixed number of times with one peer and nothing
// else, for counting instructions under callgrind, where wall time means
// nothing and counts repeat exactly:
//   valgrind --tool=callgrind --toggle-collect='DrawPasses*' curvanel_linecount figure curvanel
// It prints the number of segments drawn.
#include "CSdlTarget.h"
#include "CheckedWalk.h"
#include "LineWorkloads.h"
#include "PlainWalk.h"
#include "graphics/CScreen.h"

#ifdef CURVANEL_HAVE_CAIRO
#include "CCairoTarget.h"
#endif

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

// The targets are set up by the caller, so that their set-up is not counted.
struct CTargets {
    CScreen& screen;
    CSdlTarget& sdl;
#ifdef CURVANEL_HAVE_CAIRO
    CCairoTarget& cairo;
#endif
    const std::vector<SDL_Point>& polyline;
};

// Kept out of main, so that callgrind can count this and nothing else.
[[gnu::noinline]] void DrawPasses(const std::string& peer, const std::vector<CSegment>& segments, int passes,
                                  CTargets& t)
{
    CScreen& screen = t.screen;
    CSdlTarget& sdl = t.sdl;
#ifdef CURVANEL_HAVE_CAIRO
    CCairoTarget& cairo = t.cairo;
#endif
    const std::vector<SDL_Point>& polyline = t.polyline;
    for (int pass = 0; pass < passes; ++pass) {
        const uint32_t argb = 0xFF000000U | static_cast<uint32_t>(pass);
        const CColor ink(argb);
        if (peer == "curvanel" || peer == "visible_part") {
            for (const CSegment& s : segments)
                screen.Line(s.x0, s.y0, s.x1, s.y1, ink);
        } else if (peer == "plain_walk") {
            for (const CSegment& s : segments)
                PlainWalk(screen, s.x0, s.y0, s.x1, s.y1, ink);
        } else if (peer == "checked_walk") {
            for (const CSegment& s : segments)
                CheckedWalk(screen, s.x0, s.y0, s.x1, s.y1, ink);
        } else if (peer == "sdl_line") {
            sdl.SetColour(argb);
            for (const CSegment& s : segments)
                sdl.Line(s.x0, s.y0, s.x1, s.y1);
            sdl.Flush();
        } else if (peer == "sdl_lines") {
            sdl.SetColour(argb);
            sdl.Lines(polyline.data(), static_cast<int>(polyline.size()));
            sdl.Flush();
#ifdef CURVANEL_HAVE_CAIRO
        } else if (peer == "cairo") {
            cairo.SetColour(argb);
            for (const CSegment& s : segments)
                cairo.Line(s.x0, s.y0, s.x1, s.y1);
            cairo.Flush();
#endif
        }
    }
}

int main(int argc, char** argv)
{
    const std::string peers = "curvanel|plain_walk|checked_walk|sdl_line|sdl_lines|cairo|visible_part";
    std::vector<CSegment> segments = argc == 3 ? LineWorkloads::Named(argv[1]) : std::vector<CSegment>{};
    if (segments.empty() || peers.find(argv[2]) == std::string::npos) {
        std::fprintf(stderr, "usage: %s WORKLOAD %s\n(workloads as in bench/LineWorkloads.h)\n", argv[0],
                     peers.c_str());
        return 2;
    }
    const std::string peer = argv[2];
    if (peer == "visible_part")
        segments = LineWorkloads::VisibleParts(segments);
    std::vector<CColor> pixels(static_cast<size_t>(LineWorkloads::width) * LineWorkloads::height);
    CScreen screen(pixels.data(), LineWorkloads::width, LineWorkloads::height);
    CSdlTarget sdl(screen.Pixels(), screen.Width(), screen.Height());
#ifdef CURVANEL_HAVE_CAIRO
    CCairoTarget cairo(screen.Pixels(), screen.Width(), screen.Height());
#endif
    std::vector<SDL_Point> polyline;
    polyline.reserve(segments.size() + 1);
    for (const CSegment& s : segments)
        polyline.push_back({s.x0, s.y0});
    polyline.push_back({segments.back().x1, segments.back().y1});
#ifdef CURVANEL_HAVE_CAIRO
    CTargets targets = {screen, sdl, cairo, polyline};
#else
    CTargets targets = {screen, sdl, polyline};
#endif
    // Counts repeat exactly, so one pass of the slow far segments, or of the
    // hundred thousand short ones, is enough.
    const int passes = LineWorkloads::IsBig(argv[1]) ? 1 : 10;
    DrawPasses(peer, segments, passes, targets);
    std::printf("%zu\n", segments.size() * static_cast<size_t>(passes));
    return 0;
}
