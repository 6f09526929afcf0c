// <List>: a row or column of children.
#pragma once

#include "skin/Container.h"

namespace VELL {

class ListElement : public Container {
 public:
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  // Lays the children out before they are initialised.
  bool Initialize() override;
  // Stores the rectangle and lays the children out for it.
  void SetRect(const Rect& rect) override;
  void Draw(Surface& surface) override;
  // Places the visible children in a row or a column.
  void LayoutChildren();
  int Layout() const { return layout_; }
  int AlignChildren() const { return align_children_; }

 protected:
  int layout_ = kLayoutHorizontal;
  int align_children_ = kAlignCenter;
};

}  // namespace VELL
