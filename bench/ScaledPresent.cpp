// The scaled present against the unscaled one, per renderer, on a real
// screen under whatever video driver SDL picks (set SDL_VIDEODRIVER). Each
// round opens, in turn, the screens below, each a 640 × 480 window, and times
// CScreen::Present over the same frames (median per frame); the ratios to the
// unscaled screen are printed per round, so their range shows the noise:
//
//   unscaled   a 640 × 480 array, Init(title, w, h): the reference
//   scale 1    a 640 × 480 array, Init(title, w, h, 1): the scaled path's own cost
//   scale 2    a 320 × 240 array at scale 2: a quarter of the upload, blocks of 2 × 2
//
// usage: curvanel_scaled_present [FRAMES [ROUNDS [RENDERER...]]]
//        (defaults 300 frames, 5 rounds, renderers opengl opengles2 software)
#include "graphics/CScreen.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
    const char* name;
    int w;
    int h;
    int scale; // 0: the unscaled Init
};

constexpr Setup setups[] = {{"unscaled", 640, 480, 0}, {"scale_1", 640, 480, 1}, {"scale_2", 320, 240, 2}};

// The median time of one Present in ms, each frame changing a pixel as a program's would.
double MedianPresentMs(const char* renderer, const Setup& setup, int frames)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
    CScreen screen;
    if (setup.scale == 0) {
        screen.Init("Curvanel scaled present", setup.w, setup.h);
    } else {
        screen.Init("Curvanel scaled present", setup.w, setup.h, setup.scale);
    }
    screen.CreateBuffer();
    screen.Clear(CColor(0x20, 0x40, 0x60));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(screen.Renderer(), &info) != 0 || std::string(info.name) != renderer) {
        std::fprintf(stderr, "asked for renderer %s, got %s\n", renderer, info.name);
        std::exit(1);
    }
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        screen.SetPixel(i % setup.w, i % setup.h, CColor(0xFF000000U | static_cast<uint32_t>(i * 2654435761U)));
        const auto t0 = Clock::now();
        screen.Present();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        SDL_PumpEvents();
    }
    screen.Close();
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<std::string> renderers;
    for (int i = 3; i < argc; ++i)
        renderers.emplace_back(argv[i]);
    if (renderers.empty())
        renderers = {"opengl", "opengles2", "software"};
    if (frames < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: %s [FRAMES [ROUNDS [RENDERER...]]]\n", argv[0]);
        return 2;
    }
    SDL_Init(SDL_INIT_VIDEO);
    std::printf("video_driver %s\n", SDL_GetCurrentVideoDriver());
    SDL_Quit();
    for (const std::string& renderer : renderers) {
        std::vector<double> ratio1;
        std::vector<double> ratio2;
        for (int round = 0; round < rounds; ++round) {
            double ms[3];
            for (int s = 0; s < 3; ++s)
                ms[s] = MedianPresentMs(renderer.c_str(), setups[s], frames);
            std::printf("%s round %d: unscaled %.4f ms, scale_1 %.4f ms (%.3fx), scale_2 %.4f ms (%.3fx)\n",
                        renderer.c_str(), round + 1, ms[0], ms[1], ms[1] / ms[0], ms[2], ms[2] / ms[0]);
            ratio1.push_back(ms[1] / ms[0]);
            ratio2.push_back(ms[2] / ms[0]);
        }
        std::sort(ratio1.begin(), ratio1.end());
        std::sort(ratio2.begin(), ratio2.end());
        std::printf("%s scale_1/unscaled %.3f-%.3f scale_2/unscaled %.3f-%.3f\n", renderer.c_str(), ratio1.front(),
                    ratio1.back(), ratio2.front(), ratio2.back());
        std::fflush(stdout);
    }
    return 0;
}
