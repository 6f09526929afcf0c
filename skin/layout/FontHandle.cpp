#include "skin/FontHandle.h"

#include <cstdint>

#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "skin/Reference.h"

namespace VELL {

platform::HFONT CreateFontOf(const FontReference* font, int pixels_per_inch) {
  FontSpec spec;
  if (font != nullptr) {
    spec = font->Describe(pixels_per_inch);
  } else {
    FontReference defaults;
    spec = defaults.Describe(pixels_per_inch);
    spec.face = "default";
  }
  // Documents may ask for any size; a font taller than any screen only costs
  // time and memory to lay out.
  constexpr int32_t kTallest = 1000;
  if (spec.height < -kTallest) spec.height = -kTallest;
  return platform::CreateFont(spec.height, spec.weight, spec.italic, spec.underline, spec.face);
}

int ScreenPixelsPerInch() {
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const int ppi = platform::GetDeviceCaps(dc, platform::LOGPIXELSY);
  platform::DeleteDC(dc);
  return ppi > 0 ? ppi : 96;
}

}  // namespace VELL
