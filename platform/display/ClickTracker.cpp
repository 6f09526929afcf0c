// Double clicks by our own timing.
#include "platform/display/ClickTracker.h"

#include <cstdlib>

namespace platform {

bool ClickTracker::Press(HWND hwnd, bool wantsDoubleClicks, int button, int x, int y, std::uint32_t time) {
  // NOTE: unsigned subtraction keeps working when the display's clock wraps.
  bool isDouble = wantsDoubleClicks && hwnd_ == hwnd && button_ == button && time - time_ <= timeMs_ &&
                  std::abs(x - x_) <= distance_ && std::abs(y - y_) <= distance_;
  if (isDouble) {
    hwnd_ = nullptr;
    return true;
  }
  hwnd_ = hwnd;
  button_ = button;
  x_ = x;
  y_ = y;
  time_ = time;
  return false;
}

}  // namespace platform
