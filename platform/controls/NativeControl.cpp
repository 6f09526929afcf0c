#include "platform/controls/NativeControl.h"

namespace platform {

bool CNativeControl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  return CreateEx(0, RegisterWndClass(0), "", style | WS_CHILD, rect, parent, id);
}

bool CNativeControl::HandlePlaceholderMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  switch (message) {
    case WM_SETFOCUS:
      if (INativeWidget* widget = EnsureNative()) widget->Focus();
      *result = 0;
      return true;
    case WM_KILLFOCUS:
      // The widget keeps GTK's keyboard otherwise, and keys meant for the
      // next (drawn) control would still arrive in it.
      if (EnsureNative()) ReleaseNativeWidgetFocus(m_hWnd);
      return false;
    case WM_TOPLEVELONSCREEN:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      if (INativeWidget* widget = EnsureNative()) widget->Sync();
      return false;  // the default handling goes on
    case WM_ERASEBKGND:
      *result = 1;
      return true;
    case WM_PAINT: {
      // The widget paints itself; its place may have moved with a parent.
      INativeWidget* widget = EnsureNative();
      PaintClientArea(m_hWnd, [&](HDC dc, const RECT& client) {
        if (!widget) PaintWithoutWidget(dc, client);
      });
      if (widget) widget->Sync();
      *result = 0;
      return true;
    }
    case WM_DESTROY:
      ReleaseNative();
      return false;
    default:
      return false;
  }
}

}  // namespace platform
