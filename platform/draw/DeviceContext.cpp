// Device contexts: lifetime, selection, saved states, clip and origin.
#include "platform/draw/DeviceContext.h"

#include <algorithm>

#include "platform/draw/CairoDeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/detail/ContextState.h"

namespace platform {
namespace {

// Counts one more selection on the pen, brush and font, so DeleteObject refuses them while any
// live or saved state refers to them; each Hold is undone by a Drop.
void Hold(ContextAttributes& a) {
  ++a.pen->selected;
  ++a.brush->selected;
  ++a.font->selected;
}

// Also frees the clip region, which each state owns alone (CopyAttributes gives saved states their
// own copy), and nulls it so the state points at nothing freed.
void Drop(ContextAttributes& a) {
  --a.pen->selected;
  --a.brush->selected;
  --a.font->selected;
  if (a.clip != nullptr) cairo_region_destroy(a.clip);
  a.clip = nullptr;
}

// Every new context starts with the stock pen, brush and font, already counted as selected.
ContextAttributes FreshAttributes() {
  ContextAttributes a;
  a.pen = GetStockBlackPen();
  a.brush = GetStockWhiteBrush();
  a.font = GetStockDefaultFont();
  Hold(a);
  return a;
}

// A memory context draws through a Cairo context over its bitmap's surface.
void AttachCairo(HDC dc) {
  // A Cairo context over the previous bitmap is unwound (this restore matches the save below) and
  // destroyed before one over the new surface is made.
  if (dc->cr != nullptr) {
    cairo_restore(dc->cr);
    cairo_destroy(dc->cr);
  }
  dc->cr = cairo_create(dc->state.bitmap->surface);
  // This save is the base state that ApplyClip returns to, so the context's clip is reapplied on
  // the new surface.
  cairo_save(dc->cr);
  draw_detail::ApplyClip(dc);
}

// The pen, brush and font pointers are shared and the caller must Hold them; only the clip is
// duplicated, so each state can Drop its own.
ContextAttributes CopyAttributes(const ContextAttributes& a) {
  ContextAttributes copy = a;
  copy.clip = a.clip != nullptr ? draw_detail::CopyRegion(a.clip) : nullptr;
  return copy;
}

}  // namespace

namespace draw_detail {

// Returns null for a missing context or one without a Cairo context; a memory context first has
// its bitmap's surface flushed.
cairo_t* Prepare(HDC dc) {
  if (dc == nullptr || dc->cr == nullptr) return nullptr;
  if (dc->memory && dc->state.bitmap != nullptr) cairo_surface_flush(dc->state.bitmap->surface);
  return dc->cr;
}

// Rebuilds the Cairo clip from nothing on every call: returning to the base save drops any earlier
// clip, then the clip becomes the union of the region's rectangles. Needs the matching save made
// by AttachCairo or CreateCairoDC.
void ApplyClip(HDC dc) {
  cairo_t* cr = dc->cr;
  if (cr == nullptr) return;
  // The saved base state carries the backend's own clip and transform.
  cairo_restore(cr);
  cairo_save(cr);
  const cairo_region_t* clip = dc->state.clip;
  if (clip == nullptr) return;
  const int count = cairo_region_num_rectangles(clip);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  // An empty region, such as one left after ExcludeClipRect removed everything, still clips by a
  // zero-size rectangle, so nothing can be drawn instead of the whole base area.
  if (count == 0) cairo_rectangle(cr, 0, 0, 0, 0);
  cairo_clip(cr);
}

// A memory context gives its bitmap's surface at offset 0; a window context gives the Cairo target
// and the device position of logical (0, 0), for example (10, 20) when the backend translated the
// client origin there.
cairo_surface_t* TargetSurface(HDC dc, double* offset_x, double* offset_y) {
  *offset_x = 0;
  *offset_y = 0;
  if (dc == nullptr) return nullptr;
  if (dc->memory) return dc->state.bitmap != nullptr ? dc->state.bitmap->surface : nullptr;
  if (dc->cr == nullptr) return nullptr;
  cairo_user_to_device(dc->cr, offset_x, offset_y);
  return cairo_get_target(dc->cr);
}

// Raw pixel access to a memory context's bitmap, clamped to the bitmap and to the clip's extents;
// a clip of several rectangles fails, since one rectangle cannot hold it. Example: bitmap 100 ×
// 50, request (-10, 40, 30, 20) gives x0 0, y0 40, x1 20, y1 50, an area 20 × 10 at (0, 40). An
// empty area still returns true.
bool BeginDirect(HDC dc, int x, int y, int width, int height, DirectArea* area) {
  if (dc == nullptr || !dc->memory || dc->state.bitmap == nullptr) return false;
  cairo_rectangle_int_t limit{0, 0, dc->state.bitmap->width, dc->state.bitmap->height};
  if (dc->state.clip != nullptr) {
    if (cairo_region_num_rectangles(dc->state.clip) > 1) return false;
    cairo_region_get_extents(dc->state.clip, &limit);
  }
  const int x0 = std::max({x, limit.x, 0}), y0 = std::max({y, limit.y, 0});
  const int x1 = std::min({x + width, limit.x + limit.width, dc->state.bitmap->width});
  const int y1 = std::min({y + height, limit.y + limit.height, dc->state.bitmap->height});
  cairo_surface_t* surface = dc->state.bitmap->surface;
  // Pending Cairo drawing must reach memory before the caller reads the pointer.
  cairo_surface_flush(surface);
  area->stride = cairo_image_surface_get_stride(surface);
  area->x = x0;
  area->y = y0;
  area->width = std::max(0, x1 - x0);
  area->height = std::max(0, y1 - y0);
  // Four bytes per pixel, so the first pixel of the area is y0 rows and x0 × 4 bytes into the
  // data.
  area->bits = cairo_image_surface_get_data(surface) + static_cast<size_t>(y0) * area->stride +
               static_cast<size_t>(x0) * 4;
  return true;
}

// Must follow each successful BeginDirect; an empty area changes nothing.
void EndDirect(HDC dc, const DirectArea& area) {
  if (area.width <= 0 || area.height <= 0) return;
  // Cairo only needs to know that its view of the pixels is stale.
  cairo_surface_mark_dirty_rectangle(dc->state.bitmap->surface, area.x, area.y, area.width, area.height);
}

}  // namespace draw_detail

HDC CreateCompatibleDC(HDC reference) {
  auto* dc = new DeviceContext;
  dc->memory = true;
  // Off-screen painting measures fonts as the window it is copied to does.
  if (reference != nullptr) dc->pixels_per_inch = reference->pixels_per_inch;
  dc->state = FreshAttributes();
  // The stock bitmap gives every memory context a surface at once, so its Cairo context is never
  // null.
  dc->state.bitmap = draw_detail::StockBitmap();
  AttachCairo(dc);
  return dc;
}

HDC CreateCairoDC(cairo_t* cr, int pixels_per_inch) {
  if (cr == nullptr) return nullptr;
  auto* dc = new DeviceContext;
  dc->cr = cr;
  // A non-positive resolution falls back to 96. The save below is the base state that
  // ReleaseCairoDC's restore matches.
  dc->pixels_per_inch = pixels_per_inch > 0 ? pixels_per_inch : 96;
  dc->state = FreshAttributes();
  cairo_save(cr);
  return dc;
}

namespace {

// Drops saved states newest first, then the live one, and frees the bitmap for selection elsewhere
// before deleting the context.
void FreeContext(HDC dc) {
  while (!dc->saved.empty()) {
    Drop(dc->saved.back());
    dc->saved.pop_back();
  }
  Drop(dc->state);
  if (dc->state.bitmap != nullptr) dc->state.bitmap->selected_into = nullptr;
  delete dc;
}

}  // namespace

// Only memory contexts: the restore matches AttachCairo's save and their Cairo context is owned,
// so it is destroyed.
bool DeleteDC(HDC dc) {
  if (dc == nullptr || !dc->memory) return false;
  cairo_restore(dc->cr);
  cairo_destroy(dc->cr);
  FreeContext(dc);
  return true;
}

// The backend owns this Cairo context: it is only returned to its base state, never destroyed.
void ReleaseCairoDC(HDC dc) {
  if (dc == nullptr || dc->memory) return;
  cairo_restore(dc->cr);
  FreeContext(dc);
}

namespace {

// The count moves from the old object to the new before the slot changes; selecting the current
// object again leaves its count as it was.
template <typename Handle>
Handle Swap(Handle& slot, Handle object) {
  Handle previous = slot;
  ++object->selected;
  --previous->selected;
  slot = object;
  return previous;
}

}  // namespace

HPEN SelectObject(HDC dc, HPEN pen) {
  if (dc == nullptr || pen == nullptr) return nullptr;
  return Swap(dc->state.pen, pen);
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  if (dc == nullptr || brush == nullptr) return nullptr;
  return Swap(dc->state.brush, brush);
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (dc == nullptr || font == nullptr) return nullptr;
  return Swap(dc->state.font, font);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr || !dc->memory) return nullptr;
  // A non-stock bitmap selected into another context is refused; the stock bitmap may sit in many
  // contexts and never records one.
  if (bitmap->selected_into != nullptr && bitmap->selected_into != dc && !bitmap->stock) return nullptr;
  HBITMAP previous = dc->state.bitmap;
  // Reselecting the current bitmap keeps the Cairo context as it is.
  if (previous == bitmap) return previous;
  previous->selected_into = nullptr;
  bitmap->selected_into = bitmap->stock ? nullptr : dc;
  dc->state.bitmap = bitmap;
  AttachCairo(dc);
  return previous;
}

