// A line function that is right: the framework's own, through the screen.
#include <curvanel/check/CLineCheck.h>
#include <curvanel/graphics/CScreen.h>

namespace {

void MyLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    screen.Line(x0, y0, x1, y1, colour);
}

} // namespace

int main(int argc, char* argv[])
{
    return CLineCheck::Main(argc, argv, MyLine);
}
