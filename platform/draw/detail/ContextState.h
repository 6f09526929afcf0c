// The state of a device context. Internal to platform/draw.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/draw/detail/Objects.h"

namespace platform {

// What SaveDC keeps.
struct ContextAttributes {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF text_colour = 0;
  COLORREF back_colour = 0xFFFFFF;
  int back_mode = OPAQUE;
  int stretch_mode = COLORONCOLOR;
  POINT origin;
  POINT position;
  // Clip in device coordinates; null = none.
  cairo_region_t* clip = nullptr;
};

struct DeviceContext {
  // Memory contexts own their Cairo context (made over the selected bitmap);
  // window contexts borrow the backend's.
  cairo_t* cr = nullptr;
  bool memory = false;
  int pixels_per_inch = 96;
  ContextAttributes state;
  std::vector<ContextAttributes> saved;
};

namespace draw_detail {

// The Cairo context of a drawing context, with the clip applied and the
// transform at the device origin; null when nothing can be drawn.
cairo_t* Prepare(HDC dc);
// Re-applies the clip after it changed.
void ApplyClip(HDC dc);
// A logical point or rectangle in device coordinates.
inline double DeviceX(HDC dc, double x) { return x + dc->state.origin.x; }
inline double DeviceY(HDC dc, double y) { return y + dc->state.origin.y; }
// The surface a context draws into and the offset of its device origin in it.
cairo_surface_t* TargetSurface(HDC dc, double* offset_x, double* offset_y);
// Pixels of a memory context that may be written directly, bypassing Cairo:
// the device rectangle cut to the bitmap and to a rectangular clip.
struct DirectArea {
  std::uint8_t* bits = nullptr;  // the first pixel of the area
  int stride = 0;
  int x = 0;  // device position of the first pixel
  int y = 0;
  int width = 0;
  int height = 0;
};
// False when the context cannot be written this way (a window context, or a
// clip of several rectangles); the caller then draws through Cairo. After
// writing, the caller calls EndDirect.
bool BeginDirect(HDC dc, int x, int y, int width, int height, DirectArea* area);
void EndDirect(HDC dc, const DirectArea& area);
// Creates the one 1 × 1 bitmap a memory context holds by default.
HBITMAP StockBitmap();
// Region helpers shared by clipping and the region API.
cairo_region_t* CopyRegion(const cairo_region_t* region);
int RegionKind(const cairo_region_t* region);

}  // namespace draw_detail
}  // namespace platform
