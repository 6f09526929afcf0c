// What most element kinds paint around their content: the box filled in the
// colour reference's back colour and outlined in its fore colour, and the
// border reference's four lines.
#pragma once

#include "skin/Drawable.h"

namespace VELL {

class BorderReference;
class ColorReference;
class Surface;

// Fills `rect` (pen: fore colour, brush: back colour) when the colour
// reference has a back colour; nothing otherwise.
void FillBox(Surface& surface, const ColorReference* colour, const Rect& rect);

// The border of an element's absolute rectangle: top, right, bottom and left
// lines, each only when its side has a colour, with the reference's line
// style and width. The lines run along the rectangle's last column and row,
// inside it.
void DrawBorder(Surface& surface, const BorderReference* border, const Rect& rect);

// Whether two rectangles share at least one pixel.
bool Intersects(const Rect& a, const Rect& b);

// A colour value of a reference as the drawing layer takes it.
inline platform::COLORREF ColourOf(int32_t value) {
  return static_cast<platform::COLORREF>(value) & 0xFFFFFFu;
}

}  // namespace VELL
