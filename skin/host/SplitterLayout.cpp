#include "skin/host/SplitterLayout.h"

namespace VELL {

SplitterPlaces LayoutSplitter(const platform::RECT& area, bool horizontal, int t, int p, bool from_far_end) {
  const LONG near_edge = horizontal ? area.top : area.left;
  const LONG far_edge = horizontal ? area.bottom : area.right;
  LONG from = 0, to = 0;
  if (from_far_end) {
    from = far_edge - p - t;
    to = far_edge - p;
  } else {
    // NOTE: counted from the near end the bar is one pixel thinner than its
    // thickness, except for the thinnest bars, which keep theirs.
    from = near_edge + p;
    to = t < 2 ? near_edge + p + t : near_edge + p + t - 1;
  }
  SplitterPlaces places;
  if (horizontal) {
    places.bar = platform::RECT{area.left, from, area.right, to};
    places.panes[0] = platform::RECT{area.left, area.top, area.right, from};
    places.panes[1] = platform::RECT{area.left, to, area.right, area.bottom};
  } else {
    places.bar = platform::RECT{from, area.top, to, area.bottom};
    places.panes[0] = platform::RECT{area.left, area.top, from, area.bottom};
    places.panes[1] = platform::RECT{to, area.top, area.right, area.bottom};
  }
  return places;
}

}  // namespace VELL
