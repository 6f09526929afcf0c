// Regions over cairo_region_t.
#include "platform/draw/Region.h"

#include <algorithm>
#include <cstring>

#include "platform/draw/Bitmap.h"
#include "platform/draw/CairoDeviceContext.h"
#include "platform/draw/detail/ContextState.h"

namespace platform {
namespace {

// Row runs are joined into the region this many at a time.
constexpr size_t kRunBatch = 2000;

// An empty or inverted rectangle keeps its corner but gets zero size, so callers can drop it by
// testing the width; {10, 10, 5, 20} gives width 0.
cairo_rectangle_int_t ToCairo(const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return {r.left, r.top, 0, 0};
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

HRGN Wrap(cairo_region_t* region) {
  // Wrap takes ownership of the region: one in an error state is destroyed and null is returned,
  // so an HRGN never holds a failed region.
  if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(region);
    return nullptr;
  }
  auto* object = new RegionObject;
  object->region = region;
  return object;
}

// The pending runs are built into one region and unioned in, and the vector is emptied so it can
// collect the next batch.
void Flush(cairo_region_t* region, std::vector<cairo_rectangle_int_t>& runs) {
  if (runs.empty()) return;
  cairo_region_t* batch = cairo_region_create_rectangles(runs.data(), static_cast<int>(runs.size()));
  cairo_region_union(region, batch);
  cairo_region_destroy(batch);
  runs.clear();
}

}  // namespace

namespace draw_detail {

cairo_region_t* CopyRegion(const cairo_region_t* region) { return cairo_region_copy(region); }

// Null or failed regions are errors; otherwise the kind depends on the rectangle count, with 0
// giving NULLREGION and 1 giving SIMPLEREGION.
int RegionKind(const cairo_region_t* region) {
  if (region == nullptr || cairo_region_status(region) != CAIRO_STATUS_SUCCESS) return RGN_ERROR;
  if (cairo_region_is_empty(region)) return NULLREGION;
  return cairo_region_num_rectangles(region) == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace draw_detail

HRGN CreateRectRgn(LONG left, LONG top, LONG right, LONG bottom) {
  return CreateRectRgnIndirect(RECT{left, top, right, bottom});
}

HRGN CreateRectRgnIndirect(const RECT& rect) {
  const cairo_rectangle_int_t r = ToCairo(rect);
  // A zero-width result from ToCairo gives an empty region, not a zero-size rectangle.
  return Wrap(r.width > 0 ? cairo_region_create_rectangle(&r) : cairo_region_create());
}

HRGN CreateRectListRgn(const std::vector<RECT>& rects) {
  std::vector<cairo_rectangle_int_t> list;
  list.reserve(rects.size());
  for (const RECT& r : rects) {
    const cairo_rectangle_int_t c = ToCairo(r);
    // Empty and inverted rectangles are dropped before the union is built.
    if (c.width > 0) list.push_back(c);
  }
  return Wrap(cairo_region_create_rectangles(list.data(), static_cast<int>(list.size())));
}

bool DeleteObject(HRGN region) {
  if (region == nullptr) return false;
  cairo_region_destroy(region->region);
  delete region;
  return true;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  // b is read only when the mode needs it, so it may be null for RGN_COPY.
  if (dst == nullptr || a == nullptr || (mode != RGN_COPY && b == nullptr)) return RGN_ERROR;
  // The result is built in a copy of a, and dst's old region is freed only afterwards, so dst may
  // be a or b.
  cairo_region_t* result = cairo_region_copy(a->region);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  switch (mode) {
    case RGN_AND:
      status = cairo_region_intersect(result, b->region);
      break;
    case RGN_OR:
      status = cairo_region_union(result, b->region);
      break;
    case RGN_XOR:
      status = cairo_region_xor(result, b->region);
      break;
    case RGN_DIFF:
      status = cairo_region_subtract(result, b->region);
      break;
    case RGN_COPY:
      break;
    default:
      // An unknown mode counts as a failure, and dst keeps its old region.
      status = CAIRO_STATUS_INVALID_STATUS;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(result);
    return RGN_ERROR;
  }
  // dst is changed only on success.
  cairo_region_destroy(dst->region);
  dst->region = result;
  return draw_detail::RegionKind(result);
}

int OffsetRgn(HRGN region, LONG dx, LONG dy) {
  if (region == nullptr) return RGN_ERROR;
  // Moved in place; the result keeps the same kind.
  cairo_region_translate(region->region, dx, dy);
  return draw_detail::RegionKind(region->region);
}

bool PtInRegion(HRGN region, LONG x, LONG y) {
  return region != nullptr && cairo_region_contains_point(region->region, x, y);
}

int GetRgnBox(HRGN region, RECT* box) {
  if (region == nullptr || box == nullptr) return RGN_ERROR;
  cairo_rectangle_int_t r;
  cairo_region_get_extents(region->region, &r);
  *box = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  return draw_detail::RegionKind(region->region);
}

bool EqualRgn(HRGN a, HRGN b) {
  return a != nullptr && b != nullptr && cairo_region_equal(a->region, b->region);
}

std::vector<RECT> GetRegionRects(HRGN region) {
  std::vector<RECT> rects;
  if (region == nullptr) return rects;
  // The rectangles come back in the order cairo stores them.
  const int count = cairo_region_num_rectangles(region->region);
  rects.reserve(count);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region->region, i, &r);
    rects.push_back(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
  }
  return rects;
}

HRGN CreateRegionFromPixels(const std::uint8_t* pixels, int width, int height, int stride, COLORREF key,
                            int tolerance) {
  // Each row must hold at least width × 4 bytes.
  if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 4) return nullptr;
  // Out-of-range tolerances are clamped to 0 to 255.
  tolerance = std::clamp(tolerance, 0, 255);
  // A channel is in the key range from the key's value up to `tolerance` above it.
  auto in_range = [tolerance](int value, int low) { return value >= low && value <= low + tolerance; };
  // With tolerance 16, a green key of 0 matches green 0 to 16, and a key channel of 255 matches
  // only 255.
  const int kr = GetRValue(key), kg = GetGValue(key), kb = GetBValue(key);
  cairo_region_t* region = cairo_region_create();
  std::vector<cairo_rectangle_int_t> runs;
  runs.reserve(100);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    int x = 0;
    while (x < width) {
      // In blue, green, red, alpha rows, byte 2 is red, byte 1 green and byte 0 blue.
      auto keyed = [&](int i) {
        const std::uint8_t* p = row + static_cast<size_t>(i) * 4;
        return in_range(p[2], kr) && in_range(p[1], kg) && in_range(p[0], kb);
      };
      while (x < width && keyed(x)) ++x;
      // Keyed pixels are skipped first, then the run of non-keyed ones is measured; a row of
      // keyed, keyed, kept, kept, keyed adds the run {2, y, 2, 1}.
      const int start = x;
      while (x < width && !keyed(x)) ++x;
      // Each run is one pixel high, and a row that ends in keyed pixels adds no empty run.
      if (x > start) runs.push_back({start, y, x - start, 1});
      // Joining every 2000 runs keeps the pending list from growing with the image size.
      if (runs.size() >= kRunBatch) Flush(region, runs);
    }
  }
  // Runs left over from the last partial batch are joined here.
  Flush(region, runs);
  return Wrap(region);
}

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, int tolerance) {
  int stride = 0;
  const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
  // Without readable bits there is no region, and null is returned.
  if (bits == nullptr) return nullptr;
  SIZE size;
  GetBitmapSize(bitmap, &size);
  return CreateRegionFromPixels(bits, size.cx, size.cy, stride, key, tolerance);
}

// The cairo region stays owned by the HRGN and is freed when the HRGN is deleted.
cairo_region_t* GetRegionCairo(HRGN region) { return region != nullptr ? region->region : nullptr; }

}  // namespace platform
