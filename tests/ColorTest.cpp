#include "graphics/CColor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

std::array<uint8_t, 4> Bytes(CColor c)
{
    std::array<uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &c, sizeof c);
    return bytes;
}

uint32_t Word(CColor c)
{
    uint32_t word = 0;
    std::memcpy(&word, &c, sizeof c);
    return word;
}

} // namespace

// The texture reads the array as ARGB8888 words, so the bytes in memory, not
// just Argb(), must come out as 0xAARRGGBB.
TEST(Color, MemoryHoldsBlueGreenRedAlphaAndReadsAsArgbWord)
{
    const CColor c(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(Bytes(c), (std::array<uint8_t, 4>{0x56, 0x34, 0x12, 0x78}));
    EXPECT_EQ(Word(c), 0x78123456U);
    EXPECT_EQ(c.Argb(), 0x78123456U);

    EXPECT_EQ(CColor(255, 255, 255, 255).Argb(), 0xFFFFFFFFU);
    EXPECT_EQ(CColor().Argb(), 0xFF000000U);
}

TEST(Color, PackedWordIsStoredUnchanged)
{
    for (const uint32_t v : {0x00000000U, 0x80402010U, 0xFFFFFFFFU, 0x01020304U}) {
        EXPECT_EQ(Word(CColor(v)), v);
        EXPECT_EQ(CColor(v).Argb(), v);
    }
}

// Three components make an opaque colour; a packed word keeps the alpha it
// has, so a word written without one is transparent.
TEST(Color, ThreeComponentsAreOpaqueAndAPackedWordKeepsItsAlpha)
{
    EXPECT_EQ(Bytes(CColor(255, 0, 0)), (std::array<uint8_t, 4>{0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(Word(CColor(0x12, 0x34, 0x56)), 0xFF123456U);
    EXPECT_EQ(Bytes(CColor(0xFF0000)), (std::array<uint8_t, 4>{0x00, 0x00, 0xFF, 0x00}));
    EXPECT_NE(CColor(255, 0, 0), CColor(0xFF0000));
    EXPECT_EQ(CColor(255, 0, 0), CColor(0xFFFF0000U));
}
