// The window element's background and shape: a framed background leaves the
// back colour in the middle; a see-through window is shaped by its picture's
// magenta; other windows keep their picture's corners at every size.
#include "skin/paint/WindowShape.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "codec/Picture.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Region.h"
#include "skin/paint/tests/PaintTestSupport.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/MagickReference.h"

namespace {

using painttest::kPictures;
using Pixels = std::set<std::pair<int, int>>;

// Every pixel of a region inside a width × height area.
Pixels PixelsOf(platform::HRGN region, int width, int height) {
  Pixels in;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (platform::PtInRegion(region, x, y)) in.insert({x, y});
    }
  }
  return in;
}

// The pixels ImageMagick reads as not magenta (red 255, green at most 16, blue 255).
Pixels NotMagenta(const std::string& path) {
  magick::Image image;
  EXPECT_TRUE(magick::Read(path, image));
  Pixels in;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      if (!(p[0] == 255 && p[1] <= 16 && p[2] == 255)) in.insert({x, y});
    }
  }
  return in;
}

TEST(WindowBackground, FrameLeavesTheBackColourInTheMiddle) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"100\" Height=\"80\" ImageBackground=\"@/slices.png\" "
      "Style=\"background-color:#3366CC\"/></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 100, 80);
  ASSERT_NE(surface, nullptr);
  // The middle (inside the thirds of the 30 x 30 picture) is the back colour...
  for (int y = 10; y < 70; y += 7) {
    for (int x = 10; x < 90; x += 7)
      ASSERT_EQ(painttest::PixelAt(*surface, x, y), 0x3366CCu) << x << "," << y;
  }
  // ...and the corners are the picture's own, unscaled.
  Picture picture;
  ASSERT_TRUE(picture.LoadFromFile(kPictures + "/slices.png", kImagePng));
  auto colour = [&picture](int x, int y) {
    uint8_t rgba[4];
    picture.PixelRgba(x, y, rgba);
    return (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
  };
  EXPECT_EQ(painttest::PixelAt(*surface, 3, 4), colour(3, 4));
  EXPECT_EQ(painttest::PixelAt(*surface, 96, 4), colour(26, 4));
  EXPECT_EQ(painttest::PixelAt(*surface, 3, 77), colour(3, 27));
  EXPECT_EQ(painttest::PixelAt(*surface, 98, 78), colour(28, 28));
  platform::FlushBitmap(surface->Bitmap());
  int stride = 0;
  const uint8_t* bits = platform::GetBitmapBits(surface->Bitmap(), &stride);
  EXPECT_TRUE(
      testsupport::MatchesGoldenImage(bits, 100, 80, stride, painttest::kGolden + "/window-frame.png", 2));
}

TEST(WindowShape, TransparentWindowKeepsOnlyItsPicturesNonMagentaPixels) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"40\" Height=\"30\" Transparent=\"yes\" ImageBackground=\"@/shape.png\" "
      "Style=\"background-color:#000000\"/></Vell>");
  ASSERT_NE(skin.window, nullptr);
  skin.window->BuildShape();
  ASSERT_NE(skin.window->Region(), nullptr);
  const Pixels expected = NotMagenta(kPictures + "/shape.png");
  // The almost-magenta pixels outside the tolerance stay; the hole goes.
  EXPECT_TRUE(expected.count({10, 0}) && expected.count({20, 0}) && expected.count({30, 0}));
  EXPECT_FALSE(expected.count({5, 1}) || expected.count({21, 13}));
  EXPECT_EQ(PixelsOf(skin.window->Region(), 50, 40), expected);
  // A see-through window keeps its shape when it is resized.
  skin.window->UpdateShape(80, 60);
  EXPECT_EQ(PixelsOf(skin.window->Region(), 50, 40), expected);

  // The picture is painted unscaled from the top-left corner and cut at the
  // window's edge.
  auto surface = painttest::Render(skin, 60, 20);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(painttest::PixelAt(*surface, 5, 5), 0x148CA0u);
  EXPECT_EQ(painttest::PixelAt(*surface, 0, 0), 0xFF00FFu);
  EXPECT_EQ(painttest::PixelAt(*surface, 45, 5), 0x000000u);
}

TEST(WindowShape, OtherWindowsMoveTheirPicturesCornersToEverySize) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"100\" Height=\"80\" ImageBackground=\"@/corners.png\"/></Vell>");
  ASSERT_NE(skin.window, nullptr);
  skin.window->BuildShape();
  // No region until the window knows its size.
  EXPECT_EQ(skin.window->Region(), nullptr);

  for (auto [w, h] : {std::pair{100, 80}, std::pair{200, 50}, std::pair{30, 30}}) {
    skin.window->UpdateShape(w, h);
    ASSERT_NE(skin.window->Region(), nullptr);
    Pixels expected;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) expected.insert({x, y});
    }
    // Three pixels cut at each corner; the magenta on the top edge and in the
    // middle of the picture are covered by the bands.
    for (auto [x, y] : {std::pair{0, 0},
                        {1, 0},
                        {0, 1},
                        {w - 1, 0},
                        {w - 2, 0},
                        {w - 1, 1},
                        {0, h - 1},
                        {0, h - 2},
                        {1, h - 1},
                        {w - 1, h - 1},
                        {w - 2, h - 1},
                        {w - 1, h - 2}}) {
      expected.erase({x, y});
    }
    EXPECT_EQ(PixelsOf(skin.window->Region(), w + 10, h + 10), expected) << w << "x" << h;
  }
}

TEST(WindowShape, WithoutAPictureThereIsNoShapeOrARectangle) {
  // No background: no shape at all.
  painttest::Skin plain = painttest::LoadSkinText("<Vell><Window Width=\"50\" Height=\"40\"/></Vell>");
  ASSERT_NE(plain.window, nullptr);
  plain.window->BuildShape();
  plain.window->UpdateShape(60, 50);
  EXPECT_EQ(plain.window->Region(), nullptr);

  // A see-through window whose picture does not decode: its own rectangle.
  painttest::Skin broken = painttest::LoadSkinText(
      "<Vell><Window Width=\"50\" Height=\"40\" Transparent=\"yes\" "
      "ImageBackground=\"@/broken.png\"/></Vell>");
  ASSERT_NE(broken.window, nullptr);
  broken.window->BuildShape();
  ASSERT_NE(broken.window->Region(), nullptr);
  platform::RECT box;
  EXPECT_EQ(platform::GetRgnBox(broken.window->Region(), &box), platform::SIMPLEREGION);
  EXPECT_EQ(box.right - box.left, 50);
  EXPECT_EQ(box.bottom - box.top, 40);

  // Any other window whose picture does not decode: no shape.
  painttest::Skin framed = painttest::LoadSkinText(
      "<Vell><Window Width=\"50\" Height=\"40\" ImageBackground=\"@/broken.png\"/></Vell>");
  ASSERT_NE(framed.window, nullptr);
  framed.window->BuildShape();
  framed.window->UpdateShape(60, 50);
  EXPECT_EQ(framed.window->Region(), nullptr);
}

}  // namespace
