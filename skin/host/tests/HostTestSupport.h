// Shared by the host window tests: the test skins, a plain top-level window
// to own dialogs, and a stand-in for a native control bound to a placeholder.
#pragma once

#include <string>

#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"

namespace hosttest {

inline std::string Skin(const char* name) { return std::string(TESSEL_TESTDATA_DIR) + "/" + name; }

// A window of its own class that logs the commands it gets.
class PlainWnd : public platform::CWnd {
 public:
  ~PlainWnd() override { DestroyWindow(); }
  bool Create(HWND parent, const platform::RECT& rect, DWORD style) {
    return CreateEx(0, RegisterWndClass(0), "plain", style, rect, parent, 0);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(static_cast<UINT>(wParam & 0xFFFF));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> commands;
};

inline platform::RECT RectOf(HWND hwnd) {
  platform::RECT rect;
  platform::GetWindowRect(hwnd, &rect);
  return rect;
}

}  // namespace hosttest
