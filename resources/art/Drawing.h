// Small drawing helpers shared by the pictures: crisp outlines on half
// pixels, rounded boxes, gradients, glyph strokes and text in the pinned faces.
#pragma once

#include <cairo.h>

#include "resources/art/Look.h"

namespace art {

void SetColour(cairo_t* cr, Colour c, double alpha = 1.0);

// A rounded rectangle path; r is clamped to half the smaller side.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

// Fills the pixel box (x, y, w, h) with rounded corners.
void FillRounded(cairo_t* cr, double x, double y, double w, double h, double r, Colour c, double alpha = 1.0);

// A one-pixel outline lying exactly on the outer pixels of the box (x, y, w, h).
void OutlineRounded(cairo_t* cr, double x, double y, double w, double h, double r, Colour c, double alpha = 1.0);

// Fills the box with a vertical gradient from `top` to `bottom`, rounded.
void FillRoundedGradient(cairo_t* cr, double x, double y, double w, double h, double r, Colour top, Colour bottom);

// A soft shadow below a rounded box: the same box moved down by `dy`, blurred
// by a few translucent layers, kept under the box itself.
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double dy, double alpha);

// Round-capped strokes for glyphs.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Colour c, double alpha = 1.0);
void PlusGlyph(cairo_t* cr, double cx, double cy, double half, double width, Colour c);
void MinusGlyph(cairo_t* cr, double cx, double cy, double half, double width, Colour c);
void CrossGlyph(cairo_t* cr, double cx, double cy, double half, double width, Colour c);

// Text in the pinned faces at `pixels` height, its left edge at x and its
// line box centred on cy. Returns the logical width in pixels.
double DrawText(cairo_t* cr, const char* utf8, double pixels, Colour c, double x, double cy, bool bold = false);
double TextWidth(cairo_t* cr, const char* utf8, double pixels, bool bold = false);

}  // namespace art
