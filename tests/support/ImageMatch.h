#pragma once

#include "graphics/CImage.h"

#include <gtest/gtest.h>

#include <string>

// Passes when both pictures are the same size and equal in every pixel. On a
// mismatch it names the first differing (x, y) and writes <name>.actual.png and
// <name>.expected.png into the working directory.
testing::AssertionResult SameImage(const CImage& actual, const CImage& expected, const std::string& name);

// What a w × h output shows of picture at a whole scale: each pixel a
// scale × scale block, the first at (left, top), opaque black around it.
CImage Enlarged(const CImage& picture, int scale, int w, int h, int left, int top);
