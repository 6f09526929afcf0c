// The slot where a display backend joins the window system. The core keeps
// handles, messages and timers; a backend (headless for tests, X11 for users)
// learns about windows through this interface and gives them pixels and input
// by posting or sending ordinary messages to them. Without a backend windows
// are invisible message targets.
#pragma once

#include <string_view>

#include "platform/window/Painting.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// What a display backend is told about windows. Calls come on the thread that
// owns the window, after the core has updated its own records.
class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;
  // A window exists and has answered WM_CREATE.
  virtual void OnWindowCreated(HWND hwnd, const CREATESTRUCT& create) = 0;
  // A window has received WM_NCDESTROY; its handle becomes invalid next.
  virtual void OnWindowDestroyed(HWND hwnd) = 0;
  // A window's text changed.
  virtual void OnWindowTextChanged(HWND hwnd, std::string_view text) = 0;
  // A window was given a big or small icon (WM_SETICON); GetWindowIcon tells
  // the icons it shows now.
  virtual void OnWindowIconChanged(HWND) {}
  // ShowWindow ran with an SW_* command (the style already says the result).
  virtual void OnWindowShown(HWND, int /*command*/) {}
  // SetWindowPos gave a window a new rectangle or z-order place (SWP_* flags).
  virtual void OnWindowPlaced(HWND, const RECT& /*rect*/, UINT /*flags*/) {}
  // A window was enabled or disabled.
  virtual void OnWindowEnabled(HWND, bool /*enabled*/) {}
  // The calling thread's capture or focus moved (null: none).
  virtual void OnCaptureChanged(HWND) {}
  virtual void OnFocusChanged(HWND) {}
  // Part of a window's client area (null: all of it) must be painted again.
  virtual void OnInvalidate(HWND, const RECT* /*rect*/) {}
  // TrackMouseEvent: answers whether the request was accepted.
  virtual bool OnTrackMouse(const TRACKMOUSEEVENT&) { return true; }
  // Default handling of a press on a caption or border (HT* code): the
  // display lets the window manager move or size the window.
  virtual void OnBeginMoveOrSize(HWND, LRESULT /*hitTest*/) {}
  // The calling thread's cursor changed (an IDC_* id; 0 hides it).
  virtual void OnSetCursor(int /*cursorId*/) {}
  // BeginPaint: the device context of the paint going on for the window
  // (null when none), with paint->fErase and paint->rcPaint filled in.
  virtual HDC OnBeginPaint(HWND, PAINTSTRUCT*) { return nullptr; }
  // EndPaint: frees what OnBeginPaint handed out.
  virtual void OnEndPaint(HWND, const PAINTSTRUCT&) {}
  // SetWindowRgn: true when the backend took the region (null: none).
  virtual bool OnWindowRegion(HWND, HRGN, bool /*redraw*/) { return false; }
  // Paint what is waiting to be painted in the window now.
  virtual void OnUpdateWindow(HWND) {}
};

// For backends: the display itself moved or sized a top-level window (the
// user dragged it through the window manager). The core records the new
// rectangle and sends WM_MOVE and WM_SIZE without calling the backend back.
void NotifyWindowPlaced(HWND hwnd, const RECT& rect);

// Installs the backend (null: none). Install it before the first window.
void SetWindowBackend(IWindowBackend* backend);
// The installed backend, or null.
IWindowBackend* GetWindowBackend();

}  // namespace platform
