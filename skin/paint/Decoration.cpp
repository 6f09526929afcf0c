/*
 * Paints an element's fill and border through the surface and tests rectangles for overlap; -1
 * marks a missing back colour or border side.
 */
#include "skin/paint/Decoration.h"

#include <algorithm>

#include "skin/Reference.h"
#include "skin/paint/Surface.h"

namespace VELL {

void FillBox(Surface& surface, const ColorReference* colour, const Rect& rect) {
  if (colour == nullptr || colour->back == -1) return;
  surface.Rectangle(rect, ColourOf(colour->fore), ColourOf(colour->back));
}

void DrawBorder(Surface& surface, const BorderReference* border, const Rect& rect) {
  if (border == nullptr) return;
  // r and b are the last column and row: {0, 0, 10, 5} puts the right line at x 9 and the bottom
  // one at y 4.
  const int l = rect.left, t = rect.top, r = WrapSub(rect.right, 1), b = WrapSub(rect.bottom, 1);
  const int style = border->line_style, width = border->width;
  // The sides run clockwise, each starting where the previous one ends.
  if (border->top != -1) {
    surface.MoveTo(l, t);
    surface.LineTo(r, t, style, width, ColourOf(border->top));
  }
  if (border->right != -1) {
    surface.MoveTo(r, t);
    surface.LineTo(r, b, style, width, ColourOf(border->right));
  }
  if (border->bottom != -1) {
    surface.MoveTo(r, b);
    surface.LineTo(l, b, style, width, ColourOf(border->bottom));
  }
  if (border->left != -1) {
    surface.MoveTo(l, b);
    surface.LineTo(l, t, style, width, ColourOf(border->left));
  }
}

bool Intersects(const Rect& a, const Rect& b) {
  // Edges are half-open, so rectangles that only touch, one ending at 10 and the other starting
  // there, do not intersect.
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace VELL
