// CModel's OBJ files: each line checked here, where its number is known, then
// the numbers read by tinyobjloader from the lines that make the model.
#include "CModel.h"

#include "RegularFile.h"

#include <tiny_obj_loader.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Steps p past the digits there; returns how many there were.
size_t SkipDigits(const char*& p, const char* end)
{
    const char* from = p;
    while (p < end && IsDigit(*p))
        ++p;
    return static_cast<size_t>(p - from);
}

// Whether [begin, end) is a whole decimal number: [+-] digits [. [digits]]
// or [+-] . digits, then perhaps e or E, [+-] and digits. tinyobjloader
// reads the leading part of a word that only begins like one, and 0 for a
// word that does not, so only whole numbers reach it.
bool IsNumber(const char* begin, const char* end)
{
    const char* p = begin;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    size_t digits = SkipDigits(p, end);
    if (p < end && *p == '.') {
        ++p;
        digits += SkipDigits(p, end);
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (SkipDigits(p, end) == 0)
            return false;
    }
    return p == end;
}

// More digits than this make an index larger than any count of a file
// below CModel::maxBytes, without overflowing the sum.
constexpr size_t maxIndexDigits = 12;

// Reads [+-] digits at p as an index; false when there are none.
bool ReadIndex(const char*& p, const char* end, int64_t& index)
{
    const bool negative = p < end && (*p == '-' || *p == '+') && *p++ == '-';
    const char* digits = p;
    const size_t count = SkipDigits(p, end);
    if (count == 0)
        return false;
    index = 0;
    for (size_t i = 0; i < count && i < maxIndexDigits; ++i)
        index = index * 10 + (digits[i] - '0');
    if (count > maxIndexDigits)
        index = INT64_MAX / 2;
    if (negative)
        index = -index;
    return true;
}

// "name:line: why", a reason that names the line.
std::string AtLine(const std::string& name, uint32_t line, const std::string& why)
{
    std::string reason = name;
    reason += ':';
    reason += std::to_string(line);
    reason += ": ";
    reason += why;
    return reason;
}

// The counts of what the lines so far have listed, and the line each came from.
struct Lists {
    std::vector<uint32_t> positionLines;
    std::vector<uint32_t> texcoordLines;
    std::vector<uint32_t> normalLines;
};

// The words of a line, one at a time.
struct Words {
    const char* p;
    const char* end;
    // Sets [from, to) to the next word; false when there are no more.
    bool Next(const char*& from, const char*& to)
    {
        while (p < end && IsSpace(*p))
            ++p;
        from = p;
        while (p < end && !IsSpace(*p))
            ++p;
        to = p;
        return to > from;
    }
};

// Checks one face's corners; returns the reason it is refused, or "".
std::string CheckFace(Words words, const Lists& lists)
{
    const size_t read[3] = {lists.positionLines.size(), lists.texcoordLines.size(), lists.normalLines.size()};
    const char* kinds[3] = {"vertex", "texture coordinate", "normal"};
    size_t corners = 0;
    for (const char *from = nullptr, *to = nullptr; words.Next(from, to); ++corners) {
        // Which of position, texture coordinate and normal the corner names, and their indices.
        const char* p = from;
        int64_t index[3] = {};
        bool named[3] = {true, false, false};
        bool formed = ReadIndex(p, to, index[0]);
        if (formed && p < to) {
            formed = *p++ == '/';
            if (formed && p < to && *p == '/') {
                ++p;
                named[2] = formed = ReadIndex(p, to, index[2]);
            } else if (formed) {
                named[1] = formed = ReadIndex(p, to, index[1]);
                if (formed && p < to) {
                    formed = *p++ == '/';
                    named[2] = formed = formed && ReadIndex(p, to, index[2]);
                }
            }
        }
        // Made only for a reason: a corner's text is often too long for a string's own room.
        const auto word = [from, to] { return std::string(from, to); };
        if (!formed || p != to)
            return "\"" + word() + "\" is not a corner (v, v/vt, v//vn or v/vt/vn)";
        for (int k = 0; k < 3; ++k) {
            const auto n = static_cast<int64_t>(read[k]);
            if (named[k] && (index[k] == 0 || index[k] > n || index[k] < -n)) {
                return "\"" + word() + "\" names " + kinds[k] + " " + std::to_string(index[k]) + ", not one of the " +
                       std::to_string(n) + " read so far";
            }
        }
    }
    if (corners < 3)
        return "a face needs at least three corners; this one has " + std::to_string(corners);
    return {};
}

// Checks a line of numbers: between fewest and most of them; returns the
// reason it is refused, or "".
std::string CheckNumbers(Words words, size_t fewest, size_t most, const char* what)
{
    size_t count = 0;
    for (const char *from = nullptr, *to = nullptr; words.Next(from, to); ++count) {
        if (!IsNumber(from, to))
            return "\"" + std::string(from, to) + "\" is not a number";
    }
    if (count < fewest || count > most)
        return std::string(what) + " has " + std::to_string(count) + (count == 1 ? " number" : " numbers");
    return {};
}

// What a line is.
enum class Kind { other, position, texcoord, normal, face };

