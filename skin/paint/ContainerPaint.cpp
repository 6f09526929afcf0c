// Painting of containers: the children in order, and the list's and the
// button's own box around them.
#include "skin/Container.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ListElement.h"
#include "skin/paint/Decoration.h"
#include "skin/paint/ImageDraw.h"
#include "skin/paint/Surface.h"

namespace VELL {

void Drawable::Draw(Surface&) {}

void Container::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  for (const auto& element : children_) {
    auto* child = dynamic_cast<Drawable*>(element.get());
    // An invisible child is not drawn, and so neither are its own children.
    if (child == nullptr || !child->IsVisible()) continue;
    if (Intersects(child->AbsoluteRect(), area)) child->Draw(surface);
  }
}

void ListElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  FillBox(surface, color_, area);
  const Rect content{WrapAdd(area.left, PadLeft()), WrapAdd(area.top, PadTop()),
                     WrapSub(area.right, PadRight()), WrapSub(area.bottom, PadBottom())};
  surface.ClipTo(content);
  Container::Draw(surface);
  surface.RemoveClip();
  DrawBorder(surface, border_, area);
}

void ButtonElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  FillBox(surface, color_, area);
  DrawImage(surface, background_, area, m_nStyleRepeat);
  Container::Draw(surface);
  DrawBorder(surface, border_, area);
}

}  // namespace VELL
