// Pens, brushes and the system colours.
#pragma once

#include "platform/draw/DrawTypes.h"

namespace platform {

// A pen of a style (PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_NULL), a width
// in pixels (0 draws one pixel) and a colour. Dashes of wide pens grow with
// the width.
HPEN CreatePen(int style, int width, COLORREF colour);
// A brush that fills with one colour.
HBRUSH CreateSolidBrush(COLORREF colour);

// Frees an object made by this layer. Deleting an object that is selected
// into a context, a stock object or null fails and changes nothing.
bool DeleteObject(HPEN pen);
bool DeleteObject(HBRUSH brush);
bool DeleteObject(HFONT font);
bool DeleteObject(HBITMAP bitmap);
bool DeleteObject(HRGN region);

// Attributes of a pen or brush.
COLORREF GetPenColor(HPEN pen);
COLORREF GetBrushColor(HBRUSH brush);

// The colours of the classic desktop scheme (button face, 3-D light and
// shadow, window, highlight, grey text, ...); 0 for an unknown index.
COLORREF GetSysColor(int index);
// A stock brush of a system colour (never deleted).
HBRUSH GetSysColorBrush(int index);

// Stock objects every new context starts with: a black one-pixel pen, a white
// brush and the default font.
HPEN GetStockBlackPen();
HBRUSH GetStockWhiteBrush();
HBRUSH GetStockNullBrush();

}  // namespace platform
