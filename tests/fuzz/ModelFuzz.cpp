// Reads arbitrary text as an OBJ file with CModel. AddressSanitizer catches a
// read off the text or a corner's array; the checks below catch a model that
// breaks the reader's promises: every corner names what was read, every
// number is finite, and a refusal says which file and why.
#include "graphics/CModel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool Within(int32_t index, size_t count, bool optional)
{
    return (optional && index == -1) || (index >= 0 && static_cast<size_t>(index) < count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CModel model;
    model.positions = {{1, 2, 3}};
    const CModel::Result result = model.ReadObjText(std::string(reinterpret_cast<const char*>(data), size), "f.obj");
    if (!result) {
        if (result.reason.rfind("f.obj:", 0) != 0 || result.reason.size() <= 7)
            Broken("a refusal that does not name the file and a reason");
        if (!model.triangles.empty() || model.positions.size() != 1)
            Broken("a refusal that changed the model");
        return 0;
    }
    if (model.triangles.empty())
        Broken("a model without triangles");
    for (const auto& t : model.triangles) {
        for (const CModel::Corner& c : t) {
            if (!Within(c.position, model.positions.size(), false) ||
                !Within(c.texcoord, model.texcoords.size(), true) || !Within(c.normal, model.normals.size(), true))
                Broken("a corner that names nothing read");
        }
    }
    for (const auto& p : model.positions) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            Broken("a position that is not finite");
    }
    return 0;
}
