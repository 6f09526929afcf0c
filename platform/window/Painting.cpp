// Requests to paint windows again, handed to the display backend.
#include "platform/window/Painting.h"

#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

// The single redirect of a thread; a new SetPaintRedirect replaces the previous one.
struct PaintRedirect {
  HWND hwnd = nullptr;
  HDC dc = nullptr;
  RECT bounds;
  bool erase = false;
};
// Thread-local, so a redirect affects only BeginPaint calls on the thread that set it.
thread_local PaintRedirect t_redirect;

}  // namespace

void SetPaintRedirect(HWND hwnd, HDC dc, const RECT& bounds, bool erase) {
  t_redirect = PaintRedirect{hwnd, dc, bounds, erase};
}

void ClearPaintRedirect() { t_redirect = PaintRedirect{}; }

// The erase argument is ignored; the backend gets only the rectangle, where null means the whole
// client area.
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
  // The redirect applies only when its window matches and its dc is set. Bounds and erase come
  // from the redirect instead of the display.
  if (t_redirect.hwnd == hwnd && t_redirect.dc != nullptr) {
    paint->hdc = t_redirect.dc;
    paint->rcPaint = t_redirect.bounds;
    paint->fErase = t_redirect.erase;
    return paint->hdc;
  }
  if (IWindowBackend* backend = GetWindowBackend()) paint->hdc = backend->OnBeginPaint(hwnd, paint);
  return paint->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return false;
  // A redirected paint was never begun with the backend, so it is not ended there either.
  if (t_redirect.hwnd == hwnd && paint->hdc == t_redirect.dc) return true;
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
  // Only child windows move. For example, a child at (10, 20) with dx 5 and dy -3 goes to (15,
  // 17). SWP_NOREDRAW leaves repainting to the single InvalidateRect below.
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
