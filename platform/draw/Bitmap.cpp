// Bitmaps and block transfers over Cairo image surfaces.
#include "platform/draw/Bitmap.h"

#include <cstring>

#include "platform/draw/CairoDeviceContext.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/detail/ContextState.h"

namespace platform {
namespace {

// Larger bitmaps are refused: 16384 × 16384 × 4 bytes is already 1 GB.
constexpr int kMaxBitmapSide = 16384;

// Takes over the surface: on a failed surface it destroys it and returns null, otherwise the new
// object owns it and caches its size.
HBITMAP WrapSurface(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  auto* bitmap = new BitmapObject;
  bitmap->surface = surface;
  bitmap->width = cairo_image_surface_get_width(surface);
  bitmap->height = cairo_image_surface_get_height(surface);
  return bitmap;
}

// Sizes outside 1..kMaxBitmapSide are refused before Cairo allocates anything.
HBITMAP NewBitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
  return WrapSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// A source rectangle of a context as a pattern placed at a destination
// rectangle of another, scaled to it.
cairo_pattern_t* SourcePattern(HDC src, double src_x, double src_y, double src_w, double src_h, double dst_x,
                               double dst_y, double dst_w, double dst_h) {
  double ox, oy;
  // ox and oy are the offset of the context inside its target surface; they are added to the
  // device coordinates below.
  cairo_surface_t* surface = draw_detail::TargetSurface(src, &ox, &oy);
  if (surface == nullptr) return nullptr;
  // Pending Cairo drawing on the source must reach the pixels before they are read as a pattern.
  cairo_surface_flush(surface);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t m;
  // Pattern space = source device space; user space = destination device space.
  cairo_matrix_init_translate(&m, draw_detail::DeviceX(src, src_x) + ox,
                              draw_detail::DeviceY(src, src_y) + oy);
  // With src_w 100 and dst_w 50, each destination pixel steps 2 source pixels. A negative dst_w
  // mirrors, because the sign is kept here.
  cairo_matrix_scale(&m, src_w / dst_w, src_h / dst_h);
  cairo_matrix_translate(&m, -dst_x, -dst_y);
  cairo_pattern_set_matrix(pattern, &m);
  // PAD repeats the edge pixels, so filtering at the rectangle's border does not fade into
  // transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  return pattern;
}

// Paints a pattern over a destination rectangle with an operator and filter.
bool PaintPattern(HDC dst, cairo_pattern_t* pattern, double x, double y, double w, double h,
                  cairo_operator_t op, cairo_filter_t filter, double alpha) {
  cairo_t* cr = draw_detail::Prepare(dst);
  // The pattern is always consumed: it is destroyed here when painting cannot start, and after
  // cairo_set_source otherwise.
  if (cr == nullptr || pattern == nullptr) {
    if (pattern != nullptr) cairo_pattern_destroy(pattern);
    return false;
  }
  cairo_pattern_set_filter(pattern, filter);
  cairo_set_operator(cr, op);
  cairo_set_source(cr, pattern);
  // cairo_set_source holds its own reference, so dropping ours here leaves the source alive.
  cairo_pattern_destroy(pattern);
  cairo_rectangle(cr, x, y, w, h);
  if (alpha >= 1.0) {
    // Filling the rectangle is the cheap way; a constant alpha needs a clip.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    return true;
  }
  // The save and restore keep the clip from staying on the context for later drawing.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  return true;
}

// Normalises a destination rectangle with negative sizes (mirroring).
struct Placement {
  double x, y, w, h;
};
// Turns a mirrored rectangle into a positive one covering the same pixels. For example, x 100 with
// w -40 becomes x 60 with w 40; the pattern matrix still carries the sign, so the image itself
// stays mirrored.
Placement Normalise(int x, int y, int w, int h) {
  Placement p{double(x), double(y), double(w), double(h)};
  if (p.w < 0) p.x += p.w, p.w = -p.w;
  if (p.h < 0) p.y += p.h, p.h = -p.h;
  return p;
}

bool Transfer(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
              cairo_operator_t op, cairo_filter_t filter, double alpha) {
  // Zero sizes are refused, while negative ones pass through for mirroring.
  if (dst == nullptr || src == nullptr || w == 0 || h == 0 || sw == 0 || sh == 0) return false;
  const double dx = draw_detail::DeviceX(dst, x), dy = draw_detail::DeviceY(dst, y);
  cairo_pattern_t* pattern = SourcePattern(src, sx, sy, sw, sh, dx, dy, w, h);
  // The rectangle is painted in destination device space, the user space the pattern matrix was
  // built for.
  const Placement p = Normalise(static_cast<int>(dx), static_cast<int>(dy), w, h);
  return PaintPattern(dst, pattern, p.x, p.y, p.w, p.h, op, filter, alpha);
}

// An unscaled copy into a memory context, row by row without Cairo: the
// thumbnails of a picture grid are painted this way on every repaint.
bool CopyDirect(HDC dst, int x, int y, HBITMAP bitmap, const RECT& source) {
  // The source must lie inside the bitmap and be non-empty. A bitmap selected into the destination
  // is refused, because it would be copying onto itself.
  if (source.left < 0 || source.top < 0 || source.right > bitmap->width || source.bottom > bitmap->height ||
      source.right <= source.left || source.bottom <= source.top || dst->state.bitmap == bitmap) {
    return false;
  }
  draw_detail::DirectArea area;
  // BeginDirect gives the part of the target left after clipping. When it fails, the caller falls
  // back to Cairo.
  if (!draw_detail::BeginDirect(dst, x, y, source.right - source.left, source.bottom - source.top, &area)) {
    return false;
  }
  int stride = 0;
  const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
  // The clip may have cut the top-left of the target: start the source there too.
  const int sx = source.left + (area.x - x), sy = source.top + (area.y - y);
  for (int row = 0; row < area.height; ++row) {
    // Each row is area.width pixels of 4 bytes, addressed through the separate strides of the
    // source and the target.
    std::memcpy(area.bits + static_cast<size_t>(row) * area.stride,
                bits + static_cast<size_t>(sy + row) * stride + static_cast<size_t>(sx) * 4,
                static_cast<size_t>(area.width) * 4);
  }
  draw_detail::EndDirect(dst, area);
  return true;
}

}  // namespace

namespace draw_detail {

HBITMAP StockBitmap() {
  // The function-local static is built once. Its stock flag makes DeleteObject refuse it, so it
  // can stand in as the bitmap of a context that has had its own bitmap deselected.
  static HBITMAP stock = [] {
    HBITMAP bitmap = NewBitmap(1, 1);
    bitmap->stock = true;
    return bitmap;
  }();
  return stock;
}

}  // namespace draw_detail

HBITMAP CreateCompatibleBitmap(HDC /*reference*/, int width, int height) {
  HBITMAP bitmap = NewBitmap(width, height);
  if (bitmap == nullptr) return nullptr;
  // A screen-compatible bitmap starts opaque black.
  cairo_t* cr = cairo_create(bitmap->surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return bitmap;
}

HBITMAP CreateBitmap32(int width, int height, std::uint8_t** bits, int* stride) {
  HBITMAP bitmap = NewBitmap(width, height);
  if (bitmap == nullptr) return nullptr;
  // These bits are the surface's own memory, valid for as long as the bitmap lives.
  if (bits != nullptr) *bits = cairo_image_surface_get_data(bitmap->surface);
  if (stride != nullptr) *stride = cairo_image_surface_get_stride(bitmap->surface);
  return bitmap;
}

HBITMAP CreateBitmapFromSurface(cairo_surface_t* surface) {
  if (surface == nullptr) return nullptr;
  int width = 0, height = 0;
  // A surface that is not an image leaves the size at 0, which NewBitmap refuses, so the result is
  // null.
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
  }
  HBITMAP bitmap = NewBitmap(width, height);
  if (bitmap == nullptr) return nullptr;
  cairo_t* cr = cairo_create(bitmap->surface);
  cairo_set_source_surface(cr, surface, 0, 0);
  // SOURCE copies the pixels, alpha included, instead of blending them over the zeroed new
  // surface.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return bitmap;
}

bool DeleteObject(HBITMAP bitmap) {
  // Stock bitmaps and bitmaps still selected into a context are refused and kept.
  if (bitmap == nullptr || bitmap->stock || bitmap->selected_into != nullptr) return false;
  cairo_surface_destroy(bitmap->surface);
  delete bitmap;
  return true;
}

bool GetBitmapSize(HBITMAP bitmap, SIZE* size) {
  if (bitmap == nullptr || size == nullptr) return false;
  *size = SIZE{bitmap->width, bitmap->height};
  return true;
}

std::uint8_t* GetBitmapBits(HBITMAP bitmap, int* stride) {
  if (bitmap == nullptr) return nullptr;
  // Pending Cairo drawing is flushed, so the returned bytes are current.
  cairo_surface_flush(bitmap->surface);
  if (stride != nullptr) *stride = cairo_image_surface_get_stride(bitmap->surface);
  return cairo_image_surface_get_data(bitmap->surface);
}

void FlushBitmap(HBITMAP bitmap) {
  if (bitmap != nullptr) cairo_surface_flush(bitmap->surface);
}

void MarkBitmapDirty(HBITMAP bitmap) {
  if (bitmap != nullptr) cairo_surface_mark_dirty(bitmap->surface);
}

cairo_surface_t* GetBitmapSurface(HBITMAP bitmap) { return bitmap != nullptr ? bitmap->surface : nullptr; }

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
  // A plain copy is a one-to-one transfer that replaces the destination pixels with nearest
  // sampling.
  if (rop == SRCCOPY) {
    return Transfer(dst, x, y, width, height, src, src_x, src_y, width, height, CAIRO_OPERATOR_SOURCE,
                    CAIRO_FILTER_NEAREST, 1.0);
  }
  if (dst == nullptr) return false;
  const RECT r{x, y, x + width, y + height};
  // The remaining supported raster operations ignore the source and fill the rectangle; any other
  // operation returns false.
  if (rop == BLACKNESS) return FillSolidRect(dst, r, 0);
  if (rop == WHITENESS) return FillSolidRect(dst, r, RGB(255, 255, 255));
  if (rop == PATCOPY) return FillRect(dst, r, dst->state.brush);
  return false;
}

bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, DWORD rop) {
  if (rop != SRCCOPY || dst == nullptr) return false;
  // Only HALFTONE mode interpolates; every other stretch mode samples the nearest pixel.
  const cairo_filter_t filter =
      dst->state.stretch_mode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
  return Transfer(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, CAIRO_OPERATOR_SOURCE,
                  filter, 1.0);
}

bool AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || dst == nullptr || src == nullptr) return false;
  // For example, SourceConstantAlpha 128 gives an alpha of about 0.502 on top of any per-pixel
  // alpha.
  const double alpha = blend.SourceConstantAlpha / 255.0;
  if (blend.AlphaFormat & AC_SRC_ALPHA) {
    return Transfer(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, CAIRO_OPERATOR_OVER,
                    CAIRO_FILTER_GOOD, alpha);
  }
  // Without per-pixel alpha the source counts as opaque: read it as RGB24.
  double ox, oy;
  cairo_surface_t* surface = draw_detail::TargetSurface(src, &ox, &oy);
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_surface_flush(surface);
  // This view shares the source's pixel memory without a copy. Read as RGB24, it ignores the alpha
  // byte, so every pixel counts as opaque.
  cairo_surface_t* opaque = cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(surface), CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
      cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
  HBITMAP view = WrapSurface(opaque);
  HDC view_dc = CreateCompatibleDC(nullptr);
  SelectObject(view_dc, view);
  // The view context has its own default mapping, so the source context's origin and surface
  // offset are folded into the coordinates here.
  const bool ok = Transfer(dst, x, y, width, height, view_dc, src_x + src->state.origin.x + int(ox),
                           src_y + src->state.origin.y + int(oy), src_width, src_height, CAIRO_OPERATOR_OVER,
                           CAIRO_FILTER_GOOD, alpha);
  // The view is deselected first, because DeleteObject refuses a bitmap that is still selected.
  SelectObject(view_dc, draw_detail::StockBitmap());
  DeleteDC(view_dc);
  DeleteObject(view);
  return ok;
}

