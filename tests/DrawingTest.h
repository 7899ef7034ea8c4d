#pragma once

#include "Seed.h"
#include "graphics/CColor.h"
#include "graphics/CCpuChoice.h"
#include "graphics/CImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// What the line, triangle and picture tests share: the colours they draw
// with, the pictures they expect, their seeded random cases, and a fixture
// that runs a test once for each vector width of the fills this CPU has.

constexpr CColor background(0, 0, 0, 255);
constexpr CColor ink(0xFF, 0x80, 0x40, 0xFF);

// A w × h picture of background with ink at points.
inline CImage InkedPicture(int32_t w, int32_t h, const std::vector<std::pair<int32_t, int32_t>>& points)
{
    CImage image(w, h, background.Argb());
    for (const auto& [x, y] : points)
        image.Set(x, y, ink.Argb());
    return image;
}

// A random test's generator, seeded by Seed(name), with the seed named in
// every failure while it lives.
struct SeededRandom {
    explicit SeededRandom(const std::string& name)
        : seed(Seed(name)), trace(__FILE__, __LINE__, "CURVANEL_SEED=" + std::to_string(seed)), random(seed)
    {
    }

    uint32_t seed;
    testing::ScopedTrace trace;
    std::mt19937 random;
};

// A canvas size from a single pixel up to 40 × 30, odd and even.
inline std::pair<int32_t, int32_t> RandomSize(std::mt19937& random)
{
    return {1 + static_cast<int32_t>(random() % 40), 1 + static_cast<int32_t>(random() % 30)};
}

// Runs its test at the vector width in bytes it is given, and skips it when
// the CPU lacks that width; the width in use before comes back afterwards.
class WidthTest : public testing::TestWithParam<int32_t> {
protected:
    void SetUp() override
    {
        if (!CCpuChoice::UseWidth(GetParam()))
            GTEST_SKIP() << "this CPU or build has no " << GetParam() << "-byte vectors";
    }
    void TearDown() override { CCpuChoice::UseWidth(widthBefore); }

private:
    int32_t widthBefore = CCpuChoice::Width();
};

// Names the cases by width: INSTANTIATE_TEST_SUITE_P(Widths, Fixture,
// testing::Values(16, 32, 64), WidthName), every width there is, so that each
// shows as a case of its own, run or skipped.
inline std::string WidthName(const testing::TestParamInfo<int32_t>& info)
{
    return std::to_string(info.param) + "Bytes";
}
