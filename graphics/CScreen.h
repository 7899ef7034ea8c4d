#pragma once

#include "../platform/CViewport.h"
#include "CColor.h"
#include "CImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class CTexture;

// The window and a CPU-side array of CColor that holds the frame being built.
// Every Present() uploads the whole array, so drawing never has to track what
// changed.
//
// The order of calls: Init(), then CreateBuffer(), then frames of Clear(),
// drawing and Present(), then Close() once, or the destructor, which closes a
// screen left open. Without an array (CreateBuffer() not called) Clear() and
// Present() work on the render target directly, and drawing a pixel, a line,
// a triangle or a picture is a mistake, refused as the misuses below are.
// Before Init() and after Close() the screen has neither renderer nor array:
// Clear(), Present() and drawing then do nothing.
//
// A screen can also draw into an array without any window: CScreen(pixels,
// width, height) over an array of the caller's, or CScreen(image) over a
// CImage. Every drawing call and SavePng() work on it as on a window's array.
//
// Alpha does nothing on screen: Present() copies the texture over the window
// without blending. The array keeps each pixel's alpha as stored, and
// SavePng() writes it.
//
// The pixel operations take any coordinates: what lies outside 0 <= x < width,
// 0 <= y < height is left out, so no caller has to clip first.
class CScreen {
public:
    // A screen with no window and no array: Init() and CreateBuffer() give it both.
    CScreen() = default;
    // A screen with no window over the caller's w × h array, row-major, which
    // must outlive it. Drawing and SavePng() work; Present() and Close() do
    // nothing; Init() and CreateBuffer() print an error line and exit 1, since
    // the array is not the screen's to replace. A size of 0 or less on either
    // axis makes a screen of 0 × 0, Width() and Height() 0, on which no call
    // reaches the array and SavePng() fails. Any other size up to largestSide
    // on each axis is taken whole, beyond 2^31 pixels too; a longer side
    // prints "Error in CScreen::CScreen : <the size> has a side longer than
    // 2^30 pixels, the most a screen draws on" and exits 1.
    CScreen(CColor* pixels, int32_t w, int32_t h);
    // The same over image's pixels: what is drawn lands in the image, which
    // must outlive the screen and keep its size meanwhile.
    explicit CScreen(CImage& image);
    // The screen owns its window and array, so it is neither copied nor moved.
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;
    // Close()s a screen still open; a screen over a caller's array frees nothing.
    ~CScreen();

    // The longest side of a screen over an array, 2^30 pixels.
    static constexpr int32_t largestSide = int32_t{1} << 30;
    // Passed to Init() as the scale: the largest whole scale at which the window fits the display.
    static constexpr int32_t fitDisplay = 0;

    // Starts SDL's timer and video, then opens a w × h window and its
    // accelerated renderer. A size of 0 or less, a screen already open (Init()
    // again without Close()) or a screen over an array prints "Error in
    // CScreen::Init : <the mistake>" and exits 1, before any SDL call.
    void Init(const char* title, int32_t w, int32_t h);
    // As Init(title, w, h), but shows each array pixel as a scale × scale block
    // (fitDisplay: the largest scale that fits the display), never smoothed, in
    // a resizable window that keeps the largest whole scale that fits it,
    // centred between black bars, in real pixels on a high-density display;
    // a scale below 0, or one that makes the window too large, is refused the same way.
    void Init(const char* title, int32_t w, int32_t h, int32_t scale);
    // Creates the static texture and the array, every pixel 0x00000000; call
    // once, after Init(). Called again, or on a screen over an array, it
    // prints "Error in CScreen::CreateBuffer : <the mistake>" and exits 1.
    void CreateBuffer();
    // Sets every pixel of the array, Pixels()[0] to Pixels()[width * height - 1],
    // to colour; stores nothing when width or height is 0 or less. Without an
    // array, clears the render target to colour instead; without a renderer
    // either (before Init(), after Close()), does nothing.
    void Clear(CColor colour);
    // Uploads the whole array and copies it over the window, then presents;
    // without an array, presents the render target as it stands; without a
    // renderer (no window), does nothing.
    void Present();
    // Releases the array, texture, renderer and window, in that order, shuts SDL
    // down and leaves every handle null, so that drawing afterwards does nothing.
    // On a screen over an array it does nothing: the array stays the caller's.
    void Close();
    // Writes the array to an RGBA PNG file, alpha as it stands, as
    // CImage::WritePng() does: a failed write says why and leaves the file it
    // would replace as it was. Defined here, so that a program that saves no
    // pictures links no PNG code.
    CImage::Result SavePng(const std::string& path) const { return CImage::WritePng(path, pixels, width, height); }

