#pragma once

#include "graphics/CImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// What each example's window must show, worked out from what its comment and
// the guide say it draws, with the line oracle for every Line. None of it
// comes from the examples' code.

// The fan: 32 white rays to far points on every side, the amber diamond.
CImage FanPicture();
// The gold star turned clockwise by degrees.
CImage StarPicture(int degrees);
// The axes, the parabola and the sine on dark blue.
CImage PlotPicture();
// The pointer example with the pointer at (x, y) and the line in argb.
CImage PointerPicture(int x, int y, uint32_t argb);

// The shaded example's two triangles, each pixel its corners' colours
// weighted by its barycentric coordinates and rounded to the nearest.
CImage ShadedPicture();
// The camera example's egg: each corner of the stretched, turned sphere seen
// from the camera by the frame's own vectors, lit by its surface's normal,
// and shaded as ShadedPicture() shades.
CImage CameraPicture();

// The depth example's three triangles, each pixel the colour of the one
// nearest there by the depth oracle, over black.
CImage DepthPicture();
// The textured example's tilted square, its checkerboard repeated twice each way.
CImage TexturedPicture();
// The perspective example's floor twice, affine on the left, perspective-correct on the right.
CImage PerspectivePicture();

// A model for the torus example as its file gives it: vertices, and
// triangles as indices into them from 0.
struct ExampleModel {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<size_t, 3>> faces;
};
// The torus example's ring, as its comment describes it.
ExampleModel TorusModel();
// The torus example's frame of model: centred and scaled, turned, the faces
// that face the eye filled far to near with the triangle oracle, each lit.
CImage TorusPicture(const ExampleModel& model, int frame);

// The paint example's 160 × 120 picture after a stroke in white through these
// points (a dot at the first, lines through the rest) and white dots, under
// its palette with white chosen.
CImage PaintPicture(const std::vector<std::pair<int, int>>& stroke, const std::vector<std::pair<int, int>>& dots);
// The pacer example at frame n: the orange square and the two lines of text.
CImage PacePicture(int n);
// The sprite example: its copies over the background and the diagonal.
CImage SpritePicture();
