#pragma once

// The pictures docs/guide.md shows, as file names under docs/guide/.
namespace guide {

// Made by the examples: curvanel_example_tests regenerates each from the
// example that makes it and compares it exactly with the committed file.
constexpr const char* plotPicture = "plot.png";
constexpr const char* starPicture = "star.png";
constexpr const char* fanPicture = "fan.png";
constexpr const char* pointerPicture = "pointer.png";
constexpr const char* torusPicture = "torus.png";
constexpr const char* pacePicture = "pace.png";
constexpr const char* shadedPicture = "shaded.png";
constexpr const char* depthPicture = "depth.png";
constexpr const char* cameraPicture = "camera.png";
constexpr const char* texturedPicture = "textured.png";
constexpr const char* perspectivePicture = "perspective.png";
constexpr const char* fromExamples[] = {plotPicture,   starPicture,     fanPicture,        pointerPicture,
                                        torusPicture,  pacePicture,     shadedPicture,     depthPicture,
                                        cameraPicture, texturedPicture, perspectivePicture};

// Made by the line checker's tests, which keep them.
constexpr const char* fromChecker[] = {"clip-clamped.expected.png", "clip-clamped.actual.png",
                                       "tie-greater.expected.png", "tie-greater.actual.png"};

// Made by the triangle tests (tests/TriangleTest.cpp), which compare them too.
constexpr const char* fromTriangleTests[] = {"triangle-rule.png", "triangle-closed.png"};

} // namespace guide
