// Requests to paint windows again, handed to the display backend.
#include "platform/window/Painting.h"

#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowState.h"

namespace platform {

bool InvalidateRect(HWND hwnd, const RECT* rect, bool) {
  if (!IsWindow(hwnd)) return false;
  if (IWindowBackend* backend = GetWindowBackend()) backend->OnInvalidate(hwnd, rect);
  return true;
}

bool UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  if (IWindowBackend* backend = GetWindowBackend()) backend->OnUpdateWindow(hwnd);
  return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint || !IsWindow(hwnd)) return nullptr;
  *paint = PAINTSTRUCT{};
  if (IWindowBackend* backend = GetWindowBackend()) paint->hdc = backend->OnBeginPaint(hwnd, paint);
  return paint->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return false;
  if (IWindowBackend* backend = GetWindowBackend()) backend->OnEndPaint(hwnd, *paint);
  return true;
}

bool SetWindowRgn(HWND hwnd, HRGN region, bool redraw) {
  if (!IsWindow(hwnd)) return false;
  IWindowBackend* backend = GetWindowBackend();
  return backend && backend->OnWindowRegion(hwnd, region, redraw);
}

bool ScrollWindow(HWND hwnd, LONG dx, LONG dy) {
  if (!IsWindow(hwnd)) return false;
  for (HWND child : GetChildWindows(hwnd)) {
    RECT rect;
    GetWindowRect(child, &rect);
    SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  // NOTE: the display composites the whole tree again, which is cheap next
  // to the rest of a paint, so nothing is copied on the screen.
  return InvalidateRect(hwnd, nullptr, true);
}

}  // namespace platform
