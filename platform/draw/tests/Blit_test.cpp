// Block transfers, regions and image lists checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageList.h"
#include "platform/draw/Region.h"
#include "platform/draw/tests/PixelProbe.h"

namespace platform {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The source has a 2 × 2 block at (4,4)–(6,6). Copying 3 × 3 from source (3,3) puts source (3,3),
// still white, at (0,0), and (4,4) and (5,5) at (1,1) and (2,2). A copy that needs a source fails
// on a null one.
TEST(BlitTest, BitBltCopiesTheBlockFromTheSourceOffset) {
  MemoryCanvas src(8, 8, kWhite);
  FillSolidRect(src.dc, RECT{4, 4, 6, 6}, RGB(1, 2, 3));
  MemoryCanvas dst(8, 8, RGB(9, 9, 9));
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 3, src.dc, 3, 3, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(dst.At(2, 2), RGB(1, 2, 3));
  EXPECT_EQ(dst.At(3, 3), RGB(9, 9, 9)) << "outside the block nothing changes";
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 3, 3, nullptr, 0, 0, SRCCOPY));
}

// Unscaled copies and fills into memory contexts take a direct path; a clip
// that cuts the top-left must cut the source at the same place.
TEST(BlitTest, ClippedUnscaledCopyKeepsSourceAndTargetAligned) {
  // Source pixel (x, y) is RGB(60x, 60y, 0), so each copied pixel tells where it came from.
  MemoryCanvas src(4, 4, kWhite);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) FillSolidRect(src.dc, RECT{x, y, x + 1, y + 1}, RGB(x * 60, y * 60, 0));
  MemoryCanvas dst(8, 8, RGB(9, 9, 9));
  SetViewportOrgEx(dst.dc, 1, 1, nullptr);
  IntersectClipRect(dst.dc, 3, 3, 6, 6);  // device (4,4)-(7,7)
  // With the viewport at (1,1), destination logical (2,2)–(6,6) is device (3,3)–(7,7). So device
  // (6,5) shows source (3,2), RGB(180, 120, 0), and device (7,7) lies past the clip's exclusive
  // edge.
  ASSERT_TRUE(DrawBitmap(dst.dc, RECT{2, 2, 6, 6}, src.bitmap, RECT{0, 0, 4, 4}, false, false));
  EXPECT_EQ(dst.At(3, 3), RGB(9, 9, 9)) << "clipped away";
  EXPECT_EQ(dst.At(4, 4), RGB(60, 60, 0)) << "device (4,4) shows source (1,1)";
  EXPECT_EQ(dst.At(6, 5), RGB(180, 120, 0));
  EXPECT_EQ(dst.At(7, 7), RGB(9, 9, 9));
  // The fill asks for far more than the canvas, yet only the clipped device area (4,4)–(7,7) turns
  // black.
  FillSolidRect(dst.dc, RECT{0, 0, 100, 100}, 0);
  EXPECT_EQ(dst.At(6, 6), 0u);
  EXPECT_EQ(dst.At(7, 6), RGB(9, 9, 9)) << "fills keep to the clip too";
}

TEST(BlitTest, UnusableSizesAndOperationsAreRefused) {
  // Zero and negative sizes fail, and so does 20000 on either side.
  for (SIZE size : {SIZE{0, 5}, SIZE{5, -1}, SIZE{20000, 2}, SIZE{2, 20000}}) {
    EXPECT_EQ(CreateBitmap32(size.cx, size.cy, nullptr, nullptr), nullptr) << size.cx << "x" << size.cy;
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, size.cx, size.cy), nullptr) << size.cx << "x" << size.cy;
  }
  MemoryCanvas src(2, 2, kWhite), dst(2, 2, 0);
  // StretchBlt refuses raster operations other than a copy; BitBlt refuses one it does not know.
  EXPECT_FALSE(StretchBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, PATCOPY)) << "stretching only copies";
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 0x00660046)) << "unknown raster operation";
  // BLENDFUNCTION's first field is the blend operation; 1 is not AC_SRC_OVER and is refused.
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, BLENDFUNCTION{1, 0, 255, 0}));
  EXPECT_EQ(dst.At(0, 0), 0u) << "refused operations draw nothing";
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, WHITENESS)) << "fills need no source";
  EXPECT_EQ(dst.At(1, 1), kWhite);
}

