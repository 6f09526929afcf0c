// Painting pictures onto a device: plain stretching, blending by alpha and by
// the transparent palette index, smoothing, clipping, and the cached
// conversion following changes of the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "tools/testsupport/GoldenImage.h"

namespace {

using platform::COLORREF;
using platform::RGB;

// Every canvas starts filled with this colour, so a pixel still equal to it shows where Paint drew
// nothing.
constexpr COLORREF kBackdrop = RGB(0xF1, 0xF1, 0xF1);

// A memory device context with its own bitmap selected into it; the destructor selects the
// previous bitmap back before deleting the context and then the bitmap.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    dc = platform::CreateCompatibleDC(nullptr);
    bitmap = platform::CreateCompatibleBitmap(dc, w, h);
    old = platform::SelectObject(dc, bitmap);
    platform::FillSolidRect(dc, platform::RECT{0, 0, w, h}, kBackdrop);
  }
  ~Canvas() {
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
    platform::DeleteObject(bitmap);
  }
  // Reads the canvas bitmap directly at 4 bytes a pixel in blue, green, red order, so p[2] is red
  // when building the RGB value.
  COLORREF At(int x, int y) const {
    int stride = 0;
    const uint8_t* p = platform::GetBitmapBits(bitmap, &stride) + y * stride + x * 4;
    return RGB(p[2], p[1], p[0]);
  }
  ::testing::AssertionResult Matches(const char* golden) const {
    int stride = 0;
    const uint8_t* bits = platform::GetBitmapBits(bitmap, &stride);
    return testsupport::MatchesGoldenImage(bits, width, height, stride,
                                           std::string(TESSEL_TESTDATA_DIR "/") + golden);
  }
  int width, height;
  platform::HDC dc;
  platform::HBITMAP bitmap;
  platform::HBITMAP old;
};

// A 4 × 2 picture of 4-bit palette indices 0 1 2 3 / 3 2 1 0.
Picture PalettePicture() {
  Picture p(kImageBmp);
  p.Create(4, 2, 4);
  // RgbQuad is blue, green, red, reserved, so indices 0 to 3 are red, green, blue and black.
  const RgbQuad colours[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) p.Palette()[i] = colours[i];
  // Each byte holds two 4-bit indices, the high nibble being the left pixel: 0x01 gives indices 0
  // then 1.
  p.Row(0)[0] = 0x01, p.Row(0)[1] = 0x23;
  p.Row(1)[0] = 0x32, p.Row(1)[1] = 0x10;
  return p;
}

// A 16 × 16 24-bit picture of white whose alpha rises from left to right.
Picture AlphaPicture() {
  Picture p(kImagePng);
  p.Create(16, 16, 24);
  p.CreateAlpha();
  for (int y = 0; y < 16; ++y) {
    std::memset(p.Row(y), 255, 16 * 3);
    // Alpha x * 17 runs from 0 in column 0 to 255 in column 15.
    for (int x = 0; x < 16; ++x) p.AlphaRow(y)[x] = static_cast<uint8_t>(x * 17);
  }
  return p;
}

// The 4 × 2 picture stretched to 40 × 16 makes each source pixel 10 × 8 on the canvas. For example
// (43, 19) maps to source (39 / 10, 15 / 8) = (3, 1), which is index 0 (red), and (44, 20) lies
// just past the painted area.
TEST(PicturePaintTest, PalettePictureIsStretchedPlainlyToExactColours) {
  Picture picture = PalettePicture();
  Canvas canvas(48, 24);
  ASSERT_TRUE(picture.Paint(canvas.dc, 4, 4, 40, 16, nullptr, false));
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(13, 11), RGB(255, 0, 0)) << "each source pixel covers 10 × 8";
  EXPECT_EQ(canvas.At(14, 4), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(43, 19), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(44, 20), kBackdrop);
  EXPECT_TRUE(canvas.Matches("palette_plain.png"));
}

