// A progress bar's range and value.
#include <algorithm>

#include "skin/elements/ProgressElement.h"

namespace VELL {

void ProgressElement::SetMax(int max) {
  max_ = std::max(0, max);
  SetCurrent(current_);
}

void ProgressElement::SetCurrent(int current) {
  const int value = std::clamp(current, 0, max_);
  if (value == current_) return;
  current_ = value;
  Invalidate();
}

}  // namespace VELL
