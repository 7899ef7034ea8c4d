#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// The OBJ reader the torus example had before the framework had one, kept as
// the benchmarks' peer: what one writes by hand with the standard streams.
// Vertices ("v x y z") and triangles ("f a b c", 1-based indices, negative
// ones counting back from the last vertex, each perhaps followed by
// /texture/normal); every other kind of line is left out, and a polygon is
// refused.
class HandObjReader {
public:
    // Reads in as the file name; false with the reason in error.
    bool Read(std::istream& in, const std::string& name, std::string& error);

    // x, y, z of each vertex.
    std::vector<std::array<double, 3>> vertices;
    // The triangles, indices from 0.
    std::vector<std::array<size_t, 3>> faces;
};