// Two source pixels, black then white, stretched to eight: nearest sampling gives each four
// pixels, while HALFTONE blends across the seam so pixel 3 is neither black nor white.
TEST(BlitTest, NearestStretchRepeatsPixelsAndSmoothStretchMixesThem) {
  MemoryCanvas src(2, 1, kWhite);
  FillSolidRect(src.dc, RECT{0, 0, 1, 1}, RGB(0, 0, 0));
  MemoryCanvas nearest(8, 1, RGB(9, 9, 9)), smooth(8, 1, RGB(9, 9, 9));
  StretchBlt(nearest.dc, 0, 0, 8, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  SetStretchBltMode(smooth.dc, HALFTONE);
  StretchBlt(smooth.dc, 0, 0, 8, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(nearest.At(x, 0), 0u) << x;
  for (int x = 4; x < 8; ++x) EXPECT_EQ(nearest.At(x, 0), kWhite) << x;
  const int middle = GetRValue(smooth.At(3, 0));
  EXPECT_GT(middle, 20);
  EXPECT_LT(middle, 235) << "smooth stretching mixes neighbours";
}

TEST(BlitTest, AlphaBlendUsesPremultipliedAlphaAndTheConstantAlpha) {
  std::uint8_t* bits = nullptr;
  int stride = 0;
  HBITMAP half_white = CreateBitmap32(1, 1, &bits, &stride);
  const std::uint32_t px = 0x80808080u;  // white at alpha 128, premultiplied
  std::memcpy(bits, &px, 4);
  // The pixel was written through the raw pointer, so the bitmap is marked dirty before it is
  // drawn from.
  MarkBitmapDirty(half_white);
  HDC src = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(src, half_white);
  struct Case {
    BLENDFUNCTION blend;
    int red;  // expected red channel over black
  } cases[] = {{{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}, 128},
               {{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA}, 64},
               {{AC_SRC_OVER, 0, 255, 0}, 128},  // as opaque: the stored 0x80
               {{AC_SRC_OVER, 0, 0, AC_SRC_ALPHA}, 0}};
  // Over black: full constant alpha leaves the premultiplied 128; constant 128 halves it to 64;
  // without AC_SRC_ALPHA the pixel counts as opaque and its stored 128 is copied; constant 0 adds
  // nothing.
  for (const Case& c : cases) {
    MemoryCanvas dst(1, 1, 0);
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src, 0, 0, 1, 1, c.blend));
    EXPECT_NEAR(GetRValue(dst.At(0, 0)), c.red, 1)
        << int(c.blend.SourceConstantAlpha) << "/" << int(c.blend.AlphaFormat);
    EXPECT_EQ(dst.Alpha(0, 0), 255) << "an opaque destination stays opaque";
  }
  // The bitmap is selected out before the context, and then the bitmap, are deleted.
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(half_white);
}

TEST(BlitTest, TransparentBltLeavesOutTheKeyColourOnlyExactly) {
  // Stretching 3 source pixels to 6 gives each two: 0–1 from magenta, left out; 2–3 from the
  // near-magenta, drawn; 4–5 green.
  MemoryCanvas src(3, 1, kMagenta);
  FillSolidRect(src.dc, RECT{1, 0, 2, 1}, RGB(255, 1, 255));  // near magenta: not the key
  FillSolidRect(src.dc, RECT{2, 0, 3, 1}, RGB(0, 128, 0));
  MemoryCanvas dst(6, 1, RGB(7, 7, 7));
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 6, 1, src.dc, 0, 0, 3, 1, kMagenta));
  EXPECT_EQ(dst.At(0, 0), RGB(7, 7, 7));
  EXPECT_EQ(dst.At(1, 0), RGB(7, 7, 7));
  EXPECT_EQ(dst.At(2, 0), RGB(255, 1, 255));
  EXPECT_EQ(dst.At(4, 0), RGB(0, 128, 0));
  EXPECT_EQ(dst.At(5, 0), RGB(0, 128, 0));
}

TEST(RegionTest, CombineModesGiveTheExpectedPixelsAndKinds) {
  struct Case {
    int mode;
    int kind;
    bool in_a_only, in_both, in_b_only;
  } cases[] = {{RGN_AND, SIMPLEREGION, false, true, false},
               {RGN_OR, COMPLEXREGION, true, true, true},
               {RGN_XOR, COMPLEXREGION, true, false, true},
               {RGN_DIFF, COMPLEXREGION, true, false, false},
               {RGN_COPY, SIMPLEREGION, true, true, false}};
  for (const Case& c : cases) {
    // Probes: (1,1) lies only in a, (7,7) in both, (12,12) only in b. AND leaves the single
    // overlap (5,5)–(10,10) and COPY copies a, both one rectangle; the other modes give
    // non-rectangular shapes.
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    EXPECT_EQ(PtInRegion(out, 1, 1), c.in_a_only) << c.mode;
    EXPECT_EQ(PtInRegion(out, 7, 7), c.in_both) << c.mode;
    EXPECT_EQ(PtInRegion(out, 12, 12), c.in_b_only) << c.mode;
    for (HRGN r : {a, b, out}) DeleteObject(r);
  }
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  // A missing second source or an unknown mode is an error, even when the destination is also a
  // source.
  EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_AND), RGN_ERROR);
  EXPECT_EQ(CombineRgn(a, a, a, 99), RGN_ERROR);
  EXPECT_TRUE(PtInRegion(a, 9, 9)) << "a failed combination leaves the destination";
  DeleteObject(a);
}

