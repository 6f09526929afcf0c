// Lines, rectangles and frames, drawn on whole pixels without antialiasing.
#include "platform/draw/Shapes.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "platform/draw/detail/ContextState.h"

namespace platform {
namespace {

// Fills a logical rectangle with a colour. Memory contexts are filled
// directly, a row at a time with the C library's vectorised wide-character
// fill (4-byte units, as the pixels): a list view fills hundreds of
// rectangles per repaint, and that is faster than the path through Cairo.
bool FillDevice(HDC dc, double left, double top, double right, double bottom, COLORREF colour) {
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr) return false;
  if (right <= left || bottom <= top) return true;
  draw_detail::DirectArea area;
  if (draw_detail::BeginDirect(dc, static_cast<int>(draw_detail::DeviceX(dc, left)),
                               static_cast<int>(draw_detail::DeviceY(dc, top)),
                               static_cast<int>(right - left), static_cast<int>(bottom - top), &area)) {
    static_assert(sizeof(wchar_t) == 4, "pixels are filled as wide characters");
    const auto pixel = static_cast<wchar_t>(0xFF000000u | (std::uint32_t{GetRValue(colour)} << 16) |
                                            (GetGValue(colour) << 8) | GetBValue(colour));
    for (int y = 0; y < area.height; ++y) {
      std::wmemset(reinterpret_cast<wchar_t*>(area.bits + static_cast<size_t>(y) * area.stride), pixel,
                   static_cast<size_t>(area.width));
    }
    draw_detail::EndDirect(dc, area);
    return true;
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetSourceColour(cr, colour);
  cairo_rectangle(cr, draw_detail::DeviceX(dc, left), draw_detail::DeviceY(dc, top), right - left,
                  bottom - top);
  cairo_fill(cr);
  return true;
}

// Dash lengths of the cosmetic pen styles, in multiples of the pen width.
void SetPenDash(cairo_t* cr, const PenObject& pen) {
  static const std::array<double, 2> kDash{18, 6};
  static const std::array<double, 2> kDot{3, 3};
  static const std::array<double, 4> kDashDot{9, 6, 3, 6};
  const double* pattern = nullptr;
  int count = 0;
  if (pen.style == PS_DASH) pattern = kDash.data(), count = 2;
  if (pen.style == PS_DOT) pattern = kDot.data(), count = 2;
  if (pen.style == PS_DASHDOT) pattern = kDashDot.data(), count = 4;
  std::array<double, 4> scaled{};
  for (int i = 0; i < count; ++i) scaled[i] = pattern[i] * pen.width;
  cairo_set_dash(cr, scaled.data(), count, 0);
}

void PreparePen(cairo_t* cr, const PenObject& pen) {
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  SetPenDash(cr, pen);
  SetSourceColour(cr, pen.colour);
}

// Pixel centres of a pen of odd width sit on half pixels.
double PenOffset(const PenObject& pen) { return (pen.width % 2 == 1) ? 0.5 : 0.0; }

}  // namespace

bool FillRect(HDC dc, const RECT& rect, HBRUSH brush) {
  if (brush == nullptr) return false;
  if (brush->null_brush) return draw_detail::Prepare(dc) != nullptr;
  return FillDevice(dc, rect.left, rect.top, rect.right, rect.bottom, brush->colour);
}

bool FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  return FillDevice(dc, rect.left, rect.top, rect.right, rect.bottom, colour & 0xFFFFFF);
}

bool FrameRect(HDC dc, const RECT& r, HBRUSH brush) {
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr || brush == nullptr || r.right <= r.left || r.bottom <= r.top) return false;
  // The four sides as one path, filled in one step.
  const double x = draw_detail::DeviceX(dc, r.left), y = draw_detail::DeviceY(dc, r.top);
  const double w = r.right - r.left, h = r.bottom - r.top;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetSourceColour(cr, brush->colour);
  cairo_rectangle(cr, x, y, w, 1);
  if (h > 1) cairo_rectangle(cr, x, y + h - 1, w, 1);
  if (h > 2) {
    cairo_rectangle(cr, x, y + 1, 1, h - 2);
    if (w > 1) cairo_rectangle(cr, x + w - 1, y + 1, 1, h - 2);
  }
  cairo_fill(cr);
  return true;
}

bool Rectangle(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr) return false;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const PenObject& pen = *dc->state.pen;
  const bool outline = pen.style != PS_NULL;
  // The outline lies inside the rectangle; the brush fills what it leaves.
  const int inset = outline ? pen.width : 0;
  if (!dc->state.brush->null_brush) {
    FillDevice(dc, left + inset, top + inset, right - inset, bottom - inset, dc->state.brush->colour);
  }
  if (!outline || right - left < 1 || bottom - top < 1) return true;
  PreparePen(cr, pen);
  const double half = pen.width / 2.0;
  cairo_rectangle(cr, draw_detail::DeviceX(dc, left) + half, draw_detail::DeviceY(dc, top) + half,
                  right - left - pen.width, bottom - top - pen.width);
  cairo_stroke(cr);
  return true;
}

bool DrawFocusRect(HDC dc, const RECT& r) {
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr) return false;
  if (r.right <= r.left || r.bottom <= r.top) return true;
  // Every other pixel of the border is inverted (white minus the colour).
  cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  const double x0 = draw_detail::DeviceX(dc, r.left), y0 = draw_detail::DeviceY(dc, r.top);
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  for (LONG x = 0; x < w; x += 2) {
    cairo_rectangle(cr, x0 + x, y0, 1, 1);
    if (h > 1) cairo_rectangle(cr, x0 + x + ((h - 1) % 2), y0 + h - 1, 1, 1);
  }
  for (LONG y = 2; y < h - 1; y += 2) {
    cairo_rectangle(cr, x0, y0 + y, 1, 1);
    if (w > 1) cairo_rectangle(cr, x0 + w - 1, y0 + y + ((w - 1) % 2), 1, 1);
  }
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  return true;
}

bool MoveToEx(HDC dc, LONG x, LONG y, POINT* previous) {
  if (dc == nullptr) return false;
  if (previous != nullptr) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return true;
}

bool LineTo(HDC dc, LONG x, LONG y) {
  cairo_t* cr = draw_detail::Prepare(dc);
  if (cr == nullptr) return false;
  const POINT from = dc->state.position;
  dc->state.position = POINT{x, y};
  const PenObject& pen = *dc->state.pen;
  if (pen.style == PS_NULL || (from.x == x && from.y == y)) return true;
  PreparePen(cr, pen);
  const double o = PenOffset(pen);
  double x0 = draw_detail::DeviceX(dc, from.x) + o, y0 = draw_detail::DeviceY(dc, from.y) + o;
  double x1 = draw_detail::DeviceX(dc, x) + o, y1 = draw_detail::DeviceY(dc, y) + o;
  // Horizontal and vertical lines cover whole pixels from the start up to,
  // not including, the end point; the half-pixel offset above makes the
  // butt-capped stroke do that.
  if (from.y == y) x0 -= (x > from.x ? o : -o), x1 -= (x > from.x ? o : -o);
  if (from.x == x) y0 -= (y > from.y ? o : -o), y1 -= (y > from.y ? o : -o);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  return true;
}

bool Draw3dRect(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  if (dc == nullptr) return false;
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return true;
  FillDevice(dc, r.left, r.top, r.left + w - 1, r.top + 1, top_left);
  FillDevice(dc, r.left, r.top, r.left + 1, r.top + h - 1, top_left);
  FillDevice(dc, r.right - 1, r.top, r.right, r.bottom, bottom_right);
  FillDevice(dc, r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
  return true;
}

}  // namespace platform
