// The committed pictures are what tessel-art draws, they have the sizes and
// frame layouts the windows cut them by, and the shapes survive the way the
// windows stretch them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "resources/art/Pictures.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/PinnedFonts.h"

namespace art {
namespace {

const std::string kPictures = TESSEL_SOURCE_DIR "/resources/pictures/";

// A rendered picture as 32-bit colour (alpha 255 for the opaque ones).
struct Pixels {
  explicit Pixels(const PictureSpec& spec) {
    PinFonts(TESSEL_SOURCE_DIR "/platform/draw/testdata/fonts.conf");
    cairo_surface_t* drawn = Render(spec);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, drawn, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(drawn);
    cairo_surface_flush(surface);
  }
  ~Pixels() { cairo_surface_destroy(surface); }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  const std::uint8_t* Data() const { return cairo_image_surface_get_data(surface); }
  int Stride() const { return cairo_image_surface_get_stride(surface); }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  // Premultiplied 0xAARRGGBB.
  std::uint32_t At(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(Data() + y * Stride() + x * 4);
  }
  static int R(std::uint32_t p) { return (p >> 16) & 0xFF; }
  static int G(std::uint32_t p) { return (p >> 8) & 0xFF; }
  static int B(std::uint32_t p) { return p & 0xFF; }
  static int A(std::uint32_t p) { return p >> 24; }
  cairo_surface_t* surface;
};

bool IsKey(std::uint32_t p) { return Pixels::R(p) == 255 && Pixels::G(p) <= 16 && Pixels::B(p) == 255; }

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return d;
}

// Mean difference per pixel between two frames of a strip, over all channels.
double FrameDistance(const Pixels& p, int frame_width, int a, int b) {
  double sum = 0;
  for (int y = 0; y < p.Height(); ++y) {
    for (int x = 0; x < frame_width; ++x) sum += ChannelDistance(p.At(a * frame_width + x, y), p.At(b * frame_width + x, y));
  }
  return sum / (frame_width * p.Height());
}

TEST(Pictures, CommittedFilesAreWhatTheGeneratorDraws) {
  for (const PictureSpec& spec : Catalogue()) {
    SCOPED_TRACE(spec.file);
    Pixels pixels(spec);
    // Same fonts and the same Cairo give the same pixels; the small tolerance
    // and the few pixels allowed beyond it absorb another rasteriser build's
    // rounding in antialiased edges, not a change of colour or shape.
    EXPECT_TRUE(testsupport::MatchesGoldenImage(pixels.Data(), pixels.Width(), pixels.Height(), pixels.Stride(),
                                                kPictures + spec.file, 8, spec.width * spec.height / 100));
  }
}

TEST(Pictures, TheManifestListsExactlyTheCatalogue) {
  std::ifstream manifest(TESSEL_SOURCE_DIR "/resources/tessel.manifest");
  ASSERT_TRUE(manifest.good());
  std::map<int, std::string> listed;
  const std::regex line(R"(^\s*(\d+)\s+PNG\s+pictures/(\S+)\s*$)");
  for (std::string text; std::getline(manifest, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line)) listed[std::stoi(m[1])] = m[2];
  }
  std::map<int, std::string> drawn;
  for (const PictureSpec& spec : Catalogue()) drawn[spec.number] = spec.file;
  EXPECT_EQ(listed, drawn);
}

