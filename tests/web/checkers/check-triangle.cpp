// A fill function that is right: the framework's own, through the screen.
#include <curvanel/check/CTriangleCheck.h>
#include <curvanel/graphics/CScreen.h>

#include <cstdint>

namespace {

void MyFill(CScreen& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour)
{
    screen.FillTriangle(x0, y0, x1, y1, x2, y2, colour);
}

} // namespace

int main(int argc, char* argv[])
{
    return CTriangleCheck::Main(argc, argv, MyFill);
}
