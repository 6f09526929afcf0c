// <Panel>: a nested container whose children anchor to its edges.
#pragma once

#include "skin/Container.h"

namespace VELL {

class PanelElement : public Container {
 public:
  // Resizes its children by the change of size, then stores the rectangle.
  void SetRect(const Rect& rect) override;
};

}  // namespace VELL
