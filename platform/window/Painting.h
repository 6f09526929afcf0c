// Requests to paint windows again. The display backend keeps what waits to be
// painted and sends WM_ERASEBKGND and WM_PAINT when the screen wants pixels.
#pragma once

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// What BeginPaint hands a window in WM_PAINT.
struct PAINTSTRUCT {
  // The window's device context, clipped to the part being painted; null
  // when the window is not being painted by the display right now.
  HDC hdc = nullptr;
  // Whether the background is still to be erased (WM_ERASEBKGND answered 0).
  bool fErase = false;
  // The bounds of the part being painted, in client coordinates.
  RECT rcPaint;
};

// Starts painting in WM_PAINT; end with EndPaint. The HDC is valid until then.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Gives a top-level window a shape: only the pixels of `region` (window
// coordinates) show and take the mouse; null restores the rectangle. On
// success the display owns the region and frees it when it is replaced or
// the window goes; false (no display shows the window) leaves it with the caller.
bool SetWindowRgn(HWND hwnd, HRGN region, bool redraw = true);
// Moves a window's contents by (dx, dy): its child windows move along and
// the window is painted again.
bool ScrollWindow(HWND hwnd, LONG dx, LONG dy);

// Painting outside the display (pictures of windows for tools and tests):
// while a redirect is set for a window of the calling thread, its BeginPaint
// hands out `dc` with `bounds` instead of asking the display.
void SetPaintRedirect(HWND hwnd, HDC dc, const RECT& bounds, bool erase);
void ClearPaintRedirect();

// Marks part of a window's client area (null: all of it) to be painted again.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase = true);
// Paints what is waiting to be painted in the window before returning.
bool UpdateWindow(HWND hwnd);

}  // namespace platform
