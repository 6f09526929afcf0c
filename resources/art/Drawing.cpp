/*
 * Wraps cairo and Pango calls into small drawing helpers: rounded-box paths, fills, half-pixel
 * outlines, a layered shadow, round-capped glyph strokes and text. Each fill or stroke helper
 * clears the current path, builds its own, then sets the source and paints, so a path left by
 * earlier drawing never leaks in. Drawing and measuring text share one layout builder, so both use
 * the same font settings and agree on widths.
 */
#include "resources/art/Drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace art {

void SetColour(cairo_t* cr, Colour c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Clamps r into [0, min(w, h) / 2]; with w 10, h 4 and r 3, r becomes 2, so the short sides turn
  // into half circles. A negative r becomes 0.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  cairo_new_sub_path(cr);
  // A zero radius would add empty arcs, so a plain rectangle is used instead.
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // The arcs run clockwise from the top-right corner, and cairo joins each arc to the previous
  // point with a straight line, which draws the edges.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillRounded(cairo_t* cr, double x, double y, double w, double h, double r, Colour c, double alpha) {
  cairo_new_path(cr);
  RoundedRectPath(cr, x, y, w, h, r);
  SetColour(cr, c, alpha);
  cairo_fill(cr);
}

void OutlineRounded(cairo_t* cr, double x, double y, double w, double h, double r, Colour c, double alpha) {
  // The stroke runs through the centres of the outer pixels, so a one-pixel
  // line covers whole pixels along the straight edges.
  cairo_new_path(cr);
  // Insetting by half a pixel and shrinking by one puts the stroke on pixel centres. Reducing the
  // radius by half keeps the curve in line with a fill of radius r. For example, box 0,0,10,10
  // with r 3 becomes path 0.5,0.5,9,9 with r 2.5.
  RoundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, std::max(0.0, r - 0.5));
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void FillRoundedGradient(cairo_t* cr, double x, double y, double w, double h, double r, Colour top, Colour bottom) {
  // Only the y coordinates matter for this vertical gradient, which runs from y to y + h in user
  // space.
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
  cairo_new_path(cr);
  RoundedRectPath(cr, x, y, w, h, r);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double dy, double alpha) {
  // Three widening layers approximate a small blur without a convolution.
  const double spread[] = {0.0, 0.5, 1.0};
  // The shares add up to 1, so where all three layers overlap the full alpha is reached. At spread
  // 1 a layer starts at x - 1 and y + dy - 0.5, measures w + 2 by h + 1, and has radius r + 1.
  const double share[] = {0.55, 0.3, 0.15};
  for (int i = 0; i < 3; ++i) {
    FillRounded(cr, x - spread[i], y + dy - spread[i] / 2, w + 2 * spread[i], h + spread[i], r + spread[i],
                Hex(0x000000), alpha * share[i]);
  }
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Colour c, double alpha) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, c, alpha);
  cairo_stroke(cr);
  // Restores the butt cap so later strokes on this context do not inherit round caps.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PlusGlyph(cairo_t* cr, double cx, double cy, double half, double width, Colour c) {
  Line(cr, cx - half, cy, cx + half, cy, width, c);
  Line(cr, cx, cy - half, cx, cy + half, width, c);
}

void MinusGlyph(cairo_t* cr, double cx, double cy, double half, double width, Colour c) {
  Line(cr, cx - half, cy, cx + half, cy, width, c);
}

void CrossGlyph(cairo_t* cr, double cx, double cy, double half, double width, Colour c) {
  Line(cr, cx - half, cy - half, cx + half, cy + half, width, c);
  Line(cr, cx - half, cy + half, cx + half, cy - half, width, c);
}

namespace {

// The returned layout belongs to the caller, who must g_object_unref it.
PangoLayout* MakeLayout(cairo_t* cr, const char* utf8, double pixels, bool bold) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Fixed rasterisation settings: grey antialiasing and slight hinting give
  // the same pixels on every machine with the pinned faces.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // Tells the layout its context changed, so the new font options take effect.
  pango_layout_context_changed(layout);
  PangoFontDescription* font = pango_font_description_from_string(look::kFontFamily);
  // Absolute size is given in Pango units, so pixels are scaled by PANGO_SCALE.
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, utf8, -1);
  return layout;
}

}  // namespace

double DrawText(cairo_t* cr, const char* utf8, double pixels, Colour c, double x, double cy, bool bold) {
  PangoLayout* layout = MakeLayout(cr, utf8, pixels, bold);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  cairo_new_path(cr);
  // Puts the centre of the logical box on cy, rounded to a whole pixel. With cy 8.5 and height 16,
  // the top lands at 0.5, which rounds to 1.
  cairo_move_to(cr, x, std::round(cy - logical.height / 2.0));
  SetColour(cr, c);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  return logical.width;
}

// Builds the same layout as DrawText without drawing it, so the returned width matches what
// DrawText would draw.
double TextWidth(cairo_t* cr, const char* utf8, double pixels, bool bold) {
  PangoLayout* layout = MakeLayout(cr, utf8, pixels, bold);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

}  // namespace art
