// Text at a point and in a rectangle.
#include "platform/draw/Text.h"

#include <algorithm>

#include "platform/draw/detail/ContextState.h"
#include "platform/draw/detail/TextEngine.h"

namespace platform {
namespace {

// Per thread, like the text engine; set by TextOut and by DrawText (DT_CALCRECT measuring
// included), and read by LastUnknownGlyphCount.
thread_local int last_unknown_glyphs = 0;

// Width and height are filled only for wrapping or an ellipsis; otherwise they stay -1, Pango lays
// the text out unbounded and Place aligns it by hand. A rectangle of negative size counts as 0
// wide or high, and DT_WORDBREAK is ignored together with DT_SINGLELINE.
draw_detail::LayoutRequest RequestFor(HDC dc, std::string_view text, const RECT& rect, UINT format) {
  draw_detail::LayoutRequest r;
  r.font = dc->state.font;
  r.text = draw_detail::CutText(text);
  r.single_line = (format & DT_SINGLELINE) != 0;
  r.wrap = !r.single_line && (format & DT_WORDBREAK) != 0;
  r.ellipsis = (format & DT_END_ELLIPSIS) != 0;
  r.prefixes = (format & DT_NOPREFIX) == 0;
  if (r.wrap || r.ellipsis) {
    r.width = std::max<LONG>(0, rect.right - rect.left);
    r.height = std::max<LONG>(0, rect.bottom - rect.top);
    r.align = (format & DT_CENTER) ? 1 : (format & DT_RIGHT) ? 2 : 0;
  }
  return r;
}

// Where the text's layout box goes inside the rectangle.
POINT Place(const draw_detail::LaidOutText& laid, const draw_detail::LayoutRequest& r, const RECT& rect,
            UINT format) {
  POINT at{rect.left, rect.top};
  // With a layout width Pango aligns the lines itself.
  if (r.width < 0) {
    // With room 100 and text 40 wide, centring puts the text at left + 30 and right alignment at
    // right − 40; text wider than the room starts left of the rectangle.
    const LONG room = rect.right - rect.left;
    if (format & DT_CENTER)
      at.x = rect.left + (room - laid.width) / 2;
    else if (format & DT_RIGHT)
      at.x = rect.right - laid.width;
  }
  // Vertical placement applies only to single-line text; several lines always start at the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      at.y = rect.top + (rect.bottom - rect.top - laid.height) / 2;
    else if (format & DT_BOTTOM)
      at.y = rect.bottom - laid.height;
  }
  return at;
}

// The background box covers the logical box starting at laid.x, while the mask sits at its own
// offsets because glyph ink may reach past that box.
void Paint(HDC dc, cairo_t* cr, const draw_detail::LaidOutText& laid, double x, double y) {
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  if (dc->state.back_mode == OPAQUE) {
    SetSourceColour(cr, dc->state.back_colour);
    cairo_rectangle(cr, x + laid.x, y, laid.width, laid.height);
    cairo_fill(cr);
  }
  SetSourceColour(cr, dc->state.text_colour);
  cairo_surface_t* mask = draw_detail::TextEngine::ForThread().Mask(laid);
  cairo_mask_surface(cr, mask, x + laid.mask_x, y + laid.mask_y);
}

}  // namespace

// No width and no prefix handling: "&" is shown as typed, and y is the top of the layout box, not
// the baseline.
bool TextOut(HDC dc, LONG x, LONG y, std::string_view text) {
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr) return false;
  draw_detail::LayoutRequest r;
  r.font = dc->state.font;
  r.text = draw_detail::CutText(text);
  r.single_line = true;
  const draw_detail::LaidOutText& laid = draw_detail::TextEngine::ForThread().Layout(r);
  last_unknown_glyphs = laid.unknown_glyphs;
  Paint(dc, cr, laid, draw_detail::DeviceX(dc, x), draw_detail::DeviceY(dc, y));
  return true;
}

int DrawText(HDC dc, std::string_view text, RECT* rect, UINT format) {
  if (dc == nullptr || rect == nullptr) return 0;
  const draw_detail::LayoutRequest r = RequestFor(dc, text, *rect, format);
  const draw_detail::LaidOutText& laid = draw_detail::TextEngine::ForThread().Layout(r);
  last_unknown_glyphs = laid.unknown_glyphs;
  // Non-empty text reports at least 1 pixel, so it is never mistaken for the 0 that means failure.
  const int height = std::max<int>(laid.height, r.text.empty() ? 0 : 1);
  if (format & DT_CALCRECT) {
    // With wrapping the rectangle only grows: one 100 wide holding text laid out 60 wide stays
    // 100, while without wrapping it becomes exactly 60. No Cairo context is needed, so measuring
    // works even where drawing could not.
    rect->right = rect->left + (r.wrap ? std::max<LONG>(rect->right - rect->left, laid.width) : laid.width);
    rect->bottom = rect->top + height;
    return height;
  }
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr) return 0;
  const POINT at = Place(laid, r, *rect, format);
  // Clipping costs more than the drawing of a caption; skip it when the
  // rendered text lies inside the rectangle anyway.
  cairo_surface_t* mask = draw_detail::TextEngine::ForThread().Mask(laid);
  const LONG mask_left = at.x + laid.mask_x, mask_top = at.y + laid.mask_y;
  // Compared in logical coordinates: the mask, and for an opaque background also the background
  // box, must lie wholly inside the rectangle.
  const bool inside = mask_left >= rect->left && mask_top >= rect->top &&
                      mask_left + cairo_image_surface_get_width(mask) <= rect->right &&
                      mask_top + cairo_image_surface_get_height(mask) <= rect->bottom &&
                      (dc->state.back_mode == TRANSPARENT ||
                       (at.x + laid.x >= rect->left && at.y >= rect->top &&
                        at.x + laid.x + laid.width <= rect->right && at.y + laid.height <= rect->bottom));
  const bool clip = (format & DT_NOCLIP) == 0 && !inside;
  // save and restore keep the clip from outliving this call.
  if (clip) {
    cairo_save(cr);
    cairo_rectangle(cr, draw_detail::DeviceX(dc, rect->left), draw_detail::DeviceY(dc, rect->top),
                    rect->right - rect->left, rect->bottom - rect->top);
    cairo_clip(cr);
  }
  Paint(dc, cr, laid, draw_detail::DeviceX(dc, at.x), draw_detail::DeviceY(dc, at.y));
  if (clip) cairo_restore(cr);
  return height;
}

int LastUnknownGlyphCount() { return last_unknown_glyphs; }

}  // namespace platform
