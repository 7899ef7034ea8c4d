/*
 * Parses the text line by line, appending to vertices and faces, and stops at the first bad line
 * with its position in error. Neither vector is cleared first, and after a failure both keep what
 * was read before that line.
 */
#include "HandObjReader.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

bool HandObjReader::Read(std::istream& in, const std::string& name, std::string& error)
{
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = name + ":" + std::to_string(number) + ": ";
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            std::array<double, 3> v{};
            if (!(words >> v[0] >> v[1] >> v[2]) || !std::isfinite(v[0]) || !std::isfinite(v[1]) ||
                !std::isfinite(v[2])) {
                error = where + "a vertex needs three numbers";
                return false;
            }
            vertices.push_back(v);
        } else if (kind == "f") {
            std::vector<size_t> corners;
            for (std::string word; words >> word;) {
                char* end = nullptr;
                const long index = std::strtol(word.c_str(), &end, 10);
                const auto count = static_cast<long>(vertices.size());
                // Parsing stops at the first character that is no digit, so "7/1/3" gives 7 while
                // "7x" is refused. A face can name only vertices above it in the text, and a
                // number too large for long is clamped and fails the range test.
                if (end == word.c_str() || (*end != '\0' && *end != '/') || index == 0 || index > count ||
                    index < -count) {
                    error = where;
                    error += "\"" + word + "\" is not one of the " + std::to_string(count) + " vertices read so far";
                    return false;
                }
                // With 8 vertices read, 3 becomes 2 and -1 becomes 7.
                corners.push_back(static_cast<size_t>(index > 0 ? index - 1 : count + index));
            }
            if (corners.size() != 3) {
                error = where + "a face has " + std::to_string(corners.size()) + " corners; only triangles are read";
                return false;
            }
            faces.push_back({corners[0], corners[1], corners[2]});
        }
    }
    if (faces.empty()) {
        error = name + ": no triangles";
        return false;
    }
    return true;
}
