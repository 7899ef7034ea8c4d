// Times the present path and the drawing phase on a real screen, opened the
// way the program opens it, under whatever video driver SDL picks (set
// SDL_VIDEODRIVER and SDL_RENDER_DRIVER to choose). Prints "key value" lines:
//
//   curvanel_frames present N   N frames of upload, copy and present, each
//                                timed on its own (medians), then whole
//                                CScreen::Present calls, and a memcpy of the array
//   curvanel_frames phase       the drawing phase, CFigure::Run, against the
//                                same 360 frames with no segment drawn
#include "app/CFigure.h"
#include "app/CInput.h"
#include "app/CProgram.h"
#include "graphics/CScreen.h"
#include "platform/CSDL.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (const double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

void Present(CScreen& screen, int frames)
{
    std::vector<double> upload;
    std::vector<double> copy;
    std::vector<double> present;
    std::vector<double> whole;
    std::vector<double> memcpyMs;
    const size_t bytes = static_cast<size_t>(screen.Width()) * static_cast<size_t>(screen.Height()) * sizeof(CColor);
    std::vector<unsigned char> target(bytes);
    for (int i = 0; i < frames; ++i) {
        // Something new in every frame, as the program has.
        screen.SetPixel(i % screen.Width(), 0, CColor(0xFF000000U | static_cast<uint32_t>(i)));
        const auto t0 = Clock::now();
        csdl.UpdateTexture(screen.Texture(), nullptr, screen.Pixels(),
                           screen.Width() * static_cast<int>(sizeof(CColor)));
        const auto t1 = Clock::now();
        csdl.RenderCopy(screen.Renderer(), screen.Texture(), nullptr, nullptr);
        const auto t2 = Clock::now();
        csdl.RenderPresent(screen.Renderer());
        const auto t3 = Clock::now();
        screen.Present();
        const auto t4 = Clock::now();
        std::memcpy(target.data(), screen.Pixels(), bytes);
        const auto t5 = Clock::now();
        upload.push_back(Ms(t1 - t0));
        copy.push_back(Ms(t2 - t1));
        present.push_back(Ms(t3 - t2));
        whole.push_back(Ms(t4 - t3));
        memcpyMs.push_back(Ms(t5 - t4));
    }
    std::printf("frames %d\n", frames);
    std::printf("upload_ms %.4f\n", Median(upload));
    std::printf("copy_ms %.4f\n", Median(copy));
    std::printf("present_ms %.4f\n", Median(present));
    std::printf("whole_present_ms %.4f\n", Median(whole));
    std::printf("whole_present_mean_ms %.4f\n", Mean(whole));
    std::printf("memcpy_ms %.4f\n", Median(memcpyMs));
}

void Phase(CScreen& screen, CInput& input)
{
    // The platform's share: the same frames, presents and delays, no segment.
    Clock::duration presenting{};
    const auto f0 = Clock::now();
    for (int k = 1; k <= CFigure::segments; ++k) {
        const auto t0 = Clock::now();
        screen.Present();
        presenting += Clock::now() - t0;
        input.Delay(CProgram::frameDelayMs);
    }
    const auto f1 = Clock::now();
    screen.Clear(CProgram::background);
    CFigure figure;
    const auto p0 = Clock::now();
    figure.Run(screen, input);
    const auto p1 = Clock::now();
    // Sleeps alone, for how far SDL_Delay overshoots.
    const auto d0 = Clock::now();
    for (int k = 1; k <= CFigure::segments; ++k)
        input.Delay(CProgram::frameDelayMs);
    const auto d1 = Clock::now();
    std::printf("delays_only_s %.4f\n", Ms(d1 - d0) / 1000.0);
    std::printf("presents_s %.4f\n", Ms(presenting) / 1000.0);
    std::printf("frames_without_drawing_s %.4f\n", Ms(f1 - f0) / 1000.0);
    std::printf("drawing_phase_s %.4f\n", Ms(p1 - p0) / 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "present" && mode != "phase") {
        std::fprintf(stderr, "usage: %s present FRAMES | phase\n", argv[0]);
        return 2;
    }
    CScreen screen;
    CInput input;
    screen.Init(CProgram::title, CProgram::width, CProgram::height);
    screen.CreateBuffer();
    screen.Clear(CProgram::background);
    std::printf("video_driver %s\n", SDL_GetCurrentVideoDriver());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(screen.Renderer(), &info) == 0)
        std::printf("renderer %s\n", info.name);
    if (mode == "present") {
        Present(screen, argc > 2 ? std::atoi(argv[2]) : 200);
    } else {
        Phase(screen, input);
    }
    screen.Close();
    return 0;
}