bool TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    int src_width, int src_height, COLORREF key) {
  if (dst == nullptr || src == nullptr || src_width <= 0 || src_height <= 0) return false;
  double ox, oy;
  cairo_surface_t* surface = draw_detail::TargetSurface(src, &ox, &oy);
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_surface_flush(surface);
  // Copy the source block with the key colour cut out (alpha 0), then blend it.
  HBITMAP cut = NewBitmap(src_width, src_height);
  if (cut == nullptr) return false;
  const int sx0 = static_cast<int>(draw_detail::DeviceX(src, src_x) + ox);
  const int sy0 = static_cast<int>(draw_detail::DeviceY(src, src_y) + oy);
  const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
  const int in_stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* in = cairo_image_surface_get_data(surface);
  int out_stride = 0;
  std::uint8_t* out = GetBitmapBits(cut, &out_stride);
  // The key is packed as 0xRRGGBB to match the low 24 bits of a native ARGB32 pixel word.
  const std::uint32_t key_rgb =
      (std::uint32_t{GetRValue(key)} << 16) | (GetGValue(key) << 8) | GetBValue(key);
  for (int row = 0; row < src_height; ++row) {
    auto* o = reinterpret_cast<std::uint32_t*>(out + static_cast<size_t>(row) * out_stride);
    const int syy = sy0 + row;
    for (int col = 0; col < src_width; ++col) {
      const int sxx = sx0 + col;
      // Source pixels that fall outside the surface are skipped, so they stay transparent.
      if (syy < 0 || syy >= sh || sxx < 0 || sxx >= sw) continue;
      std::uint32_t px;
      std::memcpy(&px, in + static_cast<size_t>(syy) * in_stride + static_cast<size_t>(sxx) * 4, 4);
      // A pixel that matches the key becomes fully transparent, and every other pixel is forced
      // opaque by setting alpha to 0xFF.
      o[col] = (px & 0xFFFFFF) == key_rgb ? 0 : (px | 0xFF000000u);
    }
  }
  MarkBitmapDirty(cut);
  const RECT target{x, y, x + width, y + height};
  // The cut-out copy is blended over the destination, and any scaling uses nearest sampling.
  const bool ok = DrawBitmap(dst, target, cut, RECT{0, 0, src_width, src_height}, true, false);
  DeleteObject(cut);
  return ok;
}

