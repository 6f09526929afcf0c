// Text elements: one line ending in an ellipsis, several lines broken at
// words, the alignments and the colour.
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/elements/TextElement.h"
#include "skin/paint/tests/PaintTestSupport.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/PinnedFonts.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Where a render differs from white inside a rectangle.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};
Ink InkIn(const VELL::Surface& surface, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (painttest::PixelAt(surface, x, y) == kWhite) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// Rows of a rectangle that hold ink, as bands of consecutive rows.
int LineBands(const VELL::Surface& surface, int x0, int y0, int x1, int y1) {
  int bands = 0;
  bool previous = false;
  for (int y = y0; y < y1; ++y) {
    bool inked = false;
    for (int x = x0; x < x1 && !inked; ++x) inked = painttest::PixelAt(surface, x, y) != kWhite;
    if (inked && !previous) ++bands;
    previous = inked;
  }
  return bands;
}

constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog";

painttest::Skin TextSkin(const std::string& attributes, const std::string& text) {
  return painttest::LoadSkinText(
      "<Vell><Window Width=\"200\" Height=\"60\" Style=\"background-color:#FFFFFF\">"
      "<Text ID=\"T\" " +
      attributes + ">" + text + "</Text></Window></Vell>");
}

TEST(TextPaint, SingleLineThatDoesNotFitEndsInAnEllipsis) {
  painttest::Skin skin = TextSkin("Rect=\"10,10,90,20\"", kSentence);
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 200, 60);
  ASSERT_NE(surface, nullptr);
  // Nothing is drawn outside the element.
  EXPECT_FALSE(InkIn(*surface, 100, 0, 200, 60).any());
  const Ink ink = InkIn(*surface, 10, 10, 100, 30);
  ASSERT_TRUE(ink.any());
  // The last few inked columns are the ellipsis: low dots, not letters.
  const Ink tail = InkIn(*surface, ink.right - 6, 10, ink.right + 1, 30);
  EXPECT_LE(tail.bottom - tail.top, 2) << "tail rows " << tail.top << ".." << tail.bottom;
  EXPECT_GE(tail.top, ink.top + (ink.bottom - ink.top) / 2);
  // A text with room enough shows no ellipsis: it ends in a letter.
  painttest::Skin wide = TextSkin("Rect=\"10,10,180,20\"", "The quick brown fox");
  auto full = painttest::Render(wide, 200, 60);
  const Ink all = InkIn(*full, 10, 10, 190, 30);
  const Ink end = InkIn(*full, all.right - 3, 10, all.right + 1, 30);
  EXPECT_GT(end.bottom - end.top, 3);
  if (HasFailure()) {
    VELL::SavePng(*surface, ::testing::TempDir() + "ellipsis.png");
    VELL::SavePng(*full, ::testing::TempDir() + "no-ellipsis.png");
  }
}

TEST(TextPaint, MultiLineBreaksAtWords) {
  painttest::Skin skin = TextSkin("Rect=\"10,0,90,60\" MultiLine=\"true\"", kSentence);
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 200, 60);
  ASSERT_NE(surface, nullptr);
  EXPECT_GE(LineBands(*surface, 10, 0, 100, 60), 3);
  EXPECT_FALSE(InkIn(*surface, 100, 0, 200, 60).any());
  platform::FlushBitmap(surface->Bitmap());
  int stride = 0;
  const uint8_t* bits = platform::GetBitmapBits(surface->Bitmap(), &stride);
  EXPECT_TRUE(
      testsupport::MatchesGoldenImage(bits, 200, 60, stride, painttest::kGolden + "/text-wrap.png", 8, 4));
  // The same text on one line keeps to one line.
  painttest::Skin single = TextSkin("Rect=\"10,0,90,60\"", kSentence);
  auto one = painttest::Render(single, 200, 60);
  EXPECT_EQ(LineBands(*one, 10, 0, 100, 60), 1);
}

struct AlignCase {
  const char* attributes;
  int left_min, left_max;  // where the ink starts, in the 10..190 × 10..50 element
  int top_min, top_max;    // where the ink starts vertically
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlign, PlacesTheLineInsideTheRectangle) {
  const AlignCase& c = GetParam();
  painttest::Skin skin = TextSkin(std::string("Rect=\"10,10,180,40\" ") + c.attributes, "Hello");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 200, 60);
  const Ink ink = InkIn(*surface, 0, 0, 200, 60);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, c.left_min);
  EXPECT_LE(ink.left, c.left_max);
  EXPECT_GE(ink.top, c.top_min);
  EXPECT_LE(ink.top, c.top_max);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlign,
                         ::testing::Values(AlignCase{"", 10, 13, 20, 30},  // left, centred down
                                           AlignCase{"AlignText=\"right\"", 150, 189, 20, 30},  // right
                                           AlignCase{"AlignText=\"center\"", 80, 100, 20,
                                                     30},  // across the middle
                                           AlignCase{"AlignVText=\"top\"", 10, 13, 10, 15},     // top
                                           AlignCase{"AlignVText=\"bottom\"", 10, 13, 35, 49},  // bottom
                                           AlignCase{"AlignText=\"right\" MultiLine=\"true\"", 150, 189, 10,
                                                     15}));  // no vertical alignment

TEST(TextPaint, ColourComesFromTheColourReferenceAndIsBlackWithout) {
  for (auto [style, colour] :
       {std::pair<std::string, uint32_t>{"", 0x000000}, {"Style=\"font-color:#CC0000\"", 0xCC0000}}) {
    painttest::Skin skin = TextSkin("Rect=\"10,10,180,40\" " + style, "MMMM");
    ASSERT_NE(skin.window, nullptr);
    auto surface = painttest::Render(skin, 200, 60);
    // The darkest pixel (the middle of a stroke) is the text colour.
    uint32_t darkest = kWhite;
    int best = 3 * 255;
    for (int y = 10; y < 50; ++y) {
      for (int x = 10; x < 190; ++x) {
        const uint32_t p = painttest::PixelAt(*surface, x, y);
        const int sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        if (sum < best) best = sum, darkest = p;
      }
    }
    EXPECT_EQ(darkest, colour) << style;
  }
}

}  // namespace
