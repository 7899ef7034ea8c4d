#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A model read from a Wavefront OBJ file: the positions, texture coordinates
// and normals it lists, and its faces as triangles whose corners index them.
// Everything is plain numbers in arrays, ready for a program's own maths.
class CModel {
public:
    // One corner of a triangle: indices from 0 into positions, texcoords and
    // normals, whatever sign the file wrote them with; -1 for a texture
    // coordinate or a normal the corner does not name.
    struct Corner {
        // Into positions; never -1.
        int32_t position;
        // Into texcoords, or -1.
        int32_t texcoord;
        // Into normals, or -1.
        int32_t normal;
    };

    // What ReadObj() made of a file: true when it read it; otherwise reason
    // says why, starting with the file's name and, for a fault in a line,
    // the line's number: "model.obj:12: ...".
    struct Result {
        // True when the file was read.
        explicit operator bool() const { return reason.empty(); }
        // Empty on success.
        std::string reason;
    };

    // The largest file ReadObj() takes, 32 MiB: about a million triangles as
    // modelling programs write them. Reading a file takes memory of up to 30
    // times its size, whatever its lines claim.
    static constexpr uint64_t maxBytes = uint64_t{32} << 20;

    // Reads an OBJ file. Its lines "v x y z" (a fourth number, w, or three
    // of colour may follow; both are left out), "vt u [v [w]]" (v is 0 when
    // missing), "vn x y z" and "f" with three or more corners in any of the
    // forms v, v/vt, v//vn and v/vt/vn become the model; every other kind of
    // line (comments, groups, objects, materials, smoothing, lines, points)
    // is left out, and no other file (a material library) is opened. An
    // index counts from 1 among those of its kind read so far, or back from
    // the last of them when negative (-1 is the last). A face of n corners
    // becomes the triangles (1, k, k + 1) for k from 2 to n - 1, in its own
    // winding: a fan, exact for the convex polygons OBJ files hold. Numbers
    // are read as the OBJ reader tinyobjloader reads them, then kept as
    // float. Lines may end in "\n", "\r\n" or "\r".
    //
    // Refused, with the line's number: a line with a NUL byte in it; a
    // vertex, texture coordinate or normal with too few or too many
    // numbers, or a word that is not a number, or a number beyond float's
    // range; a face with fewer than three corners, a corner of none of the
    // four forms, an index of 0 or beyond what has been read so far (an
    // index too large for any count included). Refused for the whole file:
    // a file that cannot be read, anything but a regular file (a folder, a
    // device; a pipe is refused without waiting on it), a file larger than
    // maxBytes, one without faces, and one that memory cannot hold. A
    // refusal leaves the model as it was.
    Result ReadObj(const std::string& path);
    // Reads text as the contents of an OBJ file named name, as ReadObj() does.
    Result ReadObjText(std::string text, const std::string& name);

    // x, y, z of each "v" line, in the file's order.
    std::vector<std::array<float, 3>> positions;
    // u, v of each "vt" line.
    std::vector<std::array<float, 2>> texcoords;
    // x, y, z of each "vn" line, as the file gives them (not made unit length).
    std::vector<std::array<float, 3>> normals;
    // The faces' triangles, in the file's order.
    std::vector<std::array<Corner, 3>> triangles;
};
