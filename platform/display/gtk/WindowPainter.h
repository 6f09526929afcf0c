// Compositing the tree of our windows into a top-level's drawing area. Each
// visible window whose area meets the part being drawn gets WM_ERASEBKGND and
// WM_PAINT, parents before children and siblings from the bottom of the
// z-order up, with the Cairo context translated to its client origin and
// clipped to its visible part of the damage: inside its parent, without its
// children's areas under WS_CLIPCHILDREN and without the siblings above it
// under WS_CLIPSIBLINGS.
#pragma once

#include <cairo.h>

#include "platform/window/WindowTypes.h"

namespace platform::gtk {

// Paints the window tree of `top` into `cr` (the draw handler's context,
// clipped to the damage).
void PaintWindowTree(HWND top, cairo_t* cr);

// The paint going on for a window, between WM_PAINT's start and its end.
struct PaintInProgress {
  HWND hwnd = nullptr;
  // Translated to the window's client origin and clipped to what it paints.
  cairo_t* cr = nullptr;
  // The bounds of the clip, in client coordinates.
  RECT bounds;
  // Whether WM_ERASEBKGND left the background to WM_PAINT.
  bool needsErase = false;
};
// The paint of `hwnd` going on now, or null.
const PaintInProgress* CurrentPaint(HWND hwnd);

}  // namespace platform::gtk
