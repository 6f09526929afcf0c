// Where a two-pane splitter puts its bar and its panes, without a window.
#pragma once

#include "platform/window/WindowTypes.h"

namespace VELL {

struct SplitterPlaces {
  platform::RECT bar;
  platform::RECT panes[2];
};

// The bar of thickness `thickness` at `position` in `area`: a vertical bar
// (panes left and right) or, with `horizontal`, a horizontal one (panes above
// and below), the position counted from the far end (right or bottom) or
// from the near end (left or top).
SplitterPlaces LayoutSplitter(const platform::RECT& area, bool horizontal, int thickness, int position,
                              bool from_far_end);

// The coordinate of a point along the axis the bar moves on.
inline long AlongAxis(bool horizontal, long x, long y) { return horizontal ? y : x; }

}  // namespace VELL
