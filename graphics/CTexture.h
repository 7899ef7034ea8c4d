#pragma once

#include "CColor.h"
#include "CImage.h"

#include <cstdint>

// A picture read as a texture: coordinates u across and v down, 0 at the
// picture's left and top edges and 1 at its right and bottom ones, pick a
// texel by the nearest-texel rule. Column floor(u × width) and row
// floor(v × height) are the texel whose square holds the point, so u in
// [k / width, (k + 1) / width) picks column k, and u = 1 is already one
// past the last column. Past the edges the texture either repeats (wrap: u
// counts as u - floor(u), so column floor(u × width) mod width) or keeps its
// edge texels (clamp: the column clamped to [0, width - 1]); the same for rows.
class CTexture {
public:
    // What lies past the texture's edges: the texture again, or its edge texels.
    enum class Edges { wrap, clamp };

    // The integer coordinates' unit: a u of one is 1, a whole width.
    static constexpr int32_t one = 65536;

    // Reads image, which must outlive the texture and keep its size meanwhile.
    // An empty image makes an empty texture, whose every texel is 0x00000000
    // and which the screen's textured fills draw nothing with.
    CTexture(const CImage& image, Edges rule) : picture(&image), edges(rule) {}

    // The picture's width in texels.
    int32_t Width() const { return picture->width; }
    // The picture's height in texels.
    int32_t Height() const { return picture->height; }
    // Whether the picture has no texels.
    bool Empty() const { return picture->width <= 0 || picture->height <= 0; }
    // The rule past the edges, as made.
    Edges EdgeRule() const { return edges; }
    // The texels, Width() × Height(), row by row: texel (x, y) is Texels()[x + y × Width()].
    const CColor* Texels() const { return picture->pixels.data(); }

    // The texel of column column and row row, either of them any integer,
    // past the edges wrapped or clamped as the texture's rule says.
    CColor Texel(int64_t column, int64_t row) const
    {
        if (Empty())
            return CColor(0U);
        return picture->pixels[picture->Offset(Place(column, picture->width), Place(row, picture->height))];
    }
    // The texel at (u / one, v / one), exactly: column floor(u × width / one).
    CColor At(int32_t u, int32_t v) const { return Texel(Cell(u, picture->width), Cell(v, picture->height)); }
    // The texel at (u, v) as doubles: column floor(u × width) in double,
    // beyond +-2^62 taken as +-2^62; NaN as 0.
    CColor At(double u, double v) const { return Texel(Cell(u, picture->width), Cell(v, picture->height)); }

    // floor(c × size / one), the column or row of an integer coordinate.
    static int64_t Cell(int32_t c, int32_t size)
    {
        const int64_t scaled = int64_t{c} * size;
        return scaled >= 0 ? scaled / one : -((-scaled + one - 1) / one);
    }
    // floor(c × size) in double, held within +-2^62.
    static int64_t Cell(double c, int32_t size);

private:
    // The column or row that index lands on in a side of size texels.
    int32_t Place(int64_t index, int32_t size) const
    {
        if (edges == Edges::clamp)
            return static_cast<int32_t>(index < 0 ? 0 : index >= size ? size - 1 : index);
        const int64_t r = index % size;
        return static_cast<int32_t>(r < 0 ? r + size : r);
    }

    const CImage* picture;
    Edges edges;
};
