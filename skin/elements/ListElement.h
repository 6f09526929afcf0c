// <List>: a row or column of children.
#pragma once

#include "skin/Container.h"

namespace VELL {

class ListElement : public Container {
 public:
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  int Layout() const { return layout_; }
  int AlignChildren() const { return align_children_; }

 protected:
  int layout_ = kLayoutHorizontal;
  int align_children_ = kAlignCenter;
};

}  // namespace VELL
