// Moving and sizing through the X server: a skin-like window with a caption,
// a sizing grip and size limits, and a drag that goes through xdotool (so
// through the window manager when one runs). For the move and resize tests
// with and without a window manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/tests/ScreenWindows.h"

namespace movetest {

using platform::RECT;
using screentest::ScreenWnd;
using testsupport::PumpUntil;
using testsupport::RunXdotool;

constexpr LONG kMinWidth = 150;
constexpr LONG kMinHeight = 120;

// A skinned window: a 20-pixel caption, a 10 × 10 sizing grip at the
// bottom-right, limits by WM_GETMINMAXINFO, and capture taken on every press
// (as a skin does for its pressed element).
class SkinLikeWnd : public ScreenWnd {
 public:
  SkinLikeWnd()
      : ScreenWnd(screentest::kGrey,
                  [this](HWND self, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                    return Handle(self, message, lParam);
                  }) {}

 private:
  std::optional<LRESULT> Handle(HWND self, UINT message, LPARAM lParam) {
    if (message == WM_NCHITTEST) {
      platform::POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      platform::ScreenToClient(self, &p);
      RECT client;
      platform::GetClientRect(self, &client);
      if (p.x >= client.right - 10 && p.y >= client.bottom - 10) return HTBOTTOMRIGHT;
      return p.y < 20 ? HTCAPTION : HTCLIENT;
    }
    if (message == WM_NCLBUTTONDOWN) platform::SetCapture(self);
    if (message == WM_GETMINMAXINFO) {
      auto* limits = reinterpret_cast<platform::MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = platform::POINT{kMinWidth, kMinHeight};
      return 0;
    }
    return std::nullopt;
  }
};

inline RECT RectOf(HWND hwnd) {
  RECT rect;
  platform::GetWindowRect(hwnd, &rect);
  return rect;
}

inline std::string At(LONG x, LONG y) { return "mousemove --sync " + std::to_string(x) + " " + std::to_string(y); }

// Presses at (x, y) on the screen, waits until the window has handed the
// press on, drags by (dx, dy) until the X server has the window where
// `arrived` wants it, releases, and waits until the window has been told.
inline bool DragThroughTheServer(SkinLikeWnd& w, LONG x, LONG y, LONG dx, LONG dy,
                                 const std::function<bool(const RECT&)>& arrived) {
  int pressesBefore = w.Count(WM_NCLBUTTONDOWN);
  if (!RunXdotool(At(x, y) + " mousedown 1")) return false;
  if (!PumpUntil([&] { return w.Count(WM_NCLBUTTONDOWN) > pressesBefore; })) {
    ADD_FAILURE() << "the press did not arrive";
    RunXdotool("mouseup 1");
    return false;
  }
  gdk_display_sync(gdk_display_get_default());
  // NOTE: whoever moves the window (GDK itself, or the window manager once it
  // has taken the pointer over) may miss a motion that comes too early, so
  // the pointer wiggles at the target until the window is there.
  bool there = false;
  for (int attempt = 0; attempt < 20 && !there; ++attempt) {
    RunXdotool(At(x + dx - 1, y + dy - 1) + " " + At(x + dx, y + dy));
    there = PumpUntil([&] { return arrived(testsupport::ScreenRectOf(w.m_hWnd)); }, 100);
  }
  if (!RunXdotool("mouseup 1")) return false;
  if (!there) {
    ADD_FAILURE() << "the window did not follow the pointer";
    return false;
  }
  // A window manager (openbox) tells the window where it is only when the drag ends.
  return PumpUntil([&] { return arrived(RectOf(w.m_hWnd)); });
}

}  // namespace movetest