// The sizes the windows rely on: they place, slice and stretch by them.
TEST(Pictures, HaveTheSizesTheWindowsCutThemBy) {
  struct Size {
    int number, width, height;
  } const kSizes[] = {
      {132, 85, 20}, {133, 18, 18}, {134, 18, 18}, {135, 18, 18}, {136, 18, 18}, {137, 18, 18},
      {138, 5, 5},   {139, 5, 5},   {201, 5, 5},   {203, 5, 5},   {141, 12, 12}, {142, 12, 12},
      {143, 12, 12}, {144, 143, 17}, {204, 2, 13}, {205, 2, 13},  {147, 96, 22}, {149, 96, 22},
      {148, 144, 36}, {212, 72, 12}, {211, 14, 22}, {153, 54, 15}, {154, 54, 15}, {155, 54, 15},
      {207, 80, 17}, {208, 86, 17}, {210, 86, 17}, {157, 13, 14}, {158, 12, 13}, {160, 14, 15},
      {163, 12, 12}, {216, 32, 32}, {217, 32, 32},
  };
  for (const Size& size : kSizes) {
    const PictureSpec* spec = FindPicture(size.number);
    ASSERT_NE(spec, nullptr) << size.number;
    EXPECT_EQ(spec->width, size.width) << size.number;
    EXPECT_EQ(spec->height, size.height) << size.number;
  }
  // The field frame is stretched over every field; it must not be larger than the smallest.
  EXPECT_LE(FindPicture(164)->width, 115);
  EXPECT_LE(FindPicture(164)->height, 21);
}

// Every state of a strip looks different from the others, and the disabled
// face is the quietest: less contrast between its border and its face.
TEST(Pictures, StateFramesAreVisiblyDifferent) {
  struct Strip {
    int number, frames;
  } const kStrips[] = {{147, 4}, {148, 4}, {149, 4}, {153, 3}, {154, 3}, {155, 3}, {212, 6}};
  for (const Strip& strip : kStrips) {
    const PictureSpec& spec = *FindPicture(strip.number);
    SCOPED_TRACE(spec.file);
    ASSERT_EQ(spec.width % strip.frames, 0);
    Pixels pixels(spec);
    const int fw = spec.width / strip.frames;
    for (int a = 0; a < strip.frames; ++a) {
      for (int b = a + 1; b < strip.frames; ++b) {
        EXPECT_GT(FrameDistance(pixels, fw, a, b), 6.0) << "frames " << a << " and " << b;
      }
    }
  }
  for (int number : {147, 148, 149}) {
    const PictureSpec& spec = *FindPicture(number);
    Pixels pixels(spec);
    const int fw = spec.width / 4, mid = spec.height / 2;
    auto contrast = [&](int frame) {
      return ChannelDistance(pixels.At(frame * fw, mid), pixels.At(frame * fw + fw / 2, mid));
    };
    EXPECT_LT(contrast(3), contrast(0)) << spec.file;
    EXPECT_LT(contrast(3), contrast(1)) << spec.file;
  }
}

// Button strips are drawn as left slice, stretched middle, right slice (a
// third of a frame each): the middle must not change along a row.
TEST(Pictures, ButtonMiddlesStretchWithoutSeams) {
  for (int number : {147, 148, 149}) {
    const PictureSpec& spec = *FindPicture(number);
    SCOPED_TRACE(spec.file);
    Pixels pixels(spec);
    const int fw = spec.width / 4, s = fw / 3;
    for (int frame = 0; frame < 4; ++frame) {
      for (int y = 0; y < spec.height; ++y) {
        for (int x = frame * fw + s; x < frame * fw + 2 * s; ++x) {
          ASSERT_LE(ChannelDistance(pixels.At(x, y), pixels.At(frame * fw + s, y)), 4)
              << "frame " << frame << " at " << x << "," << y;
        }
      }
    }
  }
}

