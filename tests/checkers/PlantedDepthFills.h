#pragma once

#include "graphics/CDepthBuffer.h"
#include "graphics/CScreen.h"

#include <cstdint>

// Depth-tested fills with the faults learners make, each otherwise a plain
// loop over the part of the bounding box on the array, with the fill rule's
// coverage and the depth worked out exactly, unless the fault is in that.
#define CURVANEL_DEPTH_FILL(name)                                                                                      \
    void name(CScreen& screen, CDepthBuffer& depth, int32_t x0, int32_t y0, uint32_t z0, int32_t x1, int32_t y1,       \
              uint32_t z1, int32_t x2, int32_t y2, uint32_t z2, CColor colour)

// Passes a pixel whose depth is greater than the one held.
CURVANEL_DEPTH_FILL(ReversedTestFill);
// Passes a pixel whose depth equals the one held, too.
CURVANEL_DEPTH_FILL(EqualPassesFill);
// Stores the colour of a pixel that passes, but never its depth.
CURVANEL_DEPTH_FILL(DepthNotStoredFill);
// Stores the depth of every pixel it covers, passing or not.
CURVANEL_DEPTH_FILL(StoredOnFailureFill);
// Takes the depth at the pixel's corner, (x + 0.5, y + 0.5).
CURVANEL_DEPTH_FILL(CornerDepthFill);
// Rounds the depth to the nearest integer.
CURVANEL_DEPTH_FILL(NearestDepthFill);
// Weights vertex i's depth by the edge from vertex i to vertex i + 1.
CURVANEL_DEPTH_FILL(WrongWeightsFill);
// Works the depth out in float from exact weights.
CURVANEL_DEPTH_FILL(FloatDepthFill);
// Works weights and depth out in int64, wrapping on overflow.
CURVANEL_DEPTH_FILL(Int64DepthFill);
// Visits every pixel of the whole bounding box: right, but slow for far vertices.
CURVANEL_DEPTH_FILL(WholeBoxDepthFill);
// Right, but first stores its first vertex unchecked, when that vertex is over 2^30 rows off.
CURVANEL_DEPTH_FILL(FarStoreDepthFill);
// Right, but throws std::out_of_range when a vertex is off the array.
CURVANEL_DEPTH_FILL(ThrowingDepthFill);
// The oracle's own fill, and the framework's, as a learner would wrap a fill that is right.
CURVANEL_DEPTH_FILL(OracleDepthFill);
CURVANEL_DEPTH_FILL(FrameworkDepthFill);

#undef CURVANEL_DEPTH_FILL

// Clears that leave depths as they were: all of them, or all but the first row's.
void NoClear(CDepthBuffer& depth, uint32_t value);
void FirstRowClear(CDepthBuffer& depth, uint32_t value);
// A clear that is right, as a learner writes it: every depth, one by one.
void EveryDepthClear(CDepthBuffer& depth, uint32_t value);
