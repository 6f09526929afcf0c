// A list places its visible children in a row or a column, without gaps.
#include <vector>

#include "skin/elements/ListElement.h"

namespace VELL {
namespace {

std::vector<Drawable*> VisibleChildren(const Element& parent) {
  std::vector<Drawable*> visible;
  for (const auto& element : parent.Children()) {
    auto* child = dynamic_cast<Drawable*>(element.get());
    if (child != nullptr && child->IsVisible()) visible.push_back(child);
  }
  return visible;
}

Rect Placed(int left, int top, const Rect& size) {
  return Rect{left, top, WrapAdd(left, size.Width()), WrapAdd(top, size.Height())};
}

}  // namespace

bool ListElement::Initialize() {
  // The children are placed before they initialise, so that what they do
  // at initialisation (a button taking its natural size) starts from there.
  LayoutChildren();
  return Container::Initialize();
}

void ListElement::SetRect(const Rect& rect) {
  Container::SetRect(rect);
  LayoutChildren();
}

void ListElement::LayoutChildren() {
  if (layout_ == kLayoutNone) return;
  const Rect content = ContentRect();
  const int cw = content.Width();
  const int ch = content.Height();
  const std::vector<Drawable*> children = VisibleChildren(*this);
  if (layout_ == kLayoutHorizontal) {
    int total = 0;
    for (const Drawable* child : children) total = WrapAdd(total, child->GetRect().Width());
    int x = 0;
    if (align_children_ == kAlignRight) x = WrapSub(cw, total);
    else if (align_children_ == kAlignCenter) x = WrapSub(cw, total) / 2;
    for (Drawable* child : children) {
      const Rect rect = child->GetRect();
      child->SetRect(Placed(x, WrapSub(ch, rect.Height()) / 2, rect));
      x = WrapAdd(x, rect.Width());
    }
    return;
  }
  int y = 0;
  int x = 0;  // other alignments keep the previous child's column
  for (Drawable* child : children) {
    const Rect rect = child->GetRect();
    if (align_children_ == kAlignLeft) x = 0;
    else if (align_children_ == kAlignRight) x = WrapSub(cw, rect.Width());
    else if (align_children_ == kAlignCenter) x = WrapSub(cw, rect.Width()) / 2;
    child->SetRect(Placed(x, y, rect));
    y = WrapAdd(y, rect.Height());
  }
}

}  // namespace VELL
