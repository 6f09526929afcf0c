// A real (hidden) window of the window core standing in for a skin's host
// window: it records the messages the engine sends and posts to it. The
// window core keeps windows without a display, so these tests need none.
#pragma once

#include <functional>
#include <vector>

#include "platform/window/Messaging.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/Wnd.h"
#include "skin/Document.h"

namespace skintest {

struct Received {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const Received&) const = default;
};

class RecordingWindow : public platform::CWnd, public VELL::IAbstractView {
 public:
  // The messages worth recording: commands, caption presses, fonts, sizes.
  static bool Recorded(UINT message) {
    return message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_NCLBUTTONDOWN ||
           message == WM_NCLBUTTONDBLCLK || message == 0x0030 /* WM_SETFONT */ || message == WM_SIZE;
  }

  explicit RecordingWindow(DWORD style = WS_OVERLAPPED, HWND parent = nullptr) {
    CreateEx(0, RegisterWndClass(0), "skin host", style, platform::RECT{5, 6, 15, 16}, parent, 0);
  }
  ~RecordingWindow() override { DestroyWindow(); }

  HWND GetHostWindow() override { return m_hWnd; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (Recorded(message)) {
      received.push_back(Received{message, wParam, lParam});
      if (on_message) on_message(message, wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  // Handles every posted message that is waiting.
  void Pump() {
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(msg);
  }

  std::vector<Received> Of(UINT message) const {
    std::vector<Received> found;
    for (const Received& r : received)
      if (r.message == message) found.push_back(r);
    return found;
  }

  std::vector<Received> received;
  // Sees each recorded message as it arrives.
  std::function<void(UINT, WPARAM)> on_message;
};

}  // namespace skintest
