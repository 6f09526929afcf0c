// The device context a display backend makes over the Cairo context of a
// paint: it draws in the window's client coordinates, never outside the
// backend's clip, and hands the Cairo context back as it came.
#include "platform/draw/CairoDeviceContext.h"

#include <gtest/gtest.h>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Region.h"
#include "platform/draw/Shapes.h"

namespace platform {
namespace {

// A 20 × 20 white ARGB32 image standing in for a backend's paint target: its Cairo context is
// clipped to device (5,5)-(15,10) and then translated by (5,5), so user (0,0) is device (5,5).
struct BackendSurface {
  BackendSurface()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20)), cr(cairo_create(surface)) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // A child window at (5, 5) of its top-level, of which only (5, 5)-(15, 10) is invalid.
    cairo_rectangle(cr, 5, 5, 10, 5);
    cairo_clip(cr);
    // The translation comes after the clip, so the clip stays at device (5,5)-(15,10) while user
    // coordinates start at the child's origin; user (10,5) is device (15,10).
    cairo_translate(cr, 5, 5);
  }
  ~BackendSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Flushing first makes pending Cairo drawing reach the memory that is read. ARGB32 keeps each
  // pixel as a native 32-bit word, so on a little-endian host bytes 2, 1, 0 are red, green, blue.
  COLORREF At(int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* p =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4;
    return RGB(p[2], p[1], p[0]);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

TEST(CairoDeviceContextTest, DrawsInClientCoordinatesInsideTheBackendClip) {
  BackendSurface backend;
  // 120 is the resolution the context reports through LOGPIXELSY; the second test leaves it out.
  HDC dc = CreateCairoDC(backend.cr, 120);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
  HDC off_screen = CreateCompatibleDC(dc);
  EXPECT_EQ(GetDeviceCaps(off_screen, LOGPIXELSY), 120) << "a compatible context measures like its window";
  DeleteDC(off_screen);
  RECT box;
  // The box is in client coordinates: the backend's clip (5,5)-(15,10) less the (5,5) translation
  // gives (0,0)-(10,5).
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 5);
  // The fill is far larger than the clip, yet only device 5..14 × 5..9 may change: (14,9) is the
  // last pixel inside, (15,9) and (5,10) lie just past the right and bottom edges, and (4,4) lies
  // before the origin.
  FillSolidRect(dc, RECT{0, 0, 100, 100}, RGB(0, 0, 255));
  EXPECT_EQ(backend.At(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(backend.At(14, 9), RGB(0, 0, 255));
  EXPECT_EQ(backend.At(15, 9), RGB(255, 255, 255));
  EXPECT_EQ(backend.At(5, 10), RGB(255, 255, 255));
  EXPECT_EQ(backend.At(4, 4), RGB(255, 255, 255));
  ReleaseCairoDC(dc);
}

TEST(CairoDeviceContextTest, OwnClipOnlyNarrowsAndReleaseRestoresTheCairoState) {
  BackendSurface backend;
  HDC dc = CreateCairoDC(backend.cr);
  SelectClipRgn(dc, nullptr);  // removing our clip must not lift the backend's
  // Client x 2..4 is device x 7..9, and the backend clip still limits y to 5..9. So (7,5) turns
  // red, while (7,12) below it and (5,5) left of the strip stay white.
  IntersectClipRect(dc, 2, 0, 4, 100);
  FillSolidRect(dc, RECT{0, 0, 100, 100}, RGB(255, 0, 0));
  EXPECT_EQ(backend.At(7, 5), RGB(255, 0, 0));
  EXPECT_EQ(backend.At(7, 12), RGB(255, 255, 255));
  EXPECT_EQ(backend.At(5, 5), RGB(255, 255, 255));
  ReleaseCairoDC(dc);
  // After release the Cairo context must still map user (0,0) to device (5,5), keep a 10-wide clip
  // and report no error.
  double x = 0, y = 0;
  cairo_user_to_device(backend.cr, &x, &y);
  EXPECT_EQ(x, 5);
  double x1, y1, x2, y2;
  cairo_clip_extents(backend.cr, &x1, &y1, &x2, &y2);
  EXPECT_EQ(x2 - x1, 10);
  EXPECT_EQ(cairo_status(backend.cr), CAIRO_STATUS_SUCCESS);
}

TEST(CairoDeviceContextTest, RegionsAndBitmapsShowTheirCairoObjects) {
  HRGN region = CreateRectRgn(1, 2, 3, 4);
  cairo_rectangle_int_t r;
  // The region (1,2)-(3,4) has Cairo extents x 1 and height 4 - 2 = 2.
  cairo_region_get_extents(GetRegionCairo(region), &r);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.height, 2);
  DeleteObject(region);
  cairo_surface_t* themed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  HBITMAP bitmap = CreateBitmapFromSurface(themed);
  // The caller drops its surface here, yet the bitmap must still report 16 × 16 and a non-null
  // surface.
  cairo_surface_destroy(themed);
  SIZE size;
  ASSERT_TRUE(GetBitmapSize(bitmap, &size));
  EXPECT_EQ(size.cx, 16);
  EXPECT_NE(GetBitmapSurface(bitmap), nullptr);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace platform
