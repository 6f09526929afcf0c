/*
 * Paints a window and then its visible children into one device context. It moves the viewport to
 * the window's origin, clips to its client area, sends an erase, and then sends a paint with
 * painting redirected into the context. It then recurses for each child whose own style has
 * WS_VISIBLE set.
 */
#include "platform/controls/PrintWindow.h"

#include "platform/draw/DeviceContext.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

bool PrintWindowTree(HWND hwnd, HDC dc, int x, int y) {
  if (!IsWindow(hwnd) || dc == nullptr) return false;
  RECT client;
  GetClientRect(hwnd, &client);
  const int saved = SaveDC(dc);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  SetViewportOrgEx(dc, origin.x + x, origin.y + y, nullptr);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  const bool erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) != 0;
  // Tells the redirected paint whether the background is still unerased, since the erase handler
  // returned zero.
  SetPaintRedirect(hwnd, dc, client, !erased);
  SendMessage(hwnd, WM_PAINT);
  ClearPaintRedirect();
  for (HWND child : GetChildWindows(hwnd)) {
    // The child's own style: the window being printed need not be on the screen.
    if (!(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT rect;
    GetWindowRect(child, &rect);
    PrintWindowTree(child, dc, rect.left, rect.top);
  }
  // Undoes this level's origin shift and clip so that the next sibling starts from the parent's
  // state.
  RestoreDC(dc, saved);
  return true;
}

}  // namespace platform
