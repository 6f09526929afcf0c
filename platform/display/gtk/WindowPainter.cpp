// Compositing our window tree with Cairo.
#include "platform/display/gtk/WindowPainter.h"

#include <vector>

#include "platform/draw/CairoDeviceContext.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform::gtk {
namespace {

// The paints going on, innermost last (a handler may paint another window).
thread_local std::vector<PaintInProgress> t_paints;

cairo_rectangle_int_t ToCairo(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// The damage of a draw: the clip of the context handed to the draw handler.
cairo_region_t* DamageOf(cairo_t* cr) {
  cairo_region_t* damage = cairo_region_create();
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  if (list->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      cairo_rectangle_int_t box{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                static_cast<int>(r.height)};
      cairo_region_union_rectangle(damage, &box);
    }
  } else {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_rectangle_int_t box{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                              static_cast<int>(y2 - y1)};
    cairo_region_union_rectangle(damage, &box);
  }
  cairo_rectangle_list_destroy(list);
  return damage;
}

bool Visible(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// `rect` (parent client coordinates) moved into top-level coordinates.
RECT Offset(RECT rect, POINT origin) {
  return RECT{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

// Takes out of `region` the areas of visible windows in `windows`, whose
// rectangles are relative to `origin`.
void Exclude(cairo_region_t* region, const std::vector<HWND>& windows, POINT origin) {
  for (HWND other : windows) {
    RECT rect;
    if (!Visible(other) || !GetWindowRect(other, &rect)) continue;
    cairo_rectangle_int_t box = ToCairo(Offset(rect, origin));
    cairo_region_subtract_rectangle(region, &box);
  }
}

// Sends the painting messages to one window with `region` (top-level
// coordinates) as its clip.
void PaintOne(HWND hwnd, cairo_t* cr, const cairo_region_t* region, POINT origin) {
  cairo_save(cr);
  int count = cairo_region_num_rectangles(region);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t box;
    cairo_region_get_rectangle(region, i, &box);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  }
  cairo_clip(cr);
  cairo_translate(cr, origin.x, origin.y);
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region, &extents);
  RECT bounds{extents.x - origin.x, extents.y - origin.y, extents.x - origin.x + extents.width,
              extents.y - origin.y + extents.height};
  HDC eraseDc = CreateCairoDC(cr);
  bool erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(eraseDc), 0) != 0;
  ReleaseCairoDC(eraseDc);
  t_paints.push_back(PaintInProgress{hwnd, cr, bounds, !erased});
  SendMessage(hwnd, WM_PAINT, 0, 0);
  t_paints.pop_back();
  cairo_restore(cr);
}

// Paints `hwnd` and its descendants within `allowed` (top-level coordinates,
// already cut to the parent). `origin` is the window's client origin and
// `above` the siblings higher in the z-order.
void PaintBranch(HWND hwnd, cairo_t* cr, const cairo_region_t* allowed, POINT origin,
                 const std::vector<HWND>& above) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  cairo_region_t* inside = cairo_region_copy(allowed);
  cairo_rectangle_int_t box = ToCairo(Offset(rect, origin));
  cairo_region_intersect_rectangle(inside, &box);
  if (cairo_region_is_empty(inside)) {
    cairo_region_destroy(inside);
    return;
  }
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  std::vector<HWND> children = GetChildWindows(hwnd);
  cairo_region_t* own = cairo_region_copy(inside);
  if (style & WS_CLIPCHILDREN) Exclude(own, children, origin);
  if (style & WS_CLIPSIBLINGS) {
    RECT self;
    GetWindowRect(hwnd, &self);
    Exclude(own, above, POINT{origin.x - self.left, origin.y - self.top});
  }
  if (!cairo_region_is_empty(own)) PaintOne(hwnd, cr, own, origin);
  cairo_region_destroy(own);
  for (size_t i = 0; i < children.size(); ++i) {
    HWND child = children[i];
    RECT childRect;
    if (!Visible(child) || !IsWindow(child) || !GetWindowRect(child, &childRect)) continue;
    std::vector<HWND> higher(children.begin() + static_cast<long>(i) + 1, children.end());
    PaintBranch(child, cr, inside, POINT{origin.x + childRect.left, origin.y + childRect.top}, higher);
  }
  cairo_region_destroy(inside);
}

}  // namespace

void PaintWindowTree(HWND top, cairo_t* cr) {
  cairo_region_t* damage = DamageOf(cr);
  // The drawing area's buffer starts undefined; windows that skip erasing
  // (skins cover every pixel) would otherwise show garbage while they load.
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_restore(cr);
  PaintBranch(top, cr, damage, POINT{0, 0}, {});
  cairo_region_destroy(damage);
}

const PaintInProgress* CurrentPaint(HWND hwnd) {
  for (auto it = t_paints.rbegin(); it != t_paints.rend(); ++it)
    if (it->hwnd == hwnd) return &*it;
  return nullptr;
}

}  // namespace platform::gtk