    // Returns where the array shows in the window as it is now, and how window
    // positions map to array pixels (CEvents::Poll(view) uses it); before
    // Init() and after Close(), every position maps to itself.
    CViewport Viewport() const;

    // Set by Init() or the array's constructor (0 for an array of no size);
    // 0 before it. A screen of another size is a new CScreen.
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // Width() × Height() pixels, row-major: pixel (x, y) is Pixels()[Index(x, y)].
    // The screen's own array (CreateBuffer()) or the caller's; null before
    // CreateBuffer() and after Close().
    CColor* Pixels() { return pixels; }
    const CColor* Pixels() const { return pixels; }
    // Null until Init() (window, renderer) and CreateBuffer() (texture), and after Close().
    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Texture* Texture() const { return texture; }

    // Returns x + y * width, unchecked: meant for coordinates inside the
    // screen. In size_t, since an array can hold more pixels than an int32_t
    // counts; by way of uint32_t, whose widening x86-64 does for free, where
    // sign extension is an instruction of its own in Line()'s entry.
    size_t Index(int32_t x, int32_t y) const
    {
        return size_t{static_cast<uint32_t>(x)} + size_t{static_cast<uint32_t>(y)} * static_cast<uint32_t>(width);
    }
    // Returns whether (x, y) lies on the screen, 0 <= x < width and 0 <= y < height.
    bool Contains(int32_t x, int32_t y) const
    {
        // One unsigned comparison per axis also rejects negative coordinates.
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(height);
    }
    // Stores colour at (x, y); off the screen it stores nothing.
    void SetPixel(int32_t x, int32_t y, CColor colour)
    {
        if (pixels == nullptr) {
            Unbuffered("CScreen::SetPixel");
        } else if (Contains(x, y)) {
            pixels[Index(x, y)] = colour;
        }
    }
    // Returns the colour at (x, y); off the screen or without an array, 0x00000000.
    CColor GetPixel(int32_t x, int32_t y) const
    {
        return pixels != nullptr && Contains(x, y) ? pixels[Index(x, y)] : CColor(0U);
    }
    // Sets the pixels of the segment from (x0, y0) to (x1, y1) that lie on the
    // screen, both ends included, walking from (x0, y0) one pixel per step of
    // the longer axis. The other coordinate steps when the error term reaches
    // 0, so at an exact half the pixel nearer (x1, y1) is chosen (a textbook
    // walk that steps only when the error exceeds 0 picks the other). Equal
    // ends set nothing. Clipping is exact for any int32 ends: the pixels shown
    // are those of the whole segment.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CColor colour);
    // Fills the pixels whose centres lie inside the triangle, or on its edge
    // where every edge through the centre is a top edge (horizontal, the
    // triangle below it) or a left edge (not horizontal, the triangle to its
    // right), so that triangles sharing edges fill each pixel of their union
    // once. Pixel (x, y) has its centre at the point (x, y), as in SetPixel()
    // and Line(), so a wireframe drawn by Line() over the same vertices runs
    // along the fill's edges. Either winding fills the same pixels; zero area
    // fills none. Exact for any int32 vertices: what shows is what the whole
    // triangle covers, and the cost follows the rows on the screen, not the
    // triangle's size.
    void FillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor colour);
    // Calls shade(x, y, w0, w1, w2) for exactly FillTriangle()'s pixels, each
    // with its exact edge weights, every one >= 0 and their sum twice the area.
    // Once a pixel, left to right along each row, rows top down. w0 is the edge
    // function of the edge from vertex 1 to vertex 2 (opposite vertex 0) at the
    // pixel's centre, w1 of 2 to 0, w2 of 0 to 1, each (b - a) x (centre - a)
    // with its sign turned to be positive inside either winding, so
    // w_i / (w0 + w1 + w2) is the barycentric coordinate for vertex i. As
    // uint64_t they are exact for any int32 vertices, twice an area being below
    // 2^64; they fit int64_t too when the vertices' bounding box, width times
    // height, is under 2^63, as it is for coordinates within +-2^30. Without an
    // array it calls nothing, refused as a triangle's fill is (above).
    template <class Shade>
    void ShadeTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Shade&& shade)
    {
        Held<Shade> held{shade};
        SpanBatch batch;
        // Not through ShadeSpans(), and the last batch by a plain call too:
        // the run made inside keeps its reference to shade in a register
        // rather than reloading it every row, where inlined into a caller's
        // loop it would compete for registers with all of that loop's own.
        const SpanCall run = [](void* context, const SpanBatch& full, int32_t count) __attribute__((noinline))
        {
            HandOn(PixelRun<Shade>{static_cast<Held<Shade>*>(context)->shade}, full, count);
        };
        run(&held, batch, WalkSpans(x0, y0, x1, y1, x2, y2, batch, run, &held));
    }
    // ShadeTriangle() a row at a time: shade(y, xBegin, xEnd, w0, w1, w2, dw0,
    // dw1, dw2) for the pixels xBegin to xEnd - 1 of row y, never an empty run,
    // with the weights of pixel (xBegin, y) and each weight's change from one
    // pixel to the next one right (minus the edge's y extent, times the
    // winding's sign), so pixel x's are w_i + (x - xBegin) * dw_i, which
    // uint64_t arithmetic gives exactly.
    template <class Shade>
    void ShadeSpans(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Shade&& shade)
    {
        Held<Shade> held{shade};
        SpanBatch batch;
        const int32_t last = WalkSpans(
            x0, y0, x1, y1, x2, y2, batch,
            [](void* context, const SpanBatch& full, int32_t count) {
                HandOn(static_cast<Held<Shade>*>(context)->shade, full, count);
            },
            &held);
        HandOn(shade, batch, last);
    }

    // Fills FillTriangle()'s pixels with the corners' colours blended
    // (Gouraud shading): each of red, green, blue and alpha is
    // (w0 × c0 + w1 × c1 + w2 × c2) / (w0 + w1 + w2), rounded to the nearest
    // integer with halves going up, worked out exactly for any int32
    // vertices (CInterpolant's nearest), w the weights ShadeTriangle() gives.
    void FillTriangleGouraud(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, CColor c0,
                             CColor c1, CColor c2);
    // Fills them from source, the corners' texture coordinates (u_i, v_i) in
    // units of 1 / CTexture::one blended affinely and exactly: column
    // floor((w0 × u0 + w1 × u1 + w2 × u2) × width / (s × one)), s the
    // weights' sum, and row the same of v and height, then wrapped or
    // clamped as source says. A coordinate beyond +-2^24 (256 whole
    // widths) counts as +-2^24; an empty source fills nothing.
    void FillTriangleTextured(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t u0,
                              int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, const CTexture& source);
    // The same, perspective-correct for corners at depths w0, w1, w2: column
    // floor(t), t the CPerspective blend of u_i × width / one, in double and
    // within 2^-45 times the largest |u_i × width / one| texels of the exact
    // value, so that a pixel whose exact t lies that close to a column's edge
    // may take the texel either side. A depth outside [CPerspective::nearest,
    // CPerspective::farthest] fills nothing: clip such triangles first.
    void FillTrianglePerspective(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t u0,
                                 int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2, double w0, double w1,
                                 double w2, const CTexture& source);

    // Copies image onto the array with its pixel (0, 0) at (x, y), alpha
    // included, replacing what was there; what falls off the screen is left
    // out, so any x and y work. An image in the array itself, or overlapping
    // it, lands as if it were read whole before the first pixel is written.
    void Draw(const CImage& image, int32_t x, int32_t y) { Draw(image, x, y, 0, 0, image.width, image.height); }
    // Copies the w × h rectangle of image whose top left is (sx, sy), clipped
    // to the image first, with that corner at (x, y), as Draw() above does.
    void Draw(const CImage& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h);
    // Lays image over the array at (x, y), clipped as Draw() is, by "source
    // over" with the image's alpha a: each of red, green and blue becomes
    // (s × a + d × (255 - a)) / 255 and alpha a + da × (255 - a) / 255, each
    // rounded to the nearest integer (s the image's, d and da the array's;
    // the array's colours count as opaque, as the window shows them). So a = 255
    // copies the pixel and a = 0 leaves the array's.
    // An image in the array itself is read whole first, as Draw() reads it.
    void DrawBlended(const CImage& image, int32_t x, int32_t y)
    {
        DrawBlended(image, x, y, 0, 0, image.width, image.height);
    }
    // Blends the w × h rectangle of image from (sx, sy), as Draw() copies one.
    void DrawBlended(const CImage& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h);

