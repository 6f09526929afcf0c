// Pictures of windows: painting onto a host's own context gives the same
// pixels as a render, and the PNG written is what ImageMagick reads back.
#include "skin/paint/Render.h"

#include <gtest/gtest.h>

#include <cstring>

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "skin/paint/tests/PaintTestSupport.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/TempDir.h"

namespace {

// Shared by the render tests: LoadSkinText turns each "@/" into the pictures folder, and the skin
// mixes a picture background, a see-through image and text.
constexpr const char* kSkin =
    "<Vell><Window Width=\"60\" Height=\"40\" ImageBackground=\"@/slices.png\" "
    "Style=\"background-color:#3366CC\">"
    "<Image Rect=\"20,10,30,30\" Source=\"@/alpha.png\"/>"
    "<Text Rect=\"0,20,60,20\" Style=\"font-color:#FFFF00\">Skin</Text></Window></Vell>";

TEST(Render, PaintingOntoAHostContextGivesTheRendersPixels) {
  painttest::Skin skin = painttest::LoadSkinText(kSkin);
  ASSERT_NE(skin.window, nullptr);
  auto rendered = painttest::Render(skin, 60, 40);
  ASSERT_NE(rendered, nullptr);

  // A memory context with a 60x40 bitmap selected stands in for a host's own paint context.
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, 60, 40);
  platform::HBITMAP old = platform::SelectObject(dc, bitmap);
  // The pen is taken before painting so the check after it shows that PaintWindow leaves the
  // context's pen selected.
  platform::HPEN pen = platform::GetCurrentPen(dc);
  VELL::PaintWindow(*skin.window, dc);
  EXPECT_EQ(platform::GetCurrentPen(dc), pen);
  // The old bitmap goes back and the context is deleted before the bits are read; as in PixelAt,
  // the bitmap is flushed first.
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  platform::FlushBitmap(bitmap);
  int stride = 0;
  const uint8_t* bits = platform::GetBitmapBits(bitmap, &stride);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      // Each pixel is 4 bytes and rows are stride bytes apart; bytes 2, 1 and 0 pack into
      // 0xRRGGBB, as PixelAt packs them.
      const uint8_t* p = bits + static_cast<size_t>(y) * stride + x * 4;
      ASSERT_EQ((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0], painttest::PixelAt(*rendered, x, y))
          << x << "," << y;
    }
  }
  platform::DeleteObject(bitmap);
}

TEST(Render, WritesAPngImageMagickReadsAsRendered) {
  painttest::Skin skin = painttest::LoadSkinText(kSkin);
  ASSERT_NE(skin.window, nullptr);
  testsupport::TempDir dir("skin-render");
  const std::string path = (dir / "window.png").string();
  ASSERT_TRUE(VELL::RenderWindowToPng(*skin.window, path, 60, 40));
  auto rendered = painttest::Render(skin, 60, 40);
  magick::Image image;
  ASSERT_TRUE(magick::Read(path, image));
  const std::string rgba(image.rgba.begin(), image.rgba.end());
  EXPECT_TRUE(painttest::SameAsRgba(*rendered, rgba, 60, 40));
  // Every fourth byte from index 3 is alpha, and a render must be fully opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255) << "opaque";
  // Nowhere to write, or nothing to paint: false.
  EXPECT_FALSE(VELL::RenderWindowToPng(*skin.window, (dir / "missing" / "w.png").string(), 60, 40));
  // A width of 1 << 20 is refused with a null surface.
  EXPECT_EQ(VELL::RenderWindow(*skin.window, 1 << 20, 40), nullptr);
}

TEST(Render, SeeThroughPixelsKeepTheirAlpha) {
  VELL::Surface screen;
  VELL::Surface surface(screen, 4, 1);
  // A fresh bitmap is opaque black; clear one pixel and half-clear another.
  platform::FlushBitmap(surface.Bitmap());
  int stride = 0;
  uint8_t* bits = platform::GetBitmapBits(surface.Bitmap(), &stride);
  // The bytes are in memory order blue, green, red, alpha; the checks below expect red 128 at
  // alpha 128 to read back as 255.
  const uint8_t clear[4] = {0, 0, 0, 0}, half_red[4] = {0, 0, 128, 128};
  std::memcpy(bits, clear, 4);
  std::memcpy(bits + 4, half_red, 4);
  // The bytes were written past the drawing calls, so the bitmap is marked as changed before
  // conversion.
  platform::MarkBitmapDirty(surface.Bitmap());
  Picture picture;
  ASSERT_TRUE(VELL::SurfaceToPicture(surface, picture));
  ASSERT_TRUE(picture.HasAlpha());
  uint8_t rgba[4];
  picture.PixelRgba(1, 0, rgba);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[3], 128);
  picture.PixelRgba(0, 0, rgba);
  EXPECT_EQ(rgba[3], 0);
  // Pixel 2 was left untouched and keeps the fresh bitmap's full alpha.
  picture.PixelRgba(2, 0, rgba);
  EXPECT_EQ(rgba[3], 255);
}

}  // namespace