// Checks one line, [begin, end), and says what it is; returns the reason it
// is refused, or "".
std::string CheckLine(const char* begin, const char* end, uint32_t number, Lists& lists, Kind& kind)
{
    kind = Kind::other;
    if (std::memchr(begin, '\0', static_cast<size_t>(end - begin)) != nullptr)
        return "a NUL byte: this is not a text file";
    Words words{begin, end};
    const char* from = nullptr;
    const char* to = nullptr;
    if (!words.Next(from, to))
        return {};
    const auto first = [from, to](const char* keyword) {
        const size_t length = std::strlen(keyword);
        return static_cast<size_t>(to - from) == length && std::memcmp(from, keyword, length) == 0;
    };
    std::string why;
    std::vector<uint32_t>* lines = nullptr;
    if (first("v")) {
        kind = Kind::position;
        lines = &lists.positionLines;
        why =
            CheckNumbers(words, 3, 6, "a vertex needs three numbers (x y z, perhaps w or r g b after them); this one");
    } else if (first("vt")) {
        kind = Kind::texcoord;
        lines = &lists.texcoordLines;
        why = CheckNumbers(words, 1, 3, "a texture coordinate needs one to three numbers (u v w); this one");
    } else if (first("vn")) {
        kind = Kind::normal;
        lines = &lists.normalLines;
        why = CheckNumbers(words, 3, 3, "a normal needs three numbers (x y z); this one");
    } else if (first("f")) {
        kind = Kind::face;
        why = CheckFace(words, lists);
    }
    if (why.empty() && lines != nullptr)
        lines->push_back(number);
    return why;
}

// Copies what tinyobjloader read into out; false, with reason set, for a
// number beyond float's range.
bool Convert(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes, const Lists& lists,
             const std::string& name, CModel& out, std::string& reason)
{
    const auto finite = [&](const std::vector<tinyobj::real_t>& values, size_t width,
                            const std::vector<uint32_t>& lines, auto& into) {
        into.resize(values.size() / width);
        for (size_t i = 0; i < into.size(); ++i) {
            for (size_t k = 0; k < into[i].size(); ++k) {
                const float v = values[i * width + k];
                if (!std::isfinite(v)) {
                    reason = AtLine(name, lines[i], "a number beyond the range of float");
                    return false;
                }
                into[i][k] = v;
            }
        }
        return true;
    };
    if (!finite(attrib.vertices, 3, lists.positionLines, out.positions) ||
        !finite(attrib.texcoords, 2, lists.texcoordLines, out.texcoords) ||
        !finite(attrib.normals, 3, lists.normalLines, out.normals))
        return false;
    const auto corner = [](const tinyobj::index_t& i) {
        return CModel::Corner{i.vertex_index, i.texcoord_index, i.normal_index};
    };
    size_t count = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        for (const unsigned int n : shape.mesh.num_face_vertices)
            count += n - 2;
    }
    out.triangles.reserve(count);
    for (const tinyobj::shape_t& shape : shapes) {
        size_t first = 0;
        for (const unsigned int n : shape.mesh.num_face_vertices) {
            const tinyobj::index_t* f = &shape.mesh.indices[first];
            for (size_t k = 2; k < n; ++k)
                out.triangles.push_back({corner(f[0]), corner(f[k - 1]), corner(f[k])});
            first += n;
        }
    }
    return true;
}

} // namespace

CModel::Result CModel::ReadObjText(std::string text, const std::string& name)
{
    if (text.size() > maxBytes)
        return {name + ": it is larger than the " + std::to_string(maxBytes >> 20) + " MiB a model may be"};
    Lists lists;
    bool anyFace = false;
    uint32_t number = 0;
    for (size_t at = 0; at < text.size();) {
        ++number;
        size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        Kind kind = Kind::other;
        const std::string why = CheckLine(text.data() + at, text.data() + end, number, lists, kind);
        if (!why.empty())
            return {AtLine(name, number, why)};
        anyFace = anyFace || kind == Kind::face;
        // The lines that make the model, and only those, reach tinyobjloader:
        // the others become comments, so that it sees no material library to
        // open and no tag to make room for.
        if (kind == Kind::other) {
            const size_t word = text.find_first_not_of(" \t", at);
            if (word < end)
                text[word] = '#';
        }
        at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    if (!anyFace)
        return {name + ": it has no faces"};

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string errors;
    CModel read;
    std::string reason;
    try {
        std::istringstream in(text);
        text = std::string();
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &in, nullptr, false, false))
            return {name + ": " + errors.substr(0, errors.find('\n'))};
        if (!Convert(attrib, shapes, lists, name, read, reason))
            return {reason};
    } catch (const std::bad_alloc&) {
        // The library reports running out of memory in the only way it can.
        return {name + ": memory cannot hold it"};
    }
    *this = std::move(read);
    return {};
}

CModel::Result CModel::ReadObj(const std::string& path)
{
    std::string why;
    std::FILE* file = OpenRegularFile(path, why);
    if (file == nullptr)
        return {path + ": " + why};
    std::string text;
    char chunk[1 << 16];
    // A byte beyond maxBytes is enough to refuse it.
    for (size_t got = 0; text.size() <= maxBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        return {path + ": it cannot be read (" + std::strerror(error) + ")"};
    return ReadObjText(std::move(text), path);
}
