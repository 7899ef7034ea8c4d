#include "Timeouts.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long ReadScale()
{
    const char* text = std::getenv("CURVANEL_TIMEOUT_SCALE");
    if (text == nullptr || *text == '\0')
        return 1;
    char* end = nullptr;
    const long scale = std::strtol(text, &end, 10);
    if (*end != '\0' || scale < 1 || scale > 1000) {
        // A wrong scale would make every wait too short or endless: stop at once.
        std::fprintf(stderr, "CURVANEL_TIMEOUT_SCALE is '%s', not a whole number from 1 to 1000\n", text);
        std::exit(2);
    }
    return scale;
}

} // namespace

std::chrono::milliseconds Scaled(std::chrono::milliseconds timeout)
{
    static const long scale = ReadScale();
    return timeout * scale;
}
