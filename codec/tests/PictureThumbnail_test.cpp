#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "codec/Picture.h"
#include "codec/ShrinkingRowSink.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/TempDir.h"

namespace {

// Fits into a box of 83 × 83 by one factor, as the picture items do.
void FitInto83(int width, int height, int& canvas_width, int& canvas_height) {
  if (width <= 83 && height <= 83) {
    canvas_width = width, canvas_height = height;
  } else if (height < width) {
    canvas_width = 83, canvas_height = std::max(1, height * 83 / width);
  } else {
    canvas_width = std::max(1, width * 83 / height), canvas_height = 83;
  }
}

struct StreamCase {
  const char* name;
  int width, height;
  const char* options;  // ImageMagick options, or a format prefix ending in ':'
  int type;             // the type the caller names
  void (*fit)(int, int, int&, int&);
};

void FixedCanvas(int, int, int& canvas_width, int& canvas_height) { canvas_width = 90, canvas_height = 70; }

// Writes the test pattern as a file through ImageMagick.
std::string WritePattern(const testsupport::TempDir& dir, const StreamCase& c) {
  std::string source = (dir / "source.pam").string(), file = (dir / "photo.jpg").string();
  EXPECT_TRUE(magick::WritePam(source, magick::Pattern(c.width, c.height, false), false));
  std::string options = c.options;
  if (options.back() != ':') options += ' ';  // a format prefix goes right before the name
  EXPECT_TRUE(magick::Convert("'" + source + "' " + options + "'" + file + "'"));
  return file;
}

// Decodes whole and fits: the plain road that LoadOntoCanvas must agree with.
Picture WholeThenFitted(const std::string& file, int type, void (*fit)(int, int, int&, int&)) {
  Picture whole;
  EXPECT_TRUE(whole.LoadFromFile(file, type));
  int canvas_width = 0, canvas_height = 0;
  fit(whole.Width(), whole.Height(), canvas_width, canvas_height);
  EXPECT_TRUE(whole.ShrinkOntoCanvas(canvas_width, canvas_height, CanvasColour{255, 255, 255}));
  return whole;
}

// Fits through LoadOntoCanvas and checks what must match the whole road
// whatever the decoder did: the remembered size and the canvas size.
void ExpectSameSizes(const std::string& file, const StreamCase& c, CanvasColour colour, const Picture& whole,
                     Picture& streamed) {
  int source_width = 0, source_height = 0;
  ASSERT_TRUE(streamed.LoadOntoCanvas(file, c.type, c.fit, colour, &source_width, &source_height));
  EXPECT_EQ(source_width, c.width);
  EXPECT_EQ(source_height, c.height);
  ASSERT_EQ(streamed.Width(), whole.Width());
  ASSERT_EQ(streamed.Height(), whole.Height());
}

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class LoadOntoCanvasTest : public ::testing::TestWithParam<StreamCase> {};

// Pictures too small to be shrunk in the decoder give exactly the pixels of
// decoding whole and then fitting: every kind of JPEG, pictures that need no
// shrinking, a fixed canvas that leaves borders, and a PNG named as a JPEG.
TEST_P(LoadOntoCanvasTest, SameAsDecodingWholeThenFitting) {
  const StreamCase& c = GetParam();
  testsupport::TempDir dir;
  std::string file = WritePattern(dir, c);
  Picture whole = WholeThenFitted(file, c.type, c.fit);
  Picture streamed;
  ExpectSameSizes(file, c, CanvasColour{255, 255, 255}, whole, streamed);
  if (HasFatalFailure()) return;
  for (int y = 0; y < whole.Height(); ++y)
    ASSERT_EQ(std::memcmp(streamed.Row(y), whole.Row(y), whole.Width() * 3), 0) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadOntoCanvasTest,
    ::testing::Values(StreamCase{"wide", 300, 200, "-quality 90", kImageJpeg, FitInto83},
                      StreamCase{"tall", 120, 320, "-quality 90", kImageJpeg, FitInto83},
                      StreamCase{"grey", 300, 200, "-colorspace Gray", kImageJpeg, FitInto83},
                      StreamCase{"cmyk", 300, 200, "-colorspace CMYK", kImageJpeg, FitInto83},
                      StreamCase{"small", 60, 40, "-quality 90", kImageJpeg, FitInto83},
                      StreamCase{"borders", 170, 100, "-quality 90", kImageJpeg, FixedCanvas},
                      StreamCase{"png_named_jpg", 500, 400, "png:", kImageJpeg, FitInto83},
                      StreamCase{"by_detection", 200, 150, "-quality 80", kImageUnknown, FitInto83}),
    [](const auto& info) { return std::string(info.param.name); });

// Large JPEGs are shrunk in the decoder: the canvas, the place of the picture
// on it and the remembered size stay those of the full picture.
class ShrunkInTheDecoderTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ShrunkInTheDecoderTest, KeepsTheSizesOfTheWholeRoad) {
  const StreamCase& c = GetParam();
  testsupport::TempDir dir;
  std::string file = WritePattern(dir, c);
  Picture whole = WholeThenFitted(file, c.type, c.fit);
  Picture streamed;
  ExpectSameSizes(file, c, CanvasColour{1, 254, 3}, whole, streamed);
  if (HasFatalFailure()) return;
  // Borders of the canvas colour exactly where the whole road leaves them.
  for (int y = 0; y < whole.Height(); ++y)
    for (int x = 0; x < whole.Width(); ++x) {
      uint8_t ours[4], theirs[4];
      streamed.PixelRgba(x, y, ours);
      whole.PixelRgba(x, y, theirs);
      bool ours_border = ours[0] == 1 && ours[1] == 254 && ours[2] == 3;
      bool theirs_border = theirs[0] == 255 && theirs[1] == 255 && theirs[2] == 255;
      ASSERT_EQ(ours_border, theirs_border) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShrunkInTheDecoderTest,
    ::testing::Values(StreamCase{"wide_by_8", 1500, 1000, "-quality 90", kImageJpeg, FitInto83},
                      StreamCase{"tall_by_8", 600, 1600, "-quality 90", kImageJpeg, FitInto83},
                      StreamCase{"grey_by_2", 500, 400, "-colorspace Gray", kImageJpeg, FitInto83},
                      StreamCase{"cmyk_by_8", 1500, 1000, "-colorspace CMYK", kImageJpeg, FitInto83},
                      StreamCase{"borders_by_4", 850, 500, "-quality 90", kImageJpeg, FixedCanvas}),
    [](const auto& info) { return std::string(info.param.name); });

// The reduction asked of the decoder: the largest that leaves at least twice
// the fitted size on both sides.
TEST(ShrinkingRowSink, AsksForTheLargestReductionLeavingTwiceTheFittedSize) {
  struct Case {
    int width, height, factor;
  };
  const std::vector<Case> cases = {
      {4000, 3000, 8},  // 500 × 375 for 83 × 62
      {1328, 996, 8},   // 166 × 125 for 82 × 62
      {1312, 984, 4},   // 123 rows at 1/8 are one short of twice 62
      {640, 480, 2},   {800, 600, 4},   {320, 240, 1},  {83, 83, 1},
      {60, 40, 1},     {3000, 4000, 8}, {30000, 20, 8},  // 83 × 1 needs only two of the three rows left at
                                                         // 1/8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ShrinkingRowSink sink(FitInto83, CanvasColour{});
    EXPECT_EQ(sink.ShrinkFactor(c.width, c.height), c.factor);
  }
}

// A photograph's thumbnail is at least as close to ImageMagick's (default
// filter, from the full picture) as decoding whole and resampling.
TEST(LoadOntoCanvas, ThumbnailsOfPhotographsAsGoodAsFromTheWholePicture) {
  testsupport::TempDir dir;
  for (const char* name : {"meadow.jpg", "sunset.jpg", "西湖.jpg", "sky.png", "tiles.bmp"}) {
    SCOPED_TRACE(name);
    std::string file = (dir / "photo.jpg").string();
    ASSERT_TRUE(magick::Convert("'" TESSEL_SOURCE_DIR "/resources/samples/" + std::string(name) +
                                "' -quality 92 '" + file + "'"));
    Picture today = WholeThenFitted(file, kImageJpeg, FitInto83);
    Picture ours;
    ASSERT_TRUE(ours.LoadOntoCanvas(file, kImageJpeg, FitInto83, CanvasColour{255, 255, 255}));
    ASSERT_EQ(ours.Width(), today.Width());
    ASSERT_EQ(ours.Height(), today.Height());
    std::string size = std::to_string(ours.Width()) + "x" + std::to_string(ours.Height()) + "!";
    magick::Image reference;
    ASSERT_TRUE(magick::Convert("'" + file + "' -resize " + size + " '" + (dir / "ref.pam").string() + "'"));
    ASSERT_TRUE(magick::Read((dir / "ref.pam").string(), reference));
    double ours_psnr = magick::Psnr(ours, reference), today_psnr = magick::Psnr(today, reference);
    RecordProperty(name, std::to_string(ours_psnr) + " dB against " + std::to_string(today_psnr) + " dB");
    EXPECT_GE(ours_psnr, today_psnr);
  }
}

TEST(LoadOntoCanvas, UnreadableFileAndBadCanvas) {
  testsupport::TempDir dir;
  std::filesystem::path junk = dir.WriteFile("junk.jpg", "not a picture");
  Picture picture;
  EXPECT_FALSE(picture.LoadOntoCanvas(junk.string(), kImageJpeg, FitInto83, CanvasColour{}));
  EXPECT_FALSE(picture.HasPixels());
  Picture good = magick::ToPicture(magick::Pattern(100, 100, false), false);
  std::string file = (dir / "good.jpg").string();
  ASSERT_TRUE(good.SaveToFile(file, kImageJpeg));
  auto zero = [](int, int, int& w, int& h) { w = 0, h = 0; };
  EXPECT_FALSE(picture.LoadOntoCanvas(file, kImageJpeg, zero, CanvasColour{}));
  EXPECT_FALSE(picture.HasPixels());
}

}  // namespace
