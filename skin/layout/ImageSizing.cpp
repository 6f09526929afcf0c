// An image without a width of its own takes its picture's size.
#include "codec/Picture.h"
#include "skin/Reference.h"
#include "skin/elements/ImageElement.h"

namespace VELL {

bool ImageElement::Initialize() {
  if (rect_.Width() == 0 && (m_nStyleRepeat == kRepeatNone || m_nStyleRepeat == kRepeatFrame)) {
    int width = 0;
    int height = 0;
    if (const ::Picture* picture = source_ != nullptr ? source_->Image() : nullptr) {
      width = picture->Width();
      height = picture->Height();
      // One frame of the strip; a count below one means the whole picture.
      if (m_nStyleRepeat == kRepeatFrame && frame_count_ > 1) width /= frame_count_;
    }
    const Rect old = rect_;
    SetRect(Rect{old.left, old.top, WrapAdd(old.left, width), WrapAdd(old.top, height)});
    // A list laid out before this image knew its size places it again.
    if (rect_.Width() != old.Width() || rect_.Height() != old.Height()) RelayoutParent();
  }
  return Drawable::Initialize();
}

}  // namespace VELL
