// The first frame of files made of several images, as a viewer shows it,
// checked against ImageMagick's composited ("coalesced") frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/MemoryPictureFile.h"
#include "codec/Picture.h"
#include "codec/gif/GifCodec.h"
#include "codec/gif/GifLzw.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/TempDir.h"

namespace {

// One image of a hand-made GIF: 4-colour local palette, indices row by row.
struct ImageSpec {
  int left, top, width, height;
  int transparent = -1;
  int disposal = 0;
  int delay = 0;
  uint8_t shade = 0;  // varies the palette so that every image has its own colours
};

void Put16(std::vector<uint8_t>& out, int v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }

// Writes a GIF with the given screen and images (each with a graphic control).
std::vector<uint8_t> BuildGif(int screen_width, int screen_height, const std::vector<ImageSpec>& images) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, screen_width);
  Put16(out, screen_height);
  out.insert(out.end(), {0x80, 0, 0});  // a 2-entry global table, background 0
  out.insert(out.end(), {10, 20, 30, 200, 210, 220});
  for (const ImageSpec& s : images) {
    out.insert(out.end(), {0x21, 0xF9, 4, uint8_t((s.disposal << 2) | (s.transparent >= 0 ? 1 : 0))});
    Put16(out, s.delay);
    out.insert(out.end(), {uint8_t(s.transparent < 0 ? 0 : s.transparent), 0, 0x2C});
    Put16(out, s.left);
    Put16(out, s.top);
    Put16(out, s.width);
    Put16(out, s.height);
    out.push_back(0x81);  // a local table of 4 entries
    for (int i = 0; i < 4; ++i)
      out.insert(out.end(), {uint8_t(s.shade + i * 60), uint8_t(255 - s.shade), uint8_t(i * 80)});
    std::vector<uint8_t> indices;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) indices.push_back(static_cast<uint8_t>((x / 2 + y) % 4));
    GifLzwEncoder encoder(2);
    encoder.Add(indices.data(), indices.size());
    std::vector<uint8_t> data = encoder.Finish();
    out.push_back(2);
    for (size_t at = 0; at < data.size(); at += 255) {
      size_t n = std::min<size_t>(255, data.size() - at);
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), data.begin() + at, data.begin() + at + n);
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

