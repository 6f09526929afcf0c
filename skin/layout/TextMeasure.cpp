// A text element takes the size of its text in its own font.
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Text.h"
#include "skin/FontHandle.h"
#include "skin/elements/TextElement.h"

namespace VELL {
namespace {

// A memory context with the element's font selected, freed on scope exit.
class MeasuringContext {
 public:
  explicit MeasuringContext(const FontReference* font) {
    dc_ = platform::CreateCompatibleDC(nullptr);
    font_ = CreateFontOf(font, platform::GetDeviceCaps(dc_, platform::LOGPIXELSY));
    if (font_ != nullptr) previous_ = platform::SelectObject(dc_, font_);
  }
  ~MeasuringContext() {
    if (previous_ != nullptr) platform::SelectObject(dc_, previous_);
    if (font_ != nullptr) platform::DeleteObject(font_);
    platform::DeleteDC(dc_);
  }
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  platform::HDC dc() const { return dc_; }

 private:
  platform::HDC dc_ = nullptr;
  platform::HFONT font_ = nullptr;
  platform::HFONT previous_ = nullptr;
};

}  // namespace

bool TextElement::Initialize() {
  // An AutoSize text is measured again: a <Style> child read after its
  // attributes may have changed its font.
  if (rect_.Width() == 0 || auto_size_) Measure();
  return Drawable::Initialize();
}

void TextElement::Measure() {
  MeasuringContext context(font_);
  int width = 0;
  int height = 0;
  if (!m_bMultiLine) {
    platform::SIZE extent;
    platform::TEXTMETRIC metrics;
    if (!platform::GetTextExtentPoint32(context.dc(), node_value_, &extent) ||
        !platform::GetTextMetrics(context.dc(), &metrics))
      return;
    width = extent.cx;
    height = metrics.tmHeight;
  } else {
    // Lines are broken to the current width; without a width they are only
    // broken where the text breaks them.
    platform::RECT box{0, 0, rect_.Width() > 0 ? rect_.Width() : 0, 0};
    UINT format = platform::DT_CALCRECT | platform::DT_NOPREFIX;
    if (rect_.Width() > 0) format |= platform::DT_WORDBREAK;
    platform::DrawText(context.dc(), node_value_, &box, format);
    width = box.right - box.left;
    height = box.bottom - box.top;
  }
  const Rect old = rect_;
  SetRect(Rect{old.left, old.top, WrapAdd(old.left, width), WrapAdd(old.top, height)});
  // A list or button laid out before this text knew its size places it again.
  if (rect_.Width() != old.Width() || rect_.Height() != old.Height()) RelayoutParent();
}

}  // namespace VELL
