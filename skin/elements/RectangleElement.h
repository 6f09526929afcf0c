// <Rectangle>: a box filled with its colour and drawn with its border.
#pragma once

#include "skin/Drawable.h"

namespace VELL {

class RectangleElement : public Drawable {
 public:
  void Draw(Surface& surface) override;
};

}  // namespace VELL
