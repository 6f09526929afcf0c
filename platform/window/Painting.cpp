// Requests to paint windows again, handed to the display backend.
#include "platform/window/Painting.h"

#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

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

}  // namespace platform
