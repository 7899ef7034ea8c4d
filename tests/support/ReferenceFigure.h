#pragma once

#include "graphics/CImage.h"

// The picture the program must show, worked out here from the curve's
// definition and the line oracle alone, so that it shares no constant or code
// with the program: 640×480 opaque black (0xFF000000) with the first
// `segments` of the 360 whole-degree segments of x = cos t, y = sin 2t in
// opaque white (0xFFFFFFFF), scaled by 200 about (320, 240).
// At a scale above 1, each of its pixels is a scale × scale block, as on a
// display of that many device pixels to a pixel of the page or window.
CImage ReferenceFigure(int segments = 360, int scale = 1);

// Returns the k (0 ... 360) for which image is exactly ReferenceFigure(k, scale), or -1 if it is none of them.
int ReferencePrefix(const CImage& image, int scale = 1);

// Returns the k (0 ... 359) for which image holds every white pixel of
// ReferenceFigure(k) and some, not all, of those segment k + 1 adds, on black:
// what a grab shows that lands while the frame of k + 1 segments is being
// copied to the screen in parts. -1 if it is no such picture.
int ReferenceTornPrefix(const CImage& image);
