// Painting of progress bars and sliders.
#include <algorithm>
#include <cstdint>

#include "skin/Reference.h"
#include "skin/elements/ProgressElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/paint/Decoration.h"
#include "skin/paint/ImageDraw.h"
#include "skin/paint/Surface.h"

namespace VELL {

// The bar: the back colour, the background image over the whole bar, then
// the part of the inner rectangle (the bar less its margin) that the value
// reaches, from the left: the progress image three-sliced across it, or
// without one the fore colour; then the border.
void ProgressElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  if (color_ != nullptr && color_->back != -1) {
    surface.Rectangle(area, ColourOf(color_->back), ColourOf(color_->back));
  }
  DrawImage(surface, background_, area, kRepeatX);
  const Rect inner{WrapAdd(area.left, margin_), WrapAdd(area.top, margin_), WrapSub(area.right, margin_),
                   WrapSub(area.bottom, margin_)};
  if (max_ > 0 && inner.Width() > 0 && inner.Height() > 0) {
    const int64_t value = std::clamp<int64_t>(current_, 0, max_);
    const Rect done{inner.left, inner.top, inner.left + static_cast<int>(inner.Width() * value / max_),
                    inner.bottom};
    if (done.Width() > 0) {
      if (progress_ != nullptr && progress_->Image() != nullptr) {
        DrawImage(surface, progress_, done, kRepeatX);
      } else if (progress_ == nullptr && color_ != nullptr) {
        surface.FillRect(done, ColourOf(color_->fore));
      }
    }
  }
  DrawBorder(surface, border_, area);
}

// The track in the back colour and the thumb in the fore colour, at the
// thumb position along the track (across for horizontal sliders, down for
// vertical ones), as wide as the thumb size.
void SliderElement::Draw(Surface& surface) {
  if (color_ == nullptr) return;
  const Rect area = AbsoluteRect();
  if (color_->back != -1) surface.FillRect(area, ColourOf(color_->back));
  Rect thumb = area;
  if (vertical_) {
    thumb.top = WrapAdd(area.top, thumb_y_);
    thumb.bottom = WrapAdd(thumb.top, thumb_size_);
  } else {
    thumb.left = WrapAdd(area.left, thumb_x_);
    thumb.right = WrapAdd(thumb.left, thumb_size_);
  }
  surface.FillRect(thumb, ColourOf(color_->fore));
}

}  // namespace VELL
