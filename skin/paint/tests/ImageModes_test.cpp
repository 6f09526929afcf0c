// The image modes drawn by image elements, checked against pictures that
// ImageMagick cuts and scales from the same files, and one golden render of
// a skin with every mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/Picture.h"
#include "platform/draw/DeviceContext.h"
#include "skin/elements/ImageElement.h"
#include "skin/paint/ImageDraw.h"
#include "skin/paint/tests/PaintTestSupport.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/PinnedFonts.h"

namespace {

using painttest::kPictures;

// The window's back colour, which shows wherever no piece is drawn.
constexpr const char* kBack = "#3366CC";

struct ModeCase {
  const char* name;
  const char* picture;
  const char* repeat;
  int frame_count;
  int frame_index;
  int width;
  int height;
  // ImageMagick arguments that make the expected window ("P" is the picture).
  std::vector<std::string> expected;
};

std::vector<std::string> Crop(const std::string& geometry) {
  return {"(", "P", "-crop", geometry, "+repage", ")"};
}
std::vector<std::string> CropScale(const std::string& geometry, const std::string& size) {
  return {"(", "P", "-crop", geometry, "+repage", "-sample", size + "!", ")"};
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// slices.png is 30 x 30, so a = b = 10; every stretch below is by a whole
// factor, where nearest-pixel scaling has one right answer.
const std::vector<ModeCase>& Cases() {
  static const std::vector<ModeCase> cases = {
      {"StretchedWhole", "slices.png", "none", 1, 0, 60, 90, {"P", "-sample", "60x90!"}},
      {"ThreeSliceAcross", "slices.png", "x", 1, 0, 70, 60,
       Join({Crop("10x30+0+0"),
             CropScale("10x30+10+0", "50x30"),
             Crop("10x30+20+0"),
             {"+append", "-sample", "70x60!"}})},
      {"ThreeSliceDown", "slices.png", "y", 1, 0, 60, 70,
       Join({Crop("30x10+0+0"),
             CropScale("30x10+0+10", "30x50"),
             Crop("30x10+0+20"),
             {"-append", "-sample", "60x70!"}})},
      {"FrameWithoutCentre", "slices.png", "center", 1, 0, 70, 50,
       Join({{"("},
             Crop("10x10+0+0"),
             CropScale("10x10+10+0", "50x10"),
             Crop("10x10+20+0"),
             {"+append", ")"},
             {"("},
             CropScale("10x10+0+10", "10x30"),
             {"-size", "50x30", std::string("xc:") + kBack},
             CropScale("10x10+20+10", "10x30"),
             {"+append", ")"},
             {"("},
             Crop("10x10+0+20"),
             CropScale("10x10+10+20", "50x10"),
             Crop("10x10+20+20"),
             {"+append", ")"},
             {"-append"}})},
      {"FrameOfStrip",
       "strip.png",
       "frame",
       3,
       1,
       36,
       45,
       {"P", "-crop", "18x15+18+0", "+repage", "-sample", "36x45!"}},
      // Narrower than a third: the picture's bottom-right corner, unscaled.
      {"NarrowAcross", "slices.png", "x", 1, 0, 7, 30, {"P", "-crop", "7x30+23+0", "+repage"}},
      // Between one and two thirds: the left third, then the right third over it.
      {"BetweenThirdsAcross", "slices.png", "x", 1, 0, 15, 30,
       Join({{"-size", "15x30", std::string("xc:") + kBack},
             Crop("10x30+0+0"),
             {"-geometry", "+0+0", "-composite"},
             Crop("10x30+20+0"),
             {"-geometry", "+5+0", "-composite"}})},
      // Shorter than a third: the picture's top-left corner, unscaled.
      {"ShortDown", "slices.png", "y", 1, 0, 30, 7, {"P", "-crop", "30x7+0+0", "+repage"}},
      // Smaller than a third both ways: the picture's top-right corner.
      {"SmallFrame", "slices.png", "center", 1, 0, 7, 6, {"P", "-crop", "7x6+23+0", "+repage"}},
      // A frame index outside the strip draws nothing.
      {"FrameOutsideStrip",
       "strip.png",
       "frame",
       3,
       3,
       18,
       15,
       {"-size", "18x15", std::string("xc:") + kBack}},
      // No frames at all (a strip cannot be cut into none) draws nothing.
      {"NoFrames", "strip.png", "frame", 0, 0, 18, 15, {"-size", "18x15", std::string("xc:") + kBack}},
  };
  return cases;
}

class ImageModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ImageModes, DrawTheSlicesImageMagickCutsAndScales) {
  const ModeCase& c = GetParam();
  const std::string picture = kPictures + "/" + c.picture;
  char xml[1024];
  std::snprintf(xml, sizeof xml,
                "<Vell><Window Width=\"%d\" Height=\"%d\" Style=\"background-color:%s\">"
                "<Image ID=\"Pic\" Rect=\"0,0,%d,%d\" Repeat=\"%s\" FrameCount=\"%d\" FrameIndex=\"%d\" "
                "Source=\"%s\"/></Window></Vell>",
                c.width, c.height, kBack, c.width, c.height, c.repeat, c.frame_count, c.frame_index,
                picture.c_str());
  painttest::Skin skin = painttest::LoadSkinText(xml);
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, c.width, c.height);
  ASSERT_NE(surface, nullptr);

