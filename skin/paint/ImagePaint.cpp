// Painting of the simple kinds: images, rectangles and object placeholders.
#include "skin/elements/ImageElement.h"
#include "skin/elements/ObjectElement.h"
#include "skin/elements/RectangleElement.h"
#include "skin/paint/Decoration.h"
#include "skin/paint/ImageDraw.h"
#include "skin/paint/Surface.h"

namespace VELL {

void ImageElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  FillBox(surface, color_, area);
  DrawImage(surface, source_, area, m_nStyleRepeat, frame_count_, frame_index_);
  DrawBorder(surface, border_, area);
}

void RectangleElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  FillBox(surface, color_, area);
  DrawBorder(surface, border_, area);
}

// The bound child window paints itself.
void ObjectElement::Draw(Surface&) {}

}  // namespace VELL
