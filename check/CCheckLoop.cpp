/*
 * Runs a case's draws in one block laid out as band, array, band, then one copy of the array per
 * call, and counts changed band pixels. The copies sit in that block because the run may happen in
 * a child process, whose other memory is lost.
 */
#include "CCheckLoop.h"

CCheckLoop::Guarded CCheckLoop::Run(int width, int height, size_t calls, CColor background,
                                    const std::function<void(CScreen&, size_t)>& draw, const std::string& farewell)
{
    Guarded guarded;
    guarded.area = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A 10 x 10 array has area 100 but gets 4096 pixels on each side.
    guarded.band = std::max(guarded.area, size_t{4096});
    const size_t band = guarded.band;
    const size_t area = guarded.area;
    guarded.run = CCaseRun::Run(
        std::vector<CColor>(band + area + band + calls * area, background),
        [&](CColor* words) {
            CScreen screen(words + band, width, height);
            for (size_t i = 0; i < calls; ++i) {
                draw(screen, i);
                // The array is not reset between calls, so copy i shows calls 0 to i together.
                std::copy(words + band, words + band + area, words + 2 * band + area + i * area);
            }
        },
        farewell);
    const std::vector<CColor>& memory = guarded.run.memory;
    for (size_t i = 0; i < band + area + band; ++i) {
        if (i >= band && i < band + area)
            continue;
        // The count goes up only on a changed pixel; the front band's last pixel has index -1.
        if (memory[i] != background && guarded.strayStores++ == 0)
            guarded.strayIndex = static_cast<long long>(i) - static_cast<long long>(band);
    }
    return guarded;
}

std::string CCheckLoop::EndingHint(CCaseRun::Ending ending, const char* timedOut)
{
    if (ending == CCaseRun::Ending::timedOut)
        return timedOut;
    if (ending == CCaseRun::Ending::crashed) {
        return "a crash on a case is most often a store far outside the array: clip before storing, "
               "pixels[x + y * width] is a pixel of the array only when 0 <= x < width and 0 <= y < height";
    }
    // A throw gets no hint.
    return {};
}
