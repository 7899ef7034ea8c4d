/*
 * Strokes lines through a cairo context into an array the caller owns, which must outlive the
 * object; a colour set once holds for the strokes after it.
 */
#include "CCairoTarget.h"

#include <cairo.h>

CCairoTarget::CCairoTarget(void* pixels, int w, int h)
    : surface(
          cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, w, h, w * 4)),
      context(cairo_create(surface))
{
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(context, 1.0);
    // Replaces the pixel, alpha included, instead of blending over it.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
}

CCairoTarget::~CCairoTarget()
{
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

void CCairoTarget::SetColour(uint32_t argb)
{
    cairo_set_source_rgba(context, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
}

void CCairoTarget::Line(int x0, int y0, int x1, int y1)
{
    // Whole coordinates are pixel corners in cairo, hence the half.
    cairo_move_to(context, x0 + 0.5, y0 + 0.5);
    cairo_line_to(context, x1 + 0.5, y1 + 0.5);
    cairo_stroke(context);
}

void CCairoTarget::Flush()
{
    cairo_surface_flush(surface);
}
