// Windows under a real window manager (openbox on the private X server): it
// puts each top-level window into a frame of its own and places it; a
// caption press hands the pointer to it through _NET_WM_MOVERESIZE, it moves
// or sizes the window, and our capture ends although the release never
// reaches us. A program of its own, so that the other screen tests keep
// running without a window manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/tests/MoveDrag.h"
#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using namespace movetest;
using testsupport::ScreenRectOf;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

class WindowManagerTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(testsupport::StartTestWindowManager()) << "the window manager did not come up";
  }

  // Shows a top-level window and waits until the window manager has put it
  // where it asked to be and the window knows it.
  static void ShowPlaced(HWND hwnd, const RECT& wanted) {
    ASSERT_TRUE(testsupport::ShowAndWait(hwnd));
    ASSERT_TRUE(PumpUntil([&] { return SameRect(ScreenRectOf(hwnd), wanted) && SameRect(RectOf(hwnd), wanted); }))
        << "on the screen " << Text(ScreenRectOf(hwnd)) << ", told " << Text(RectOf(hwnd));
  }
};

// While the window manager frames a new window, the frame sits at the
// screen's corner for a moment; the window must never believe it is there.
TEST_F(WindowManagerTest, ShownWindowIsToldOnlyWhereItIs) {
  windowtest::Watchdog watchdog(30000);
  const RECT wanted{100, 100, 300, 250};
  for (int round = 0; round < 5; ++round) {
    std::vector<RECT> placements;
    screentest::ScreenWnd w(screentest::kGrey, [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_MOVE) placements.push_back(RectOf(self));
      return std::nullopt;
    });
    ASSERT_TRUE(w.Create(nullptr, wanted));
    ShowPlaced(w.m_hWnd, wanted);
    for (const RECT& placed : placements) EXPECT_TRUE(SameRect(placed, wanted)) << "round " << round << ": told " << Text(placed);
  }
}

class WindowManagerMoveTest : public WindowManagerTest {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(w.Create(nullptr, start));
    ShowPlaced(w.m_hWnd, start);
  }
  SkinLikeWnd w;
  const RECT start{100, 100, 300, 250};
};

TEST_F(WindowManagerMoveTest, CaptionPressMovesTheWindowAndEndsOurCapture) {
  windowtest::Watchdog watchdog(30000);
  auto movedBy80And40 = [&](const RECT& r) { return r.left == start.left + 80 && r.top == start.top + 40; };
  ASSERT_TRUE(DragThroughTheServer(w, start.left + 50, start.top + 5, 80, 40, movedBy80And40))
      << "on the screen " << Text(ScreenRectOf(w.m_hWnd)) << ", told " << Text(RectOf(w.m_hWnd));
  EXPECT_EQ(RectOf(w.m_hWnd).right - RectOf(w.m_hWnd).left, start.right - start.left) << "a move keeps the size";
  EXPECT_EQ(platform::GetCapture(), nullptr) << "the press went to the window manager; our capture ended";
  EXPECT_GE(w.Count(WM_CAPTURECHANGED), 1);
  EXPECT_GE(w.Count(WM_MOVE), 1);
}

TEST_F(WindowManagerMoveTest, GripPressResizesNoSmallerThanTheMinimum) {
  windowtest::Watchdog watchdog(30000);
  auto atMinimum = [&](const RECT& r) { return r.right - r.left == kMinWidth && r.bottom - r.top == kMinHeight; };
  // Dragged far inwards: the window manager stops at the minimum the window asked for.
  ASSERT_TRUE(DragThroughTheServer(w, start.right - 3, start.bottom - 3, -150, -150, atMinimum))
      << "on the screen " << Text(ScreenRectOf(w.m_hWnd)) << ", told " << Text(RectOf(w.m_hWnd));
  EXPECT_EQ(RectOf(w.m_hWnd).left, start.left) << "sizing from the bottom-right keeps the top-left";
  EXPECT_EQ(RectOf(w.m_hWnd).top, start.top);
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_GE(w.Count(WM_SIZE), 1);
}

}  // namespace
