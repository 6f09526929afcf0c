// Windows for the tests on the screen: a window whose messages go to a
// lambda and which paints itself in one colour, and a fixture that starts the
// private display.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"
#include "tools/testsupport/DisplayTest.h"

namespace screentest {

using platform::RECT;

// Handles a message, or nullopt for the default.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// A window that fills its client area with one colour in WM_PAINT and logs
// every message it gets.
class ScreenWnd : public platform::CWnd {
 public:
  explicit ScreenWnd(platform::COLORREF colour = 0xFFFFFF, Handler handler = {})
      : colour_(colour), handler_(std::move(handler)) {}
  ~ScreenWnd() override { DestroyWindow(); }

  bool Create(HWND parent, const RECT& rect, DWORD style = 0, UINT classStyle = 0, DWORD exStyle = 0,
              const char* name = "screen test") {
    DWORD kind = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    return CreateEx(exStyle, RegisterWndClass(classStyle), name, kind | style, rect, parent, 0);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    log.push_back(message);
    if (handler_)
      if (std::optional<LRESULT> result = handler_(m_hWnd, message, wParam, lParam)) return *result;
    if (message == WM_PAINT) {
      platform::PAINTSTRUCT paint;
      platform::HDC dc = platform::BeginPaint(m_hWnd, &paint);
      paints.push_back(paint.rcPaint);
      RECT client;
      platform::GetClientRect(m_hWnd, &client);
      platform::HBRUSH brush = platform::CreateSolidBrush(colour_);
      platform::FillRect(dc, client, brush);
      platform::DeleteObject(brush);
      platform::EndPaint(m_hWnd, &paint);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  // How many times a message arrived.
  int Count(UINT message) const {
    int count = 0;
    for (UINT m : log) count += m == message;
    return count;
  }

  std::vector<UINT> log;
  std::vector<RECT> paints;

 private:
  platform::COLORREF colour_;
  Handler handler_;
};

// Starts the private display once per test program.
class ScreenTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartTestDisplay()); }
};

// 0xRRGGBB of a colour given as 0x00BBGGRR.
inline std::uint32_t Rgb(platform::COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A pixel of the screen and the colour it must have.
struct PixelProbe {
  int x, y;
  platform::COLORREF colour;
  const char* what;
};
inline void ExpectPixels(std::initializer_list<PixelProbe> probes) {
  for (const PixelProbe& probe : probes)
    EXPECT_EQ(testsupport::ScreenPixel(probe.x, probe.y), Rgb(probe.colour)) << probe.what;
}

constexpr platform::COLORREF kRed = 0x0000FF;
constexpr platform::COLORREF kGreen = 0x00FF00;
constexpr platform::COLORREF kBlue = 0xFF0000;
constexpr platform::COLORREF kYellow = 0x00FFFF;
constexpr platform::COLORREF kGrey = 0x808080;

}  // namespace screentest
