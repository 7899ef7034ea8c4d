/*
 * Compares a learner's drawing function with an oracle, call by call, and words the outcome. Main
 * has CheckAll put each case through Check in order, up to the first failure. Check makes all
 * calls of a case in one CCaseRun::Run, over one allocation that holds the guarded screen and a
 * copy of the array after each call, then sets those copies against the oracle's pictures. A case
 * that passes goes on to CostWarning, which may run it again. Describe writes the report from the
 * outcome and the checker's own words.
 */
#include "CCheckLoop.h"

#include "CCheckReport.h"
#include "CGuardBands.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const char* const clipHint = "clip before storing: pixels[x + y * width] is a pixel of the array only when 0 <= x < "
                             "width and 0 <= y < height";

// The least of three timings of the oracle's pictures of a case, one after each call.
double OracleSeconds(const CCheckLoop::Case& c)
{
    double least = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // oracle(n) is the picture after the first n calls, so a case of 3 calls asks for
        // oracle(1), oracle(2) and oracle(3) in each timing, matching the copies that the
        // learner's run makes.
        for (size_t n = 1; n <= c.calls; ++n)
            c.oracle(n);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The first timing must replace the initial 0, which would otherwise win every min.
        least = run == 0 ? seconds : std::min(least, seconds);
    }
    return least;
}

CImage Picture(const CColor* pixels, int width, int height)
{
    // The new image sets how many pixels are copied, so the pointer must have a whole width x
    // height picture behind it.
    CImage image(width, height, 0);
    std::copy(pixels, pixels + image.pixels.size(), image.pixels.begin());
    return image;
}

// The report's first line for a failed case: its number and what it tells
// (index -1 for a case of one's own, which has no number).
std::string Heading(int index, size_t total, const std::string& what)
{
    if (index < 0)
        return "The case fails: " + (what.empty() ? std::string("a case of one's own") : what) + "\n";
    // The index counts from 0: index 4 of 20 reads "Case 5 of 20 fails (the 4 before it pass)".
    // That holds because CheckAll stops at the first failure.
    return "Case " + std::to_string(index + 1) + " of " + std::to_string(total) + " fails" +
           (index > 0 ? " (the " + std::to_string(index) + " before it pass)" : "") + ": " + what + "\n";
}

std::string Warnings(const std::vector<std::string>& warnings)
{
    std::string text;
    for (const std::string& warning : warnings)
        text += "  warning: " + warning + "\n";
    return text;
}

// The report's line for stores in the guard bands: how many, the first of
// them as an index from pixels[0], and that index as (x, y) of an array width wide.
std::string Strays(int count, long long index, int width)
{
    // Division rounds towards zero, so a negative index that is not a multiple of width needs one
    // row less. With width 10, index -3 gives 0 - 1 = row -1 and x = -3 + 10 = 7; index -10
    // divides evenly and stays (0, -1).
    const long long row = index / width - (index % width != 0 && index < 0 ? 1 : 0);
    char line[256];
    std::snprintf(line, sizeof line,
                  "  stored outside the array: %d pixels of the guard bands changed, the first at pixels[%lld], "
                  "which is (%lld, %lld) as x + y * width\n",
                  count, index, index - row * width, row);
    return line;
}

} // namespace

