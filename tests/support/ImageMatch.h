#pragma once

#include "graphics/CImage.h"

#include <gtest/gtest.h>

#include <string>

// Passes when both pictures are the same size and equal in every pixel. On a
// mismatch it names the first differing (x, y) and writes <name>.actual.png and
// <name>.expected.png into the working directory.
testing::AssertionResult SameImage(const CImage& actual, const CImage& expected, const std::string& name);
