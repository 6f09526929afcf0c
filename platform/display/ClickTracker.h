// Tells double clicks from single ones by our own timing, so that what counts
// as a double click does not depend on the display: the second press of the
// same button on the same window within the double-click time and distance,
// for windows whose class asks for double clicks (CS_DBLCLKS).
#pragma once

#include <cstdint>

#include "platform/window/WindowTypes.h"

namespace platform {

class ClickTracker {
 public:
  // Double-click time in milliseconds and the largest movement in pixels.
  ClickTracker(std::uint32_t timeMs = 400, int distance = 4) : timeMs_(timeMs), distance_(distance) {}

  // A press of `button` at screen (x, y) at `time` (milliseconds). Answers
  // whether it completes a double click; a double click starts no new one,
  // so a third press is a plain press again.
  bool Press(HWND hwnd, bool wantsDoubleClicks, int button, int x, int y, std::uint32_t time);
  // Forgets the last press (the window went away, or a drag began).
  void Reset() { hwnd_ = nullptr; }

 private:
  std::uint32_t timeMs_;
  int distance_;
  HWND hwnd_ = nullptr;
  int button_ = 0;
  int x_ = 0;
  int y_ = 0;
  std::uint32_t time_ = 0;
};

}  // namespace platform