// Window backgrounds are drawn in nine-grid mode: corners at their own size,
// edges stretched, the middle left to the window's back colour; the window
// shape is cut from the magenta key in the corners.
TEST(Pictures, DialogBackgroundsKeyOnlyTheirCornersAndStretchCleanly) {
  for (int number : {151, 159}) {
    const PictureSpec& spec = *FindPicture(number);
    SCOPED_TRACE(spec.file);
    ASSERT_TRUE(spec.opaque);
    Pixels pixels(spec);
    const int w = spec.width, h = spec.height, a = w / 3, b = h / 3;
    int keyed[4] = {};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = pixels.At(x, y);
        ASSERT_EQ(Pixels::A(p), 255);
        const bool in_corner = (x < a || x >= w - a) && (y < b || y >= h - b);
        if (IsKey(p)) {
          ASSERT_TRUE(in_corner) << "key outside the corners at " << x << "," << y;
          ++keyed[(x >= w - a) + 2 * (y >= h - b)];
        } else {
          // No pink fringe: what is not cut away must not be near the key.
          ASSERT_FALSE(Pixels::R(p) > 200 && Pixels::B(p) > 200 && Pixels::G(p) < 120) << x << "," << y;
        }
      }
    }
    for (int corner = 0; corner < 4; ++corner) EXPECT_GE(keyed[corner], 3) << "corner " << corner;
    EXPECT_TRUE(IsKey(pixels.At(0, 0)));
    EXPECT_TRUE(IsKey(pixels.At(w - 1, h - 1)));
    EXPECT_FALSE(IsKey(pixels.At(w / 2, 0)));
    EXPECT_FALSE(IsKey(pixels.At(0, h / 2)));
    // Top and bottom edges are stretched sideways, left and right edges downwards.
    for (int y = 0; y < h; ++y) {
      if (y >= b && y < h - b) continue;
      for (int x = a; x < w - a; ++x) ASSERT_EQ(pixels.At(x, y), pixels.At(a, y)) << x << "," << y;
    }
    for (int x = 0; x < w; ++x) {
      if (x >= a && x < w - a) continue;
      for (int y = b; y < h - b; ++y) ASSERT_EQ(pixels.At(x, y), pixels.At(x, b)) << x << "," << y;
    }
    // Where the edges meet the undrawn middle they show the back colour #F5F4F4.
    EXPECT_EQ(pixels.At(a - 1, h / 2) & 0xFFFFFF, 0xF5F4F4u);
    EXPECT_EQ(pixels.At(w - a, h / 2) & 0xFFFFFF, 0xF5F4F4u);
    EXPECT_EQ(pixels.At(w / 2, h - b) & 0xFFFFFF, 0xF5F4F4u);
    // The title bar ends above the first row the dialogs use (y 29).
    EXPECT_EQ(pixels.At(w / 2, 28) & 0xFFFFFF, 0xF5F4F4u);
  }
}

// The field frame is stretched to each field and only its outer ring shows
// around the edit box: the ring must be one colour, so it stays a line.
TEST(Pictures, FieldFrameRingIsUniform) {
  const PictureSpec& spec = *FindPicture(164);
  Pixels pixels(spec);
  const std::uint32_t ring = pixels.At(0, 0);
  for (int x = 0; x < spec.width; ++x) {
    EXPECT_EQ(pixels.At(x, 0), ring);
    EXPECT_EQ(pixels.At(x, spec.height - 1), ring);
  }
  for (int y = 0; y < spec.height; ++y) {
    EXPECT_EQ(pixels.At(0, y), ring);
    EXPECT_EQ(pixels.At(spec.width - 1, y), ring);
  }
  EXPECT_GT(ChannelDistance(ring, pixels.At(spec.width / 2, spec.height / 2)), 60);
}

// Pictures drawn over other things carry transparency where they are not
// drawn, so they sit on any background (thumbnails, grey panels, dialogs).
TEST(Pictures, OverlaysAreTransparentAroundTheirShapes) {
  for (int number : {133, 134, 135, 136, 137, 153, 154, 155, 158, 207, 208, 210, 211, 216, 217}) {
    const PictureSpec& spec = *FindPicture(number);
    SCOPED_TRACE(spec.file);
    Pixels pixels(spec);
    int clear = 0, solid = 0;
    for (int y = 0; y < spec.height; ++y) {
      for (int x = 0; x < spec.width; ++x) {
        clear += Pixels::A(pixels.At(x, y)) == 0;
        solid += Pixels::A(pixels.At(x, y)) == 255;
      }
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
  }
}

}  // namespace
}  // namespace art
