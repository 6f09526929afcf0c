// Requests to paint windows again. The display backend keeps what waits to be
// painted and sends WM_ERASEBKGND and WM_PAINT when the screen wants pixels.
#pragma once

#include "platform/window/WindowTypes.h"

namespace platform {

// Marks part of a window's client area (null: all of it) to be painted again.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase = true);
// Paints what is waiting to be painted in the window before returning.
bool UpdateWindow(HWND hwnd);

}  // namespace platform
