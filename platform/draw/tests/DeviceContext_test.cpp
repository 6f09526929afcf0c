// Device contexts: selection, saved states, clip and origin, checked on the
// pixels of a memory bitmap.
#include "platform/draw/DeviceContext.h"

#include <gtest/gtest.h>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Region.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/tests/PixelProbe.h"

namespace platform {
namespace {

// A context made with no reference context starts with the stock black pen, which the first
// SelectObject hands back.
TEST(DeviceContextTest, SelectingReturnsThePreviousObjectAndKeepsSelectedObjectsAlive) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN stock = SelectObject(dc, red);
  EXPECT_EQ(stock, GetStockBlackPen());
  // While the pen is selected, DeleteObject refuses and returns false; once the stock pen is back
  // in, the same call succeeds.
  EXPECT_FALSE(DeleteObject(red)) << "a selected pen must not be freed";
  EXPECT_EQ(SelectObject(dc, stock), red);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContextTest, ABitmapLivesInOneMemoryContextAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
  // The fresh context hands back a non-null bitmap of its own. While first holds the bitmap,
  // second cannot take it and it cannot be deleted. Once first selects its old bitmap back, second
  // can take it.
  HBITMAP old = SelectObject(first, bitmap);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  SelectObject(first, old);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  DeleteDC(second);  // deleting the context lets go of its bitmap
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(first);
}

TEST(DeviceContextTest, RestoreBringsBackColoursOriginClipAndObjects) {
  MemoryCanvas canvas(20, 20, RGB(255, 255, 255));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SetTextColor(canvas.dc, RGB(1, 2, 3));
  // SaveDC returns the new depth of the saved-state stack, 1 for the first save.
  const int level = SaveDC(canvas.dc);
  EXPECT_EQ(level, 1);
  SelectObject(canvas.dc, blue);
  SetTextColor(canvas.dc, RGB(9, 9, 9));
  SetViewportOrgEx(canvas.dc, 5, 5, nullptr);
  IntersectClipRect(canvas.dc, 0, 0, 2, 2);
  // -1 pops the latest save, bringing back the text colour, the brush, the origin and the clip
  // together. The stock white brush is what a new memory context starts with.
  ASSERT_TRUE(RestoreDC(canvas.dc, -1));
  EXPECT_EQ(GetTextColor(canvas.dc), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentBrush(canvas.dc), GetStockWhiteBrush());
  POINT origin;
  GetViewportOrgEx(canvas.dc, &origin);
  EXPECT_EQ(origin.x, 0);
  FillSolidRect(canvas.dc, RECT{0, 0, 20, 20}, RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(19, 19), RGB(0, 255, 0)) << "the clip must be gone after RestoreDC";
  EXPECT_TRUE(DeleteObject(blue));
  // The only saved state was popped above, so a second restore fails.
  EXPECT_FALSE(RestoreDC(canvas.dc, -1)) << "nothing left to restore";
}

TEST(DeviceContextTest, OriginMovesDrawingAndClipIsInLogicalCoordinates) {
  MemoryCanvas canvas(20, 20, RGB(255, 255, 255));
  // The viewport origin is added to every logical coordinate, so logical (0,0) lands on device
  // (10,5).
  SetViewportOrgEx(canvas.dc, 10, 5, nullptr);
  IntersectClipRect(canvas.dc, 0, 0, 4, 4);  // device (10,5)-(14,9)
  // The fill covers device (0,0)-(20,20), but only device 10..13 × 5..8 passes the clip; (14,8)
  // and (9,5) lie just outside it.
  FillSolidRect(canvas.dc, RECT{-10, -5, 10, 15}, RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(10, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(13, 8), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(14, 8), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(9, 5), RGB(255, 255, 255));
  RECT box;
  // The clip box comes back in logical coordinates, 0..4, not device 10..14. A single rectangle
  // reports SIMPLEREGION.
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 4);
}

TEST(DeviceContextTest, ClipRegionLetsDrawingThroughOnlyInsideIt) {
  MemoryCanvas canvas(10, 10, RGB(255, 255, 255));
  HRGN region = CreateRectListRgn({RECT{0, 0, 2, 2}, RECT{6, 6, 8, 8}});
  // Two disjoint rectangles make a COMPLEXREGION.
  EXPECT_EQ(SelectClipRgn(canvas.dc, region), COMPLEXREGION);
  DeleteObject(region);  // the context keeps its own copy
  // Colour 0 is black, which At reads back as 0u.
  FillSolidRect(canvas.dc, RECT{0, 0, 10, 10}, 0);
  EXPECT_EQ(canvas.At(1, 1), 0u);
  EXPECT_EQ(canvas.At(7, 7), 0u);
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
  SelectClipRgn(canvas.dc, nullptr);
  FillSolidRect(canvas.dc, RECT{0, 0, 10, 10}, 0);
  EXPECT_EQ(canvas.At(4, 4), 0u);
  // With no clip selected, excluding (2,2)-(4,4) cuts that rectangle out of the whole surface.
  // (3,3) keeps its black, while (4,4), just past the right and bottom edges, is repainted.
  ExcludeClipRect(canvas.dc, 2, 2, 4, 4);
  FillSolidRect(canvas.dc, RECT{0, 0, 10, 10}, RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(3, 3), 0u) << "the excluded rectangle keeps its pixels";
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
}

// With a null context, each call returns its failure value: nullptr, false or 0.
TEST(DeviceContextTest, NullContextFailsEverywhere) {
  EXPECT_EQ(SelectObject(nullptr, GetStockBlackPen()), nullptr);
  EXPECT_FALSE(FillSolidRect(nullptr, RECT{0, 0, 1, 1}, 0));
  EXPECT_EQ(SaveDC(nullptr), 0);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
  EXPECT_FALSE(DeleteDC(nullptr));
}

}  // namespace
}  // namespace platform
