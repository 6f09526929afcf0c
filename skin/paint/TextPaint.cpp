// Painting of text elements: one line ending in an ellipsis when it does not
// fit, or several lines broken at words.
#include "platform/draw/DrawTypes.h"
#include "skin/Reference.h"
#include "skin/elements/TextElement.h"
#include "skin/paint/Decoration.h"
#include "skin/paint/Surface.h"

namespace VELL {
namespace {

UINT HorizontalFlags(int align) {
  if (align == kAlignRight) return platform::DT_RIGHT;
  if (align == kAlignCenter) return platform::DT_CENTER;
  return platform::DT_LEFT;
}

UINT VerticalFlags(int align) {
  if (align == kAlignBottom) return platform::DT_BOTTOM;
  if (align == kAlignCenter) return platform::DT_VCENTER;
  return platform::DT_TOP;
}

}  // namespace

void TextElement::Draw(Surface& surface) {
  const Rect area = AbsoluteRect();
  const platform::COLORREF colour = color_ != nullptr ? ColourOf(color_->fore) : platform::RGB(0, 0, 0);
  // Labels are shown as written: "&" marks no mnemonic here, and the
  // measured width (which counts every character) stays the drawn one.
  UINT format = platform::DT_NOPREFIX | HorizontalFlags(align_text_);
  if (m_bMultiLine) {
    format |= platform::DT_WORDBREAK;
  } else {
    format |= platform::DT_SINGLELINE | platform::DT_END_ELLIPSIS | VerticalFlags(align_v_text_);
  }
  surface.DrawText(node_value_, area, font_, colour, format);
  DrawBorder(surface, border_, area);
}

}  // namespace VELL
