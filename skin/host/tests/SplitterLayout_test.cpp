// Where the splitter's bar and panes go, from either end.
#include <gtest/gtest.h>

#include "skin/host/SplitterLayout.h"

namespace {

using platform::RECT;

// One row of the table: the axis, the bar's thickness, its distance from the chosen end, and the
// bar's expected start and end along that axis.
struct Case {
  const char* what;
  bool horizontal;
  int thickness, position;
  bool far_end;
  LONG from, to;
};

TEST(LayoutSplitter, PlacesTheBarFromEitherEnd) {
  const RECT area{0, 0, 600, 400};
  // In a 600×400 area the far-end bar ends at 600 − 170 = 430 and starts one thickness earlier, at
  // 426. The near-end bar starts at 170 and loses a pixel, so 4 gives 170…173. A thickness of 1
  // still gives one pixel, and 0 gives an empty bar.
  const Case cases[] = {
      {"far end", false, 4, 170, true, 426, 430},
      {"near end: one pixel thinner", false, 4, 170, false, 170, 173},
      {"near end, thickness 1 keeps it", false, 1, 170, false, 170, 171},
      {"near end, thickness 0", false, 0, 170, false, 170, 170},
      {"far end, thickness 1", false, 1, 170, true, 429, 430},
      {"horizontal far end", true, 4, 100, true, 296, 300},
      {"horizontal near end", true, 6, 100, false, 100, 105},
  };
  for (const Case& c : cases) {
    const VELL::SplitterPlaces places = VELL::LayoutSplitter(area, c.horizontal, c.thickness, c.position, c.far_end);
    // A horizontal bar spans vertically, so its top and bottom are compared; otherwise its left
    // and right.
    const LONG from = c.horizontal ? places.bar.top : places.bar.left;
    const LONG to = c.horizontal ? places.bar.bottom : places.bar.right;
    EXPECT_EQ(from, c.from) << c.what;
    EXPECT_EQ(to, c.to) << c.what;
    // The panes meet the bar on either side and keep the full other extent.
    EXPECT_EQ(c.horizontal ? places.panes[0].bottom : places.panes[0].right, c.from) << c.what;
    EXPECT_EQ(c.horizontal ? places.panes[1].top : places.panes[1].left, c.to) << c.what;
    // The second pane reaches the area's far edge, which is 400 high or 600 wide.
    EXPECT_EQ(c.horizontal ? places.panes[1].bottom : places.panes[1].right, c.horizontal ? 400 : 600) << c.what;
  }
}

TEST(LayoutSplitter, CountsFromTheAreaNotFromZero) {
  // The area starts at (10, 20), so its far edge is 610 and the bar spans 610 − 170 − 4 = 436 to
  // 440.
  const VELL::SplitterPlaces places = VELL::LayoutSplitter(RECT{10, 20, 610, 420}, false, 4, 170, true);
  EXPECT_EQ(places.bar.left, 436);
  EXPECT_EQ(places.bar.right, 440);
  EXPECT_EQ(places.bar.top, 20);
  EXPECT_EQ(places.panes[0].left, 10);
}

}  // namespace