HPEN GetCurrentPen(HDC dc) { return dc != nullptr ? dc->state.pen : nullptr; }
HBRUSH GetCurrentBrush(HDC dc) { return dc != nullptr ? dc->state.brush : nullptr; }
HFONT GetCurrentFont(HDC dc) { return dc != nullptr ? dc->state.font : nullptr; }
HBITMAP GetCurrentBitmap(HDC dc) { return dc != nullptr && dc->memory ? dc->state.bitmap : nullptr; }

// The saved copy holds its own selection counts and clip copy, so later changes to the live state
// leave it intact; the level is the stack depth afterwards.
int SaveDC(HDC dc) {
  if (dc == nullptr) return 0;
  ContextAttributes copy = CopyAttributes(dc->state);
  Hold(copy);
  dc->saved.push_back(copy);
  return static_cast<int>(dc->saved.size());
}

// Negative levels count from the top: with depth 3, level -2 becomes 2, state 3 is dropped and
// state 2 becomes live. Levels outside 1..depth fail and change nothing.
bool RestoreDC(HDC dc, int level) {
  if (dc == nullptr || dc->saved.empty()) return false;
  const int depth = static_cast<int>(dc->saved.size());
  if (level < 0) level = depth + 1 + level;
  if (level < 1 || level > depth) return false;
  while (static_cast<int>(dc->saved.size()) > level) {
    Drop(dc->saved.back());
    dc->saved.pop_back();
  }
  // The restored state's counts and clip pass to the live state as they are, so it is neither held
  // nor dropped.
  ContextAttributes restored = dc->saved.back();
  dc->saved.pop_back();
  // A bitmap is not part of what comes back when it cannot be selected again.
  HBITMAP bitmap = dc->state.bitmap;
  Drop(dc->state);
  dc->state = restored;
  if (dc->memory) {
    dc->state.bitmap = bitmap;
    // If that bitmap is selected elsewhere by now, SelectObject fails and the current bitmap
    // stays.
    if (restored.bitmap != bitmap) SelectObject(dc, restored.bitmap);
  }
  // Also needed for window contexts, where no reselection rebuilds the Cairo clip.
  draw_detail::ApplyClip(dc);
  return true;
}