bool DrawBitmap(HDC dst, const RECT& target, HBITMAP bitmap, const RECT& source, bool blend, bool smooth) {
  if (dst == nullptr || bitmap == nullptr) return false;
  const int w = target.right - target.left, h = target.bottom - target.top;
  const int sw = source.right - source.left, sh = source.bottom - source.top;
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return false;
  const double dx = draw_detail::DeviceX(dst, target.left), dy = draw_detail::DeviceY(dst, target.top);
  // The row-copy path is tried only for unblended, unscaled draws. If CopyDirect refuses, drawing
  // falls through to Cairo.
  if (!blend && w == sw && h == sh &&
      CopyDirect(dst, static_cast<int>(dx), static_cast<int>(dy), bitmap, source)) {
    return true;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(bitmap->surface);
  cairo_matrix_t m;
  // This is the same mapping as SourcePattern, taken from the bitmap's own surface, which has no
  // offset.
  cairo_matrix_init_translate(&m, source.left, source.top);
  cairo_matrix_scale(&m, double(sw) / w, double(sh) / h);
  cairo_matrix_translate(&m, -dx, -dy);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  const Placement p = Normalise(static_cast<int>(dx), static_cast<int>(dy), w, h);
  // Unscaled, every pixel lands on a pixel: interpolating would change nothing
  // but would miss the fast copying paths.
  const bool scaled = w != sw || h != sh;
  // Unscaled, pixels outside the bitmap read as transparent instead of repeating its edge.
  if (!scaled) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
  return PaintPattern(dst, pattern, p.x, p.y, p.w, p.h, blend ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE,
                      smooth && scaled ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST, 1.0);
}

}  // namespace platform
