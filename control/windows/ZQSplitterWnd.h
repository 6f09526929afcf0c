// ZQSplitterWnd: the engine's two-pane splitter with Tessel's defaults: a
// thin 3-pixel bar whose halves and line are all in the system's button-face
// colour, so that the bar reads as a gap between the panes. Its owners
// recolour and widen it as they like.
#pragma once

#include "skin/host/VellSplitterWnd.h"

class ZQSplitterWnd : public VELL::VellSplitterWnd {
 public:
  static constexpr int kBarThickness = 3;

  ZQSplitterWnd();
};