TEST(PicturePaintTest, AlphaAndTransparentIndexBlendOverTheDevice) {
  Canvas canvas(80, 40);
  platform::FillSolidRect(canvas.dc, platform::RECT{0, 0, 80, 40}, RGB(200, 0, 0));
  Picture alpha = AlphaPicture();
  // Painting 16 columns over 32 makes canvas x = 4 source column 0 (alpha 0) and x = 35 source
  // column 15 (alpha 255).
  ASSERT_TRUE(alpha.Paint(canvas.dc, 4, 4, 32, 32, nullptr, false));
  EXPECT_EQ(canvas.At(4, 20), RGB(200, 0, 0)) << "alpha 0 leaves the device";
  EXPECT_EQ(canvas.At(35, 20), RGB(255, 255, 255)) << "alpha 255 covers it";

  Picture gif;
  ASSERT_TRUE(gif.LoadFromFile(TESSEL_TESTDATA_DIR "/transparent_index.gif", kImageGif)) << gif.LastError();
  ASSERT_GE(gif.TransparentIndex(), 0);
  // A width and height of -1 paint at the picture's own size.
  ASSERT_TRUE(gif.Paint(canvas.dc, 40, 4, -1, -1, nullptr, false));
  EXPECT_EQ(canvas.At(40, 4), RGB(200, 0, 0)) << "the transparent index shows the device";
  EXPECT_EQ(canvas.At(45, 4), RGB(0x20, 0x40, 0xC0));
  ASSERT_TRUE(gif.Paint(canvas.dc, 56, 4, 24, 24, nullptr, true));
  EXPECT_TRUE(canvas.Matches("alpha_and_transparent_index.png"));
}

TEST(PicturePaintTest, SmoothPaintingInterpolatesAndClipLimitsIt) {
  Picture picture = PalettePicture();
  Canvas canvas(48, 24);
  // The clip stops at x = 24, inside the 40-wide paint, so x = 30 must keep the backdrop.
  const platform::RECT clip{4, 4, 24, 24};
  ASSERT_TRUE(picture.Paint(canvas.dc, 4, 4, 40, 16, &clip, true));
  // Canvas x = 13 is the last column of source pixel 0, next to pixel 1 at x = 14, where smoothing
  // blends the two.
  const COLORREF between = canvas.At(13, 5);
  EXPECT_NE(between, RGB(255, 0, 0));
  EXPECT_NE(between, RGB(0, 255, 0)) << "neighbours mix at the border of two source pixels";
  EXPECT_EQ(canvas.At(30, 8), kBackdrop) << "outside the clip rectangle nothing is painted";
  platform::FillSolidRect(canvas.dc, platform::RECT{0, 0, 48, 24}, kBackdrop);
  EXPECT_TRUE(picture.Paint(canvas.dc, 4, 4, 40, 16, nullptr, false)) << "the clip is gone afterwards";
  // Canvas x = 40 maps to source column 3 of row 0, index 3 (black); it lies outside the earlier
  // clip.
  EXPECT_EQ(canvas.At(40, 8), RGB(0, 0, 0));
}

// Paint converts again whenever its cached copy of the pixels, palette, alpha or size differs from
// the picture, so writes through Row and Palette show up on the next paint.
TEST(PicturePaintTest, ChangedPixelsAndPaletteArePaintedNotTheCachedConversion) {
  Picture picture = PalettePicture();
  Canvas canvas(4, 2);
  picture.Paint(canvas.dc, 0, 0, -1, -1, nullptr, false);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  picture.Row(0)[0] = 0x31;  // pixel 0 becomes index 3 (black)
  picture.Paint(canvas.dc, 0, 0, -1, -1, nullptr, false);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  picture.Palette()[3] = RgbQuad{255, 255, 255, 0};
  picture.Paint(canvas.dc, 0, 0, -1, -1, nullptr, false);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  // Since the cache holds one conversion, painting the copy and then the original makes each paint
  // find a mismatch and convert anew.
  Picture copy = picture;  // copies share the cache; painting each stays right
  copy.Row(0)[0] = 0x11;
  copy.Paint(canvas.dc, 0, 0, -1, -1, nullptr, false);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));
  picture.Paint(canvas.dc, 0, 0, -1, -1, nullptr, false);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
}

// Both calls return false at Paint's first check, before any cache is made.
TEST(PicturePaintTest, NothingToPaintFails) {
  Picture empty;
  Canvas canvas(4, 4);
  EXPECT_FALSE(empty.Paint(canvas.dc, 0, 0, 4, 4, nullptr, false));
  Picture picture = PalettePicture();
  EXPECT_FALSE(picture.Paint(nullptr, 0, 0, 4, 4, nullptr, false));
}

}  // namespace
