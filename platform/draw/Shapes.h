// Lines, rectangles and frames. Rectangles are right- and bottom-exclusive;
// nothing is antialiased, so edges land on whole pixels.
#pragma once

#include "platform/draw/DrawTypes.h"

namespace platform {

// Fills the rectangle with the brush (the context's pen is not used).
bool FillRect(HDC dc, const RECT& rect, HBRUSH brush);
// Fills with a colour without a brush object.
bool FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel frame inside the rectangle, in the brush's colour.
bool FrameRect(HDC dc, const RECT& rect, HBRUSH brush);
// Outline with the selected pen, inside filled with the selected brush.
bool Rectangle(HDC dc, LONG left, LONG top, LONG right, LONG bottom);
// A dotted frame that inverts what is below; drawing it twice removes it.
bool DrawFocusRect(HDC dc, const RECT& rect);
// The current position, and a line from it with the selected pen. The end
// point is not drawn and becomes the current position.
bool MoveToEx(HDC dc, LONG x, LONG y, POINT* previous);
bool LineTo(HDC dc, LONG x, LONG y);
// A 3-D frame one pixel wide: top and left in one colour, bottom and right in
// another.
bool Draw3dRect(HDC dc, const RECT& rect, COLORREF top_left, COLORREF bottom_right);

}  // namespace platform