CCheckOutcome CCheckLoop::Check(const Case& c) const
{
    const CGuardBands bands(c.width, c.height);
    const size_t area = bands.Area();
    const size_t block = bands.Size();
    // After the block, the array as each call left it.
    const CCaseRun::Result run = CCaseRun::Run(
        std::vector<CColor>(block + c.calls * area, words.background),
        [&](CColor* memory) {
            // The screen starts Band() pixels into the block, so a store a little before pixels[0]
            // changes a guard band, where Strays finds it.
            CScreen screen(memory + bands.Band(), c.width, c.height);
            for (size_t i = 0; i < c.calls; ++i) {
                c.call(screen, i);
                // Copied before the next call draws over the same array, so that a wrong pixel can
                // be traced to its call. The copying counts towards the measured time.
                std::copy(screen.Pixels(), screen.Pixels() + area, memory + block + i * area);
            }
        },
        Heading(-1, 0, c.what != nullptr ? c.what : "") + "  " + c.shape + "\n");
    // Use this only after the early return below: the memory can be empty when the case could not
    // be started.
    const auto after = [&](size_t i) { return run.memory.data() + block + i * area; };

    CCheckOutcome outcome;
    outcome.what = c.what != nullptr ? c.what : "";
    outcome.shape = c.shape;
    outcome.width = c.width;
    outcome.height = c.height;
    outcome.calls = static_cast<int>(c.calls);
    outcome.ending = run.ending;
    outcome.seconds = run.seconds;
    // Nothing is compared for a call that did not return. The pictures stay unset, and Describe
    // prints the ending instead of pixel counts.
    if (run.ending != CCaseRun::Ending::returned) {
        outcome.passed = false;
        outcome.ended = CCaseRun::Describe(run);
        if (run.ending == CCaseRun::Ending::timedOut)
            outcome.hint = words.timedOut;
        if (run.ending == CCaseRun::Ending::crashed) {
            outcome.hint = "a crash on a case is most often a store far outside the array: clip before storing, "
                           "pixels[x + y * width] is a pixel of the array only when 0 <= x < width and 0 <= y < height";
        }
        return outcome;
    }
    outcome.strayStores = bands.Strays(run.memory.data(), words.background, &outcome.strayIndex);
    outcome.oracleSeconds = OracleSeconds(c);
    const CImage whole = c.oracle(c.calls);
    // The pixels the oracle's final picture covers: all of them less those still in the background
    // colour.
    outcome.visible = static_cast<int>(whole.pixels.size()) - whole.Count(words.background.Argb());
    for (size_t i = 1; i < c.calls; ++i) {
        for (size_t p = 0; p < area; ++p) {
            const CColor before = after(i - 1)[p];
            // Counts a pixel that an earlier call coloured and this call changed; storing the same
            // colour again leaves no difference to count. The count does not fail a case, it only
            // feeds the hint and the report.
            if (before != words.background && after(i)[p] != before)
                ++outcome.storedTwice;
        }
    }
    // Stops at the first call whose picture differs, since later copies still carry its wrong
    // pixels.
    for (size_t i = 0; i < c.calls && outcome.differing == 0; ++i) {
        const CImage expected = c.oracle(i + 1);
        const CImage actual = Picture(after(i), c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // The increment counts every differing pixel of this picture, while the body runs
                // for the first one only, in row order.
                if (actual.At(x, y) != expected.At(x, y) && outcome.differing++ == 0) {
                    outcome.x = x;
                    outcome.y = y;
                    outcome.expectedColour = CColor(expected.At(x, y));
                    outcome.foundColour = CColor(actual.At(x, y));
                }
            }
        }
        if (outcome.differing > 0) {
            outcome.call = static_cast<int>(i);
            outcome.callShape = c.callShape(i);
            outcome.expected = expected;
            outcome.actual = actual;
        }
    }
    // Stray stores fail a case even when every picture matches.
    outcome.passed = outcome.strayStores == 0 && outcome.differing == 0;
    if (outcome.passed) {
        outcome.casesPassed = 1;
        return outcome;
    }
    if (outcome.differing == 0) {
        // Only stray stores: the pictures are of the whole case.
        outcome.expected = whole;
        outcome.actual = Picture(after(c.calls - 1), c.width, c.height);
    }
    // Stray stores decide the hint even when pixels differ too.
    if (outcome.strayStores > 0) {
        outcome.hint = clipHint;
    } else {
        outcome.hint = c.hint(static_cast<size_t>(outcome.call), outcome.expected, outcome.actual, outcome.storedTwice);
    }
    return outcome;
}

std::string CCheckLoop::CostWarning(const Case& c, const CCheckOutcome& outcome) const
{
    // Both limits must be passed. Against an oracle of 0.02 ms, 1.5 ms is not slow but 3 ms is;
    // against one of 0.001 ms, 0.5 ms is 500 times as long yet under the 1 ms floor.
    const auto slow = [&outcome](double s) { return s > 100 * outcome.oracleSeconds && s > 1e-3; };
    double seconds = outcome.seconds;
    // A slow time is measured up to twice more and the least kept, so one disturbed run does not
    // bring a warning. It ends early once a time is no longer slow.
    for (int again = 0; again < 2 && slow(seconds); ++again) {
        const CCheckOutcome repeat = Check(c);
        if (!repeat.passed)
            break;
        seconds = std::min(seconds, repeat.seconds);
    }
    if (!slow(seconds))
        return {};
    char text[320];
    // The floor of 1e-9 s keeps the ratio finite when the oracle's time measured as 0.
    std::snprintf(text, sizeof text, "took %.3g ms on \"%s\", %.0f times as long as the oracle: %s", seconds * 1e3,
                  c.what != nullptr ? c.what : "", seconds / std::max(outcome.oracleSeconds, 1e-9), words.slowAdvice);
    return text;
}