  std::vector<std::string> args;
  for (const std::string& a : c.expected) args.push_back(a == "P" ? picture : a);
  args.insert(args.end(), {"-depth", "8", "rgba:-"});
  int status = -1;
  const std::string expected = magick::Run(args, &status);
  ASSERT_EQ(status, 0) << "convert failed";
  EXPECT_TRUE(painttest::SameAsRgba(*surface, expected, c.width, c.height));
  if (HasFailure()) VELL::SavePng(*surface, ::testing::TempDir() + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageModes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture with an alpha plane is blended exactly as the codec layer paints
// it, whether stretched whole or cut into slices.
TEST(ImageAlpha, BlendsLikeThePictureItself) {
  Picture picture;
  ASSERT_TRUE(picture.LoadFromFile(kPictures + "/alpha.png", kImagePng));
  ASSERT_TRUE(picture.HasAlpha());
  VELL::Surface screen;
  for (int mode : {VELL::kRepeatNone, VELL::kRepeatX, VELL::kRepeatY}) {
    VELL::Surface ours(screen, 30, 30), codec(screen, 30, 30);
    ours.FillRect(VELL::Rect{0, 0, 30, 30}, platform::RGB(255, 255, 255));
    codec.FillRect(VELL::Rect{0, 0, 30, 30}, platform::RGB(255, 255, 255));
    VELL::DrawPicture(ours, picture, VELL::Rect{0, 0, 30, 30}, mode);
    ASSERT_TRUE(picture.Paint(codec.Dc(), 0, 0, 30, 30, nullptr, false));
    for (int y = 0; y < 30; y += 3) {
      for (int x = 0; x < 30; ++x) {
        ASSERT_EQ(painttest::PixelAt(ours, x, y), painttest::PixelAt(codec, x, y))
            << mode << " at " << x << "," << y;
      }
    }
    // Half-transparent blue over white.
    const uint32_t blended = painttest::PixelAt(ours, 20, 5);
    EXPECT_NEAR(static_cast<int>(blended >> 16), 127, 2);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 227, 2);
  }
}

// A frame strip shows the frame its index names, also after the index changes.
TEST(ImageModes, FrameStripFollowsItsFrameIndex) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"18\" Height=\"15\"><Image ID=\"Pic\" Rect=\"0,0,18,15\" Repeat=\"Frame\" "
      "FrameCount=\"3\" Source=\"@/strip.png\"/></Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto* image = skin.Find<VELL::ImageElement>("Pic");
  ASSERT_NE(image, nullptr);
  for (int index : {0, 1, 2}) {
    image->SetFrameIndex(index);
    auto surface = painttest::Render(skin, 18, 15);
    ASSERT_NE(surface, nullptr);
    const std::string expected =
        magick::Run({kPictures + "/strip.png", "-crop", "18x15+" + std::to_string(18 * index) + "+0",
                     "+repage", "-depth", "8", "rgba:-"});
    EXPECT_TRUE(painttest::SameAsRgba(*surface, expected, 18, 15)) << "frame " << index;
  }
}

// Missing and undecodable pictures draw nothing and break nothing.
TEST(ImageModes, MissingPicturesDrawNothing) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"40\" Height=\"20\" Style=\"background-color:#102030\">"
      "<Image Rect=\"0,0,20,20\" Repeat=\"center\" Source=\"@/broken.png\"/>"
      "<Image Rect=\"20,0,20,20\" Repeat=\"x\" Source=\"@/absent.png\"/></Window></Vell>");
  auto surface = painttest::Render(skin, 40, 20);
  ASSERT_NE(surface, nullptr);
  for (int x = 0; x < 40; x += 3) EXPECT_EQ(painttest::PixelAt(*surface, x, 10), 0x102030u) << x;
}

// Every mode side by side, and the small targets, in one committed picture.
TEST(ImageModes, GoldenRenderOfEveryMode) {
  painttest::Skin skin = painttest::LoadSkin(kPictures + "/modes.xml");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 300, 160);
  ASSERT_NE(surface, nullptr);
  platform::FlushBitmap(surface->Bitmap());
  int stride = 0;
  const uint8_t* bits = platform::GetBitmapBits(surface->Bitmap(), &stride);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(bits, 300, 160, stride, painttest::kGolden + "/modes.png", 2));
}

}  // namespace
