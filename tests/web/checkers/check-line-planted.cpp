// A line function that leaves out the last pixel of every segment longer than
// a point: the checker must fail it.
#include <curvanel/check/CLineCheck.h>
#include <curvanel/graphics/CScreen.h>

namespace {

void MyLine(CScreen& screen, int x0, int y0, int x1, int y1, CColor colour)
{
    if (x0 == x1 && y0 == y1) {
        screen.Line(x0, y0, x1, y1, colour);
        return;
    }
    const CColor kept = x1 >= 0 && y1 >= 0 && x1 < screen.Width() && y1 < screen.Height()
                            ? screen.Pixels()[x1 + y1 * screen.Width()]
                            : colour;
    screen.Line(x0, y0, x1, y1, colour);
    if (x1 >= 0 && y1 >= 0 && x1 < screen.Width() && y1 < screen.Height())
        screen.Pixels()[x1 + y1 * screen.Width()] = kept;
}

} // namespace

int main(int argc, char* argv[])
{
    return CLineCheck::Main(argc, argv, MyLine);
}