namespace {

// Sets one attribute of the context and gives back the value it replaces.
template <typename T>
T Exchange(HDC dc, T ContextAttributes::*field, T value, T failed) {
  // A null context returns the failure value the caller names and changes nothing.
  if (dc == nullptr) return failed;
  T previous = dc->state.*field;
  dc->state.*field = value;
  return previous;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return Exchange(dc, &ContextAttributes::text_colour, colour, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return dc != nullptr ? dc->state.text_colour : CLR_INVALID; }

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return Exchange(dc, &ContextAttributes::back_colour, colour, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return dc != nullptr ? dc->state.back_colour : CLR_INVALID; }

int SetBkMode(HDC dc, int mode) {
  // Only TRANSPARENT or OPAQUE are taken; anything else returns 0 unchanged.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(dc, &ContextAttributes::back_mode, mode, 0);
}
int GetBkMode(HDC dc) { return dc != nullptr ? dc->state.back_mode : 0; }

int SetStretchBltMode(HDC dc, int mode) {
  // Any value from 1 to HALFTONE (4) is stored.
  if (mode < 1 || mode > HALFTONE) return 0;
  return Exchange(dc, &ContextAttributes::stretch_mode, mode, 0);
}
int GetStretchBltMode(HDC dc) { return dc != nullptr ? dc->state.stretch_mode : 0; }

// The origin is added to clip rectangles as they are given; a clip already set stays where it is
// in device coordinates.
bool SetViewportOrgEx(HDC dc, LONG x, LONG y, POINT* previous) {
  if (dc == nullptr) return false;
  if (previous != nullptr) *previous = dc->state.origin;
  dc->state.origin = POINT{x, y};
  return true;
}

bool GetViewportOrgEx(HDC dc, POINT* origin) {
  if (dc == nullptr || origin == nullptr) return false;
  *origin = dc->state.origin;
  return true;
}

namespace {

// The area a context can draw into at all, in device coordinates.
cairo_rectangle_int_t DeviceExtent(HDC dc) {
  // For a window context the backend's clip extents are read by stepping back to the base state,
  // then the save and our clip are put back; fractional edges are truncated, 10.5 becoming 10.
  if (dc->memory) return {0, 0, dc->state.bitmap->width, dc->state.bitmap->height};
  // The backend's clip sits in the saved base state, under ours.
  double x1, y1, x2, y2;
  cairo_restore(dc->cr);
  cairo_clip_extents(dc->cr, &x1, &y1, &x2, &y2);
  cairo_save(dc->cr);
  draw_detail::ApplyClip(dc);
  return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
}

// With no clip yet, one equal to the device extent is made and owned by the state, so the region
// operations have something to narrow.
cairo_region_t* CurrentClip(HDC dc) {
  if (dc->state.clip != nullptr) return dc->state.clip;
  cairo_rectangle_int_t extent = DeviceExtent(dc);
  dc->state.clip = cairo_region_create_rectangle(&extent);
  return dc->state.clip;
}

// Inverted rectangles collapse to zero size at left or top. Example: origin (5, 5), rectangle (10,
// 10, 4, 20) becomes (15, 15, 0, 10).
cairo_rectangle_int_t DeviceRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
  if (right < left) right = left;
  if (bottom < top) bottom = top;
  return {static_cast<int>(left + dc->state.origin.x), static_cast<int>(top + dc->state.origin.y),
          static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

}  // namespace

namespace {

using RectangleOperation = cairo_status_t (*)(cairo_region_t*, const cairo_rectangle_int_t*);

// Narrows the clip by a logical rectangle through one region operation.
int ChangeClip(HDC dc, LONG left, LONG top, LONG right, LONG bottom, RectangleOperation operation) {
  if (dc == nullptr) return RGN_ERROR;
  cairo_rectangle_int_t r = DeviceRect(dc, left, top, right, bottom);
  // The status of the region operation is not checked.
  operation(CurrentClip(dc), &r);
  draw_detail::ApplyClip(dc);
  return draw_detail::RegionKind(dc->state.clip);
}

}  // namespace

int IntersectClipRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
  return ChangeClip(dc, left, top, right, bottom, cairo_region_intersect_rectangle);
}

int ExcludeClipRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
  return ChangeClip(dc, left, top, right, bottom, cairo_region_subtract_rectangle);
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (dc == nullptr) return RGN_ERROR;
  if (dc->state.clip != nullptr) cairo_region_destroy(dc->state.clip);
  // The region is copied, so the caller keeps it and may delete it; null removes the clip and
  // reports SIMPLEREGION.
  dc->state.clip = region != nullptr ? draw_detail::CopyRegion(region->region) : nullptr;
  draw_detail::ApplyClip(dc);
  return region != nullptr ? draw_detail::RegionKind(dc->state.clip) : SIMPLEREGION;
}

// The clip box is the device extent intersected with the clip, moved back to logical by the
// origin. Example: extent (0, 0, 200, 100), clip (50, 20, 30, 30), origin (10, 0) gives (40, 20,
// 70, 50).
int GetClipBox(HDC dc, RECT* rect) {
  if (dc == nullptr || rect == nullptr) return RGN_ERROR;
  cairo_rectangle_int_t extent = DeviceExtent(dc);
  cairo_region_t* area = cairo_region_create_rectangle(&extent);
  if (dc->state.clip != nullptr) cairo_region_intersect(area, dc->state.clip);
  cairo_rectangle_int_t box;
  cairo_region_get_extents(area, &box);
  const int kind = draw_detail::RegionKind(area);
  cairo_region_destroy(area);
  rect->left = box.x - dc->state.origin.x;
  rect->top = box.y - dc->state.origin.y;
  rect->right = rect->left + box.width;
  rect->bottom = rect->top + box.height;
  return kind;
}

int GetDeviceCaps(HDC dc, int index) {
  if (dc == nullptr) return 0;
  // Every other index reports 0.
  if (index == LOGPIXELSX || index == LOGPIXELSY) return dc->pixels_per_inch;
  return 0;
}

}  // namespace platform
