// Coordinates of drawables and the anchoring of a container's children.
#include "skin/Container.h"
#include "skin/Reference.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ListElement.h"
#include "skin/elements/PanelElement.h"
#include "skin/elements/WindowElement.h"

namespace VELL {
namespace {

// Each edge is shifted with wrapping addition, so the width and height stay the same.
Rect Offset(const Rect& rect, int dx, int dy) {
  return Rect{WrapAdd(rect.left, dx), WrapAdd(rect.top, dy), WrapAdd(rect.right, dx), WrapAdd(rect.bottom, dy)};
}

}  // namespace

// Walks up the parent links past elements that are not containers. Returns the nearest container,
// or null at the top.
Container* Drawable::ParentContainer() const {
  for (Element* up = parent_; up != nullptr; up = up->Parent())
    if (auto* container = dynamic_cast<Container*>(up)) return container;
  return nullptr;
}

Rect Drawable::AbsoluteRect() const {
  // The window's children are relative to its client area, whatever its padding.
  if (dynamic_cast<const WindowElement*>(this) != nullptr) {
    const Rect own = GetRect();
    return Rect{0, 0, own.Width(), own.Height()};
  }
  // Each enclosing container below the window adds its own left and top plus its padding. A child
  // at left 5 in a panel at left 20 with padding 3 ends at 28.
  Rect absolute = rect_;
  for (Container* up = ParentContainer(); up != nullptr && dynamic_cast<WindowElement*>(up) == nullptr;
       up = up->ParentContainer()) {
    const Rect place = up->GetRect();
    absolute = Offset(absolute, WrapAdd(place.left, up->PadLeft()), WrapAdd(place.top, up->PadTop()));
  }
  return absolute;
}

// A plain drawable's content is its own size at the origin; Container's version subtracts its
// padding.
Rect Drawable::ContentRect() const {
  const Rect own = GetRect();
  return Rect{0, 0, own.Width(), own.Height()};
}

// Only a list, or a button with a layout, rearranges its children when a child changes size; other
// parents are left as they are.
void Drawable::RelayoutParent() {
  if (auto* list = dynamic_cast<ListElement*>(parent_)) {
    list->LayoutChildren();
  } else if (auto* button = dynamic_cast<ButtonElement*>(parent_); button != nullptr && button->Layout() != kLayoutNone) {
    button->LayoutChildren();
  }
}

void Drawable::SetTooltipText(const std::string& text) { tooltip_ = text; }

// Without a box every padding is 0.
int Container::PadLeft() const { return box_ != nullptr ? box_->pad_left : 0; }
int Container::PadTop() const { return box_ != nullptr ? box_->pad_top : 0; }
int Container::PadRight() const { return box_ != nullptr ? box_->pad_right : 0; }
int Container::PadBottom() const { return box_ != nullptr ? box_->pad_bottom : 0; }

// A container 100 wide with paddings 4 and 6 has content 90 wide.
Rect Container::ContentRect() const {
  const Rect own = GetRect();
  return Rect{0, 0, WrapSub(own.Width(), WrapAdd(PadLeft(), PadRight())),
              WrapSub(own.Height(), WrapAdd(PadTop(), PadBottom()))};
}

// Right moves both edges by dW, Center stretches only the right edge, and any other value keeps
// the rect. With dW = 20, a right-aligned child at 10…30 moves to 30…50.
void Container::Resize(int dW, int dH) {
  // Children are placed relative to the container, so only its change of
  // size moves or stretches them, by their anchoring.
  for (const auto& element : children_) {
    auto* child = dynamic_cast<Drawable*>(element.get());
    if (child == nullptr) continue;
    Rect rect = child->GetRect();
    if (child->Align() == kAlignRight) {
      rect.left = WrapAdd(rect.left, dW);
      rect.right = WrapAdd(rect.right, dW);
    } else if (child->Align() == kAlignCenter) {
      rect.right = WrapAdd(rect.right, dW);
    }
    if (child->AlignV() == kAlignBottom) {
      rect.top = WrapAdd(rect.top, dH);
      rect.bottom = WrapAdd(rect.bottom, dH);
    } else if (child->AlignV() == kAlignCenter) {
      rect.bottom = WrapAdd(rect.bottom, dH);
    }
    child->SetRect(rect);
  }
}

void PanelElement::SetRect(const Rect& rect) {
  const Rect old = rect_;
  // The deltas are taken against the old rect_ before Container::SetRect replaces it; in the other
  // order both would be zero.
  Resize(WrapSub(rect.Width(), old.Width()), WrapSub(rect.Height(), old.Height()));
  Container::SetRect(rect);
}

}  // namespace VELL