private:
    // Both Init()s: scale 1 and not resizable for the first.
    void Open(const char* title, int32_t w, int32_t h, int32_t scale, bool resizable);
    // Drawing by operation without an array: a mistake on a window's screen,
    // refused with an error line and exit 1; nothing to do before Init() or
    // after Close().
    void Unbuffered(const char* operation) const;

    // The part of a w × h rectangle of image from (sx, sy) that lands on the
    // screen at (x, y), or false when none does.
    struct Copy {
        const CColor* from;
        CColor* to;
        // Pixels from one row of from to the next.
        int64_t fromRow;
        int64_t width;
        int64_t rows;
    };
    bool Clip(const char* operation, const CImage& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
              int32_t h, Copy& copy) const;
    // Whether the pixels copy reads and those it writes share memory.
    bool Overlaps(const Copy& copy) const;
    // Moves the rectangle copy reads into held, for a copy that would otherwise
    // read pixels it has written already.
    static void Hold(Copy& copy, std::vector<CColor>& held);

    // One row's run as ShadeSpans() hands it on, y and xBegin on the screen.
    struct SpanRow {
        int32_t y;
        int32_t xBegin;
        int32_t xEnd;
    };
    // A triangle's three weights as planes over the pixels: weight i at (x, y)
    // is origin[i] + x * dx[i] + y * dy[i], whose uint64_t arithmetic wraps to
    // the exact weight wherever that is one that fits, as every covered
    // pixel's does.
    struct SpanPlane {
        uint64_t Weight(int i, uint64_t x, uint64_t y) const
        {
            return origin[i] + x * static_cast<uint64_t>(dx[i]) + y * static_cast<uint64_t>(dy[i]);
        }
        uint64_t origin[3];
        int64_t dx[3];
        int64_t dy[3];
    };
    // Up to spanBatch rows' runs, top down, and the triangle's planes.
    static constexpr int32_t spanBatch = 32;
    struct SpanBatch {
        SpanRow rows[spanBatch];
        SpanPlane plane;
    };
    // ShadeSpans() without the template, in CScreenTriangles.cpp beside the
    // fill whose walk it shares: puts the rows' runs into batch, calls
    // call(context, batch, spanBatch) each time it is full, and returns how many runs it
    // holds at the end, for the caller to hand on itself. A triangle of up to
    // spanBatch rows, as a mesh's are, so costs no indirect call at all, and
    // a tall one a call for each spanBatch rows; a call a row cost more than
    // the pixels on a mesh of small triangles.
    using SpanCall = void (*)(void* context, const SpanBatch& batch, int32_t count);
    int32_t WalkSpans(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, SpanBatch& batch,
                      SpanCall call, void* context) const;

    // ShadeSpans() a batch at a time: shade(batch, count) for each batch of
    // runs with the triangle's planes, for the fills that set their blends up
    // once a batch, a row's start then costing additions, rather than a
    // product and a conversion a row.
    template <class Shade>
    void ShadeBatches(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Shade& shade)
    {
        SpanBatch batch;
        const int32_t last = WalkSpans(
            x0, y0, x1, y1, x2, y2, batch,
            [](void* context, const SpanBatch& full, int32_t count) { (*static_cast<Shade*>(context))(full, count); },
            &shade);
        if (last > 0)
            shade(batch, last);
    }

    // The shade function behind WalkSpans()' context.
    template <class Shade>
    struct Held {
        std::remove_reference_t<Shade>& shade;
    };
    // ShadeTriangle()'s run: shade(x, y, w0, w1, w2) for each of its pixels.
    template <class Shade>
    struct PixelRun {
        void operator()(int32_t y, int32_t xBegin, int32_t xEnd, uint64_t w0, uint64_t w1, uint64_t w2, int64_t dw0,
                        int64_t dw1, int64_t dw2) const
        {
            for (int32_t x = xBegin; x < xEnd; ++x) {
                shade(x, y, w0, w1, w2);
                w0 += static_cast<uint64_t>(dw0);
                w1 += static_cast<uint64_t>(dw1);
                w2 += static_cast<uint64_t>(dw2);
            }
        }
        std::remove_reference_t<Shade>& shade;
    };
    // Hands the first count runs of batch on to run(y, xBegin, xEnd, w0, w1,
    // w2, dw0, dw1, dw2). The weights are worked out here rather than in the
    // walk, so that those the shade never reads cost nothing once it is inlined.
    template <class Run>
    static void HandOn(Run&& run, const SpanBatch& batch, int32_t count)
    {
        const SpanPlane& plane = batch.plane;
        for (const SpanRow* row = batch.rows; row != batch.rows + count; ++row) {
            const auto x = static_cast<uint64_t>(row->xBegin);
            const auto y = static_cast<uint64_t>(row->y);
            run(row->y, row->xBegin, row->xEnd, plane.Weight(0, x, y), plane.Weight(1, x, y), plane.Weight(2, x, y),
                plane.dx[0], plane.dx[1], plane.dx[2]);
        }
    }

    // Line() for segments with an end off the screen. A function of its own,
    // not inlined into Line(), so that the common case stays a small one.
    void LineClipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CColor colour);

    int32_t width = 0;
    int32_t height = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    CColor* pixels = nullptr;
    // The array CreateBuffer() made, which pixels points into; null over a caller's array.
    std::unique_ptr<CColor[]> owned;
    // Whether pixels is the caller's (the array constructors): no window calls then.
    bool borrowed = false;
    // Set by the scaling Init(): Present() then places the array by Viewport().
    bool scaled = false;
};
