// The placeholder window behind a native control (edit box, drop-down list,
// list view, tree view): on the screen a GTK widget stands on it and follows
// its place, visibility, enabling and focus; without a display the control
// keeps its model and paints a plain picture of itself.
#pragma once

#include "platform/draw/DrawTypes.h"
#include "platform/window/Wnd.h"

namespace platform {

// What every widget standing on a placeholder can do.
class INativeWidget {
 public:
  virtual ~INativeWidget() = default;
  virtual void Focus() = 0;
  // Follows the placeholder's place, size, visibility and enabling.
  virtual void Sync() = 0;
};

class CNativeControl : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

 protected:
  // The widget, made on first use when the display runs on this thread (else null).
  virtual INativeWidget* EnsureNative() = 0;
  // Drops the widget (the window is going).
  virtual void ReleaseNative() = 0;
  // The picture of the control where no widget stands on it.
  virtual void PaintWithoutWidget(HDC dc, const RECT& client) = 0;
  // Handles the messages every placeholder answers alike; false for others.
  bool HandlePlaceholderMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// Takes the keyboard away from the widget on `placeholder`, back to our own
// windows of its top-level (the focus moved to a drawn control).
void ReleaseNativeWidgetFocus(HWND placeholder);

// Paints a window's client area through `paint` between BeginPaint and
// EndPaint (nothing when no device context is handed out).
template <typename Paint>
void PaintClientArea(HWND hwnd, Paint&& paint);
// The same, but `paint` draws into an off-screen bitmap of the client's size
// (origin at its top-left) that is then copied in one piece, so that a fill
// never flickers through what is drawn over it.
template <typename Paint>
void PaintClientAreaBuffered(HWND hwnd, Paint&& paint);

}  // namespace platform

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"

template <typename Paint>
void platform::PaintClientArea(HWND hwnd, Paint&& paint) {
  PAINTSTRUCT ps;
  if (HDC dc = BeginPaint(hwnd, &ps)) {
    RECT client;
    GetClientRect(hwnd, &client);
    paint(dc, client);
  }
  EndPaint(hwnd, &ps);
}

template <typename Paint>
void platform::PaintClientAreaBuffered(HWND hwnd, Paint&& paint) {
  PaintClientArea(hwnd, [&paint](HDC dc, const RECT& client) {
    const LONG w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0) return;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HBITMAP old = SelectObject(memory, bitmap);
    paint(memory, RECT{0, 0, w, h});
    BitBlt(dc, client.left, client.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  });
}
