// System fonts made from font references, for measuring and for windows.
#pragma once

#include "platform/draw/DrawTypes.h"

namespace VELL {

class FontReference;

// A new system font for the reference on a screen of `pixels_per_inch`
// vertical resolution; the default face and size without a reference.
// The caller frees it with DeleteObject.
platform::HFONT CreateFontOf(const FontReference* font, int pixels_per_inch);

// The vertical resolution text is laid out for (that of a memory context).
int ScreenPixelsPerInch();

}  // namespace VELL