CCheckOutcome CCheckLoop::CheckAll(const std::function<Case(size_t)>& caseAt) const
{
    std::vector<std::string> warnings;
    for (size_t i = 0; i < cases; ++i) {
        const Case c = caseAt(i);
        CCheckOutcome outcome = Check(c);
        if (!outcome.passed) {
            // With i counted from 0, the failing case's index is also the number of cases that
            // passed before it. Cost warnings gathered so far go along with the failure.
            outcome.casesPassed = static_cast<int>(i);
            outcome.index = static_cast<int>(i);
            outcome.warnings = warnings;
            return outcome;
        }
        const std::string warning = CostWarning(c, outcome);
        if (!warning.empty())
            warnings.push_back("case " + std::to_string(i + 1) + " " + warning);
    }
    CCheckOutcome outcome;
    outcome.casesPassed = static_cast<int>(cases);
    outcome.warnings = warnings;
    return outcome;
}

// Names the colours of the check, so a report reads without decoding them.
std::string CCheckLoop::ColourName(CColor colour, int calls) const
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(colour.Argb()));
    // The background is tried first, then the colours of this case's calls; a colour that matches
    // none is given as bare hex.
    if (colour == words.background)
        return std::string("the background ") + hex;
    for (int i = 0; i < calls; ++i) {
        if (colour == words.colourOf(static_cast<size_t>(i))) {
            return (calls == 1 ? std::string("the ") + words.drawn + "'s colour "
                               : std::string(words.drawn) + " " + std::to_string(i + 1) + "'s colour ") +
                   hex;
        }
    }
    return hex;
}

std::string CCheckLoop::Describe(const CCheckOutcome& outcome) const
{
    if (outcome.passed) {
        return (outcome.casesPassed == 1 ? "The case passes.\n"
                                         : "All " + std::to_string(outcome.casesPassed) + " cases pass.\n") +
               Warnings(outcome.warnings);
    }
    // The line is left open here: it ends with how the call ended, or with the count of visible
    // pixels.
    std::string text = Heading(outcome.index, cases, outcome.what) + "  " + outcome.shape;
    if (outcome.ending != CCaseRun::Ending::returned) {
        text += std::string("\n  ") + words.function + " " + outcome.ended + "\n";
    } else {
        text += ", " + std::to_string(outcome.visible) +
                (outcome.calls == 1 ? " of its pixels in it\n" : " pixels in all\n");
    }
    if (outcome.strayStores > 0)
        text += Strays(outcome.strayStores, outcome.strayIndex, outcome.width);
    if (outcome.differing > 0) {
        // With a single call there is no need to say after which one the picture went wrong.
        if (outcome.calls > 1) {
            text += std::string("  after ") + words.drawn + " " + std::to_string(outcome.call + 1) + " of " +
                    std::to_string(outcome.calls) + ", " + outcome.callShape + ":\n";
        }
        text += "  first wrong pixel (" + std::to_string(outcome.x) + ", " + std::to_string(outcome.y) +
                "), rows from the top: expected " + ColourName(outcome.expectedColour, outcome.calls) + ", found " +
                ColourName(outcome.foundColour, outcome.calls) + "\n  " + std::to_string(outcome.differing) +
                (outcome.differing == 1 ? " pixel differs" : " pixels differ") + " from the oracle's\n";
    }
    if (outcome.storedTwice > 0) {
        text += "  " + std::to_string(outcome.storedTwice) +
                (outcome.storedTwice == 1 ? " pixel was" : " pixels were") + " stored twice: filled by one " +
                words.drawn + " of the mesh, then again by a later one\n";
    }
    if (!outcome.hint.empty())
        text += "  hint: " + outcome.hint + "\n";
    return text + Warnings(outcome.warnings);
}

int CCheckLoop::Main(int argc, char* argv[], std::FILE* out, const std::function<Case(size_t)>& caseAt) const
{
    std::string folder;
    const std::string stem = std::string("FOLDER/") + words.drawn;
    const std::string usage = std::string("checks ") + words.checks + " on " + std::to_string(cases) +
                              " cases; on a failure writes " + stem + ".expected.png and " + stem + ".actual.png";
    // When this returns false, the program ends with status 1 before any case runs.
    if (!CCheckReport::ReadFolder(argc, argv, usage, out, folder))
        return 1;
    const CCheckOutcome outcome = CheckAll(caseAt);
    std::fputs(Describe(outcome).c_str(), out);
    if (outcome.passed)
        return 0;
    // Empty when the call did not return, as there is then no picture to show.
    if (!outcome.expected.pixels.empty())
        CCheckReport::ShowPictures(outcome, folder, words.drawn, out);
    return 1;
}
