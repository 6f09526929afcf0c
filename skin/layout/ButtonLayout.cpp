// A button lays its parts out with Space between them and sizes itself to
// what its parts need.
#include <algorithm>

#include "skin/elements/ButtonElement.h"

namespace VELL {
namespace {

Rect SizeOf(const Element* part, int default_width, int default_height) {
  if (const auto* drawable = dynamic_cast<const Drawable*>(part)) return drawable->GetRect();
  return Rect{0, 0, default_width, default_height};
}

}  // namespace

bool ButtonElement::Initialize() {
  // The parts first: images and texts take their sizes when they initialise.
  if (!Container::Initialize()) return false;
  if (layout_ != kLayoutNone) ResizeToNaturalSize();
  if (!tooltip_.empty()) SetTooltip(tooltip_);
  return true;
}

void ButtonElement::SetRect(const Rect& rect) {
  if (layout_ == kLayoutNone) {
    // Without a layout the parts anchor to the button's edges like a panel's.
    const Rect old = rect_;
    Resize(WrapSub(rect.Width(), old.Width()), WrapSub(rect.Height(), old.Height()));
    Container::SetRect(rect);
    return;
  }
  Container::SetRect(rect);
  LayoutChildren();
}

void ButtonElement::LayoutChildren() {
  if (layout_ == kLayoutNone) return;
  const Rect content = ContentRect();
  const int cw = content.Width();
  const int ch = content.Height();
  int along = 0;
  int across = 0;  // other alignments keep the previous child's offset
  for (const auto& element : children_) {
    auto* child = dynamic_cast<Drawable*>(element.get());
    if (child == nullptr || !child->IsVisible()) continue;
    const Rect rect = child->GetRect();
    const int w = rect.Width();
    const int h = rect.Height();
    if (layout_ == kLayoutHorizontal) {
      if (align_children_ == kAlignCenter) across = WrapSub(ch, h) / 2;
      else if (align_children_ == kAlignTop) across = 0;
      else if (align_children_ == kAlignBottom) across = WrapSub(ch, h);
      child->SetRect(Rect{along, across, WrapAdd(along, w), WrapAdd(across, h)});
      along = WrapAdd(along, WrapAdd(w, space_));
    } else {
      if (align_children_ == kAlignCenter) across = WrapSub(cw, w) / 2;
      else if (align_children_ == kAlignLeft) across = 0;
      else if (align_children_ == kAlignRight) across = WrapSub(cw, w);
      child->SetRect(Rect{across, along, WrapAdd(across, w), WrapAdd(along, h)});
      along = WrapAdd(along, WrapAdd(h, space_));
    }
  }
}

void ButtonElement::ResizeToNaturalSize() {
  // The natural size is defined for a row or a column only.
  if (layout_ == kLayoutNone) return;
  const Rect image = SizeOf(FindPart("Button.Image"), 0, 0);
  const Rect text = SizeOf(FindPart("Button.Text"), 50, 18);
  int widths = 0;
  int heights = 0;
  int gaps = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    const auto* child = dynamic_cast<const Drawable*>(children_[i].get());
    if (child == nullptr || !child->IsVisible()) continue;
    widths = WrapAdd(widths, child->GetRect().Width());
    heights = WrapAdd(heights, child->GetRect().Height());
    // A gap follows every visible child but the last one in order.
    if (i + 1 < children_.size()) gaps = WrapAdd(gaps, space_);
  }
  const int pad_x = WrapAdd(PadLeft(), PadRight());
  const int pad_y = WrapAdd(PadTop(), PadBottom());
  int width = 0;
  int height = 0;
  if (layout_ == kLayoutHorizontal) {
    width = WrapAdd(pad_x, WrapAdd(widths, gaps));
    height = WrapAdd(pad_y, std::max(image.Height(), text.Height()));
  } else {
    width = WrapAdd(pad_x, std::max(image.Width(), text.Width()));
    height = WrapAdd(pad_y, WrapAdd(heights, gaps));
  }
  const Rect old = rect_;
  SetRect(Rect{old.left, old.top, WrapAdd(old.left, width), WrapAdd(old.top, height)});
  if (rect_.Width() != old.Width() || rect_.Height() != old.Height()) RelayoutParent();
}

void ButtonElement::SetStyleAtRunTime(const std::string& value) {
  Container::SetProperty("Style", value);
  // Parts a template brought would otherwise keep their template's empty
  // size. Initialising parts again is harmless: they only size themselves
  // where they have no size yet (and measured texts measure again).
  for (const auto& child : children_) child->Initialize();
  if (layout_ != kLayoutNone) ResizeToNaturalSize();
}

void ButtonElement::SetTooltip(const std::string& text) {
  tooltip_ = text;
  for (const auto& element : children_) {
    auto* child = dynamic_cast<Drawable*>(element.get());
    if (child != nullptr && child->IsVisible()) child->SetTooltipText(text);
  }
}

}  // namespace VELL
