// Painting of the window element: its back colour, its background image and
// then everything on it.
#include "skin/Reference.h"
#include "skin/elements/WindowElement.h"
#include "skin/paint/Decoration.h"
#include "skin/paint/ImageDraw.h"
#include "skin/paint/Surface.h"

namespace VELL {

void WindowElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  if (color_ != nullptr && color_->back != -1) surface.FillRect(area, ColourOf(color_->back));
  if (transparent_) {
    // The picture is the window's shape: shown as it is, never stretched.
    DrawImageUnscaled(surface, background_, area);
  } else {
    // A frame: the middle keeps the back colour.
    DrawImage(surface, background_, area, kRepeatCenter);
  }
  Container::Draw(surface);
}

}  // namespace VELL