TEST(RegionTest, OffsetBoxAndEmptyRectangles) {
  HRGN r = CreateRectRgn(2, 3, 6, 8);
  // (2,3)–(6,8) moved by (10, −3) gives (12,0)–(16,5).
  EXPECT_EQ(OffsetRgn(r, 10, -3), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box.left, 12);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 16);
  EXPECT_EQ(box.bottom, 5);
  EXPECT_FALSE(PtInRegion(r, 16, 0)) << "right edge exclusive";
  // Left beyond right and top beyond bottom: an empty region.
  HRGN inverted = CreateRectRgn(5, 5, 1, 1);
  EXPECT_EQ(GetRgnBox(inverted, &box), NULLREGION);
  HRGN list = CreateRectListRgn({RECT{0, 0, 2, 2}, RECT{2, 0, 4, 2}, RECT{3, 3, 3, 9}});
  EXPECT_EQ(GetRgnBox(list, &box), SIMPLEREGION) << "touching rectangles join, empty ones vanish";
  for (HRGN x : {r, inverted, list}) DeleteObject(x);
}

// A 6 × 3 image: magenta border columns, near-magenta inside the tolerance,
// and real colours.
TEST(RegionTest, RegionFromImageLeavesOutTheKeyRangeRowByRow) {
  std::uint8_t pixels[3][6 * 4] = {};
  // Pixels are stored blue, green, red, alpha, 24 bytes a row.
  auto put = [&](int x, int y, COLORREF c) {
    pixels[y][x * 4 + 0] = GetBValue(c);
    pixels[y][x * 4 + 1] = GetGValue(c);
    pixels[y][x * 4 + 2] = GetRValue(c);
    pixels[y][x * 4 + 3] = 255;
  };
  const COLORREF row_colours[3][6] = {
      {kMagenta, kWhite, kWhite, kWhite, kWhite, kMagenta},
      {kMagenta, RGB(255, 16, 255), kWhite, RGB(255, 17, 255), kWhite, kMagenta},
      {RGB(254, 0, 255), kMagenta, kMagenta, kMagenta, kMagenta, kMagenta},
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) put(x, y, row_colours[y][x]);
  // The rows show the key range running from the key upward by the tolerance: green 16 above
  // magenta is left out, 17 above is kept, and red 1 below it (254) is kept too.
  HRGN shape = CreateRegionFromPixels(&pixels[0][0], 6, 3, 6 * 4, kMagenta, 16);
  ASSERT_NE(shape, nullptr);
  const char* expected[3] = {".####.", "..###.", "#....."};
  for (int y = 0; y < 3; ++y) {
    std::string row;
    for (int x = 0; x < 6; ++x) row += PtInRegion(shape, x, y) ? '#' : '.';
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
  DeleteObject(shape);
  EXPECT_EQ(CreateRegionFromPixels(nullptr, 6, 3, 24, kMagenta, 16), nullptr);
  // Six pixels need 24 bytes a row; a stride of 8 is refused.
  EXPECT_EQ(CreateRegionFromPixels(&pixels[0][0], 6, 3, 8, kMagenta, 16), nullptr) << "stride too short";
}

TEST(ImageListTest, MasksAndKeyColoursBecomeTransparentWhenDrawn) {
  MemoryCanvas image(4, 4, RGB(0, 0, 200));
  FillSolidRect(image.dc, RECT{0, 0, 2, 4}, kMagenta);
  MemoryCanvas mask(4, 4, 0);
  FillSolidRect(mask.dc, RECT{0, 0, 4, 1}, kWhite);  // top row transparent
  ImageList list(4, 4);
  // Entries are numbered in the order they are added. Entry 0 uses magenta as its key; entry 1
  // uses the mask, whose white top row is transparent.
  EXPECT_EQ(list.AddMasked(image.bitmap, kMagenta), 0);
  EXPECT_EQ(list.Add(image.bitmap, mask.bitmap), 1);
  MemoryCanvas target(8, 4, RGB(50, 50, 50));
  ASSERT_TRUE(list.Draw(0, target.dc, 0, 0));
  ASSERT_TRUE(list.Draw(1, target.dc, 4, 0));
  EXPECT_EQ(target.At(0, 2), RGB(50, 50, 50)) << "key colour left out";
  EXPECT_EQ(target.At(3, 2), RGB(0, 0, 200));
  EXPECT_EQ(target.At(6, 0), RGB(50, 50, 50)) << "white mask left out";
  EXPECT_EQ(target.At(4, 2), kMagenta) << "without a key magenta is a colour";
  // Only indices 0 and 1 exist, so drawing 2 fails; Replace likewise refuses an index that does
  // not exist.
  EXPECT_FALSE(list.Draw(2, target.dc, 0, 0));
  EXPECT_TRUE(list.Replace(0, mask.bitmap, nullptr));
  EXPECT_FALSE(list.Replace(5, mask.bitmap, nullptr));
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace platform