struct FrameCase {
  const char* name;
  int screen_width, screen_height;
  std::vector<ImageSpec> images;
  int reference_frame;  // ImageMagick's composited frame that a viewer shows first
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class GifFirstFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GifFirstFrameTest, ShowsWhatAViewerShows) {
  const FrameCase& c = GetParam();
  testsupport::TempDir dir;
  std::vector<uint8_t> bytes = BuildGif(c.screen_width, c.screen_height, c.images);
  std::string file = dir.WriteFile("in.gif", std::string(bytes.begin(), bytes.end())).string();
  std::string frames = (dir / "frame-%d.pam").string();
  ASSERT_TRUE(magick::Convert("'" + file + "' -coalesce '" + frames + "'"));
  magick::Image reference;
  ASSERT_TRUE(
      magick::Read((dir / ("frame-" + std::to_string(c.reference_frame) + ".pam")).string(), reference));

  GifCodec codec;
  MemoryPictureFile input(bytes.data(), bytes.size());
  ASSERT_TRUE(codec.Decode(input)) << codec.LastError();
  magick::Difference d = magick::Compare(codec, reference);
  EXPECT_EQ(codec.Width(), c.screen_width);
  EXPECT_EQ(codec.Height(), c.screen_height);
  EXPECT_TRUE(d.same_size);
  EXPECT_EQ(d.max, 0);
  EXPECT_EQ(d.alpha_max, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GifFirstFrameTest,
    ::testing::Values(
        // The "high colour" trick: four quarters, each with its own palette, no delay.
        FrameCase{"quarters_with_own_palettes",
                  16,
                  12,
                  {{0, 0, 8, 6, -1, 1, 0, 0},
                   {8, 0, 8, 6, -1, 1, 0, 40},
                   {0, 6, 8, 6, -1, 1, 0, 80},
                   {8, 6, 8, 6, -1, 1, 0, 120}},
                  3},
        // The frame ends at the first delay: the image after it is not shown.
        FrameCase{
            "stops_at_first_delay", 10, 10, {{0, 0, 10, 10, -1, 1, 50, 0}, {2, 2, 4, 4, -1, 1, 0, 90}}, 0},
        // Transparent pixels show what the earlier image drew.
        FrameCase{"transparency_over_earlier_image",
                  10,
                  8,
                  {{0, 0, 10, 8, -1, 1, 0, 0}, {3, 1, 6, 6, 2, 1, 0, 100}},
                  1},
        // Disposal to the background clears the image's rectangle before the next one.
        FrameCase{"restore_background",
                  12,
                  8,
                  {{0, 0, 12, 8, -1, 1, 0, 0}, {2, 2, 6, 4, -1, 2, 0, 70}, {4, 0, 6, 8, 1, 1, 0, 140}},
                  2},
        // Disposal to the previous canvas takes the image away again.
        FrameCase{"restore_previous",
                  12,
                  8,
                  {{0, 0, 12, 8, -1, 1, 0, 0}, {1, 1, 8, 5, -1, 3, 0, 70}, {5, 3, 6, 5, 0, 1, 0, 140}},
                  2},
        // Parts outside the logical screen are clipped, not added to the picture.
        FrameCase{"clipped_to_screen", 10, 10, {{0, 0, 10, 10, -1, 1, 0, 0}, {6, 7, 9, 8, -1, 1, 0, 50}}, 1},
        FrameCase{"single_image_reaching_outside", 10, 6, {{0, 0, 14, 9, -1, 1, 0, 0}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An image of no width or height is skipped; the file still shows the others.
TEST(GifFirstFrame, EmptyImagesAreSkipped) {
  std::vector<uint8_t> bytes =
      BuildGif(8, 8, {{0, 0, 0, 5, -1, 1, 0, 0}, {0, 0, 8, 8, -1, 1, 0, 30}, {2, 2, 6, 0, -1, 1, 0, 60}});
  Picture picture;
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size(), kImageGif)) << picture.LastError();
  EXPECT_EQ(picture.Width(), 8);
  EXPECT_EQ(picture.Height(), 8);
  uint8_t rgba[4];
  picture.PixelRgba(2, 0, rgba);  // index 1 of the second image's palette (shade 30)
  EXPECT_EQ(rgba[0], 90);
  EXPECT_EQ(rgba[1], 225);

  std::vector<uint8_t> only_empty = BuildGif(8, 8, {{0, 0, 0, 0, -1, 1, 0, 0}});
  GifCodec codec;
  MemoryPictureFile file(only_empty.data(), only_empty.size());
  EXPECT_FALSE(codec.Decode(file));
  EXPECT_EQ(codec.LastError(), "GIF: no image");
}

// Size limits hold for the screen and for each image, composited or not.
TEST(GifFirstFrame, SizeLimits) {
  struct Case {
    const char* name;
    int screen_width, screen_height;
    std::vector<ImageSpec> images;
    int64_t max_pixels;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"screen_above_cap", 300, 300, {{0, 0, 4, 4}}, 256 * 256, "GIF: image too large"},
      {"image_above_cap", 100, 100, {{0, 0, 4, 4}, {0, 0, 300, 300}}, 256 * 256, "GIF: image too large"},
      {"screen_above_limits", 65535, 65535, {{0, 0, 4, 4}}, INT64_MAX, "GIF: image too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = BuildGif(c.screen_width, c.screen_height, c.images);
    GifCodec codec;
    codec.SetMaxCanvasPixels(c.max_pixels);
    MemoryPictureFile file(bytes.data(), bytes.size());
    EXPECT_FALSE(codec.Decode(file));
    EXPECT_EQ(codec.LastError(), c.error);
    EXPECT_FALSE(codec.HasPixels());
  }
}

// A screen of no size (written by careless tools) takes the images' extent.
TEST(GifFirstFrame, ScreenWithoutSizeTakesTheImages) {
  std::vector<uint8_t> bytes = BuildGif(0, 0, {{0, 0, 7, 5, -1, 1, 0, 0}, {3, 2, 6, 6, -1, 1, 0, 90}});
  Picture picture;
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size(), kImageGif)) << picture.LastError();
  EXPECT_EQ(picture.Width(), 9);
  EXPECT_EQ(picture.Height(), 8);
}

}  // namespace
