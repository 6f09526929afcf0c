// Where the drawn buttons put their pictures: the state shown, the slices of a
// strip on buttons of the product's sizes, radio frames and an icon beside
// the caption.
#include "control/widgets/ZQButtonLayout.h"

#include <gtest/gtest.h>

namespace zq_button {
namespace {

using platform::RECT;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult Is(const RECT& actual, const RECT& expected) {
  if (Same(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.left << "," << actual.top << ")-(" << actual.right << "," << actual.bottom
         << ") instead of (" << expected.left << "," << expected.top << ")-(" << expected.right << ","
         << expected.bottom << ")";
}

TEST(ZQButtonLayoutTest, PressedWinsOverDisabledAndDisabledOverHover) {
  struct Case {
    bool pushed, enabled, inside;
    State expected;
  } cases[] = {
      {false, true, false, kNormal},   {false, true, true, kHover},      {true, true, true, kPressed},
      {false, false, true, kDisabled}, {false, false, false, kDisabled}, {true, false, false, kPressed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateOf(c.pushed, c.enabled, c.inside), c.expected)
        << "pushed " << c.pushed << " enabled " << c.enabled << " inside " << c.inside;
  }
}

TEST(ZQButtonLayoutTest, CapsKeepTheirWidthAndTheMiddleStretchesOverTheRest) {
  struct Case {
    const char* what;
    int image_width, image_height;
    State state;
    RECT client;
    RECT source[3], target[3];
  } cases[] = {
      // The add button: 96 × 22 strip (24-pixel frames, 8-pixel caps) on 60 × 22, hovered.
      {"add",
       96,
       22,
       kHover,
       RECT{0, 0, 60, 22},
       {RECT{24, 0, 32, 22}, RECT{32, 0, 40, 22}, RECT{40, 0, 48, 22}},
       {RECT{0, 0, 8, 22}, RECT{8, 0, 52, 22}, RECT{52, 0, 60, 22}}},
      // The start button: 144 × 36 (36-pixel frames, 12-pixel caps) on 124 × 36, disabled.
      {"start",
       144,
       36,
       kDisabled,
       RECT{0, 0, 124, 36},
       {RECT{108, 0, 120, 36}, RECT{120, 0, 132, 36}, RECT{132, 0, 144, 36}},
       {RECT{0, 0, 12, 36}, RECT{12, 0, 112, 36}, RECT{112, 0, 124, 36}}},
      // A frame not divisible by three: the right cap still ends at the frame's edge.
      {"odd frame",
       80,
       20,
       kPressed,
       RECT{0, 0, 50, 30},
       {RECT{40, 0, 46, 20}, RECT{46, 0, 54, 20}, RECT{54, 0, 60, 20}},
       {RECT{0, 0, 6, 30}, RECT{6, 0, 44, 30}, RECT{44, 0, 50, 30}}},
      // Narrower than two caps: no middle, the caps overlap.
      {"narrow",
       96,
       22,
       kNormal,
       RECT{0, 0, 10, 22},
       {RECT{0, 0, 8, 22}, RECT{8, 0, 16, 22}, RECT{16, 0, 24, 22}},
       {RECT{0, 0, 8, 22}, RECT{8, 0, 8, 22}, RECT{2, 0, 10, 22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto slices = ThreeSlices(c.image_width, c.image_height, c.state, c.client);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Is(slices[i].source, c.source[i])) << "source of slice " << i;
      EXPECT_TRUE(Is(slices[i].target, c.target[i])) << "target of slice " << i;
    }
  }
}

TEST(ZQButtonLayoutTest, RadioFramesFollowTheStateAndTheCheck) {
  struct Case {
    State state;
    bool checked;
    int frame;
  } cases[] = {
      {kNormal, false, 0},
      {kHover, false, 1},
      {kPressed, false, 2},
      {kNormal, true, 3},
      {kHover, true, 4},
      {kPressed, true, 5},
      // The strip has no disabled frames: a disabled radio shows its normal
      // look instead of a checked frame (or one past the strip).
      {kDisabled, false, 0},
      {kDisabled, true, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RadioFrame(c.state, c.checked), c.frame) << "state " << c.state << " checked " << c.checked;
  }
  // Frame 4 of the 72 × 12 strip, at its own width, stretched to a 16-pixel button.
  Slice slice = RadioSlice(72, 12, 4, RECT{0, 0, 80, 16});
  EXPECT_TRUE(Is(slice.source, RECT{48, 0, 60, 12}));
  EXPECT_TRUE(Is(slice.target, RECT{0, 0, 12, 16}));
}

TEST(ZQButtonLayoutTest, AnIconAndItsCaptionAreCentredTogether) {
  // "添加" on the 60 × 22 add button with the 12 × 13 icon: 24 pixels of text.
  IconAndText placed = PlaceIconAndText(RECT{0, 0, 60, 22}, platform::SIZE{12, 13}, 24);
  EXPECT_TRUE(Is(placed.icon, RECT{9, 4, 21, 17}));
  EXPECT_TRUE(Is(placed.text, RECT{26, 0, 60, 22}));
}

}  // namespace
}  // namespace zq_button
