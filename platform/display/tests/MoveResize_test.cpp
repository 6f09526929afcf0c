// Moving and sizing by the window manager's protocol: a press on a caption or
// border that the window reports through WM_NCHITTEST hands the pointer to
// the window manager (or to GDK's own emulation without one). The pointer is
// driven through the X server with xdotool.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"

namespace {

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

RECT RectOf(HWND hwnd) {
  RECT rect;
  platform::GetWindowRect(hwnd, &rect);
  return rect;
}

std::string At(LONG x, LONG y) { return "mousemove --sync " + std::to_string(x) + " " + std::to_string(y); }

// Presses at (x, y) on the screen, waits until the window has handed the
// press on, drags by (dx, dy) until `arrived` and releases.
bool DragThroughTheServer(SkinLikeWnd& w, LONG x, LONG y, LONG dx, LONG dy,
                          const std::function<bool()>& arrived) {
  int pressesBefore = w.Count(WM_NCLBUTTONDOWN);
  if (!RunXdotool(At(x, y) + " mousedown 1")) return false;
  if (!PumpUntil([&] { return w.Count(WM_NCLBUTTONDOWN) > pressesBefore; })) {
    ADD_FAILURE() << "the press did not arrive";
    return false;
  }
  gdk_display_sync(gdk_display_get_default());
  bool there = false;
  for (int attempt = 0; attempt < 20 && !there; ++attempt) {
    RunXdotool(At(x + dx - 1, y + dy - 1) + " " + At(x + dx, y + dy));
    there = PumpUntil(arrived, 100);
  }
  if (!RunXdotool("mouseup 1")) return false;
  gdk_display_sync(gdk_display_get_default());
  return there;
}

class MoveResizeTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(w.Create(nullptr, RECT{100, 100, 300, 250}));
    ASSERT_TRUE(testsupport::ShowAndWait(w.m_hWnd));
    start = RectOf(w.m_hWnd);
  }
  SkinLikeWnd w;
  RECT start;
};

// FIXME: under a window manager (openbox on Xvfb) the window was at times
// never drawn and the move never reported in these runs; that case is not
// covered yet.
TEST_F(MoveResizeTest, CaptionPressMovesTheWindowAndEndsOurCapture) {
  windowtest::Watchdog watchdog(20000);
  auto movedBy80And40 = [&] {
    return RectOf(w.m_hWnd).left == start.left + 80 && RectOf(w.m_hWnd).top == start.top + 40;
  };
  ASSERT_TRUE(DragThroughTheServer(w, start.left + 50, start.top + 5, 80, 40, movedBy80And40))
      << "at " << RectOf(w.m_hWnd).left << "," << RectOf(w.m_hWnd).top;
  EXPECT_EQ(platform::GetCapture(), nullptr) << "the press went to the window manager; our capture ended";
  EXPECT_GE(w.Count(WM_CAPTURECHANGED), 1);
  EXPECT_GE(w.Count(WM_MOVE), 1);
}

TEST_F(MoveResizeTest, GripPressResizesTheWindowNoSmallerThanItsMinimum) {
  windowtest::Watchdog watchdog(20000);
  auto atMinimum = [&] {
    RECT r = RectOf(w.m_hWnd);
    return r.right - r.left == kMinWidth && r.bottom - r.top == kMinHeight;
  };
  // Dragged far inwards: the size stops at the minimum.
  ASSERT_TRUE(DragThroughTheServer(w, start.right - 3, start.bottom - 3, -150, -150, atMinimum))
      << "size " << RectOf(w.m_hWnd).right - RectOf(w.m_hWnd).left << "x"
      << RectOf(w.m_hWnd).bottom - RectOf(w.m_hWnd).top;
  EXPECT_EQ(RectOf(w.m_hWnd).left, start.left) << "sizing from the bottom-right keeps the top-left";
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_GE(w.Count(WM_SIZE), 1);
}

}  // namespace
