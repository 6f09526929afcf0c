// Moving and sizing by the window manager's protocol without a window
// manager: a press on a caption or border that the window reports through
// WM_NCHITTEST hands the pointer to GDK's own emulation of the protocol
// (wm/tests has the same under openbox). The pointer is driven through the X
// server with xdotool.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/tests/MoveDrag.h"
#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using namespace movetest;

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

TEST_F(MoveResizeTest, CaptionPressMovesTheWindowAndEndsOurCapture) {
  windowtest::Watchdog watchdog(20000);
  auto movedBy80And40 = [&](const RECT& r) { return r.left == start.left + 80 && r.top == start.top + 40; };
  ASSERT_TRUE(DragThroughTheServer(w, start.left + 50, start.top + 5, 80, 40, movedBy80And40))
      << "at " << RectOf(w.m_hWnd).left << "," << RectOf(w.m_hWnd).top;
  EXPECT_EQ(platform::GetCapture(), nullptr) << "the press went to the window manager; our capture ended";
  EXPECT_GE(w.Count(WM_CAPTURECHANGED), 1);
  EXPECT_GE(w.Count(WM_MOVE), 1);
}

TEST_F(MoveResizeTest, GripPressResizesTheWindowNoSmallerThanItsMinimum) {
  windowtest::Watchdog watchdog(20000);
  auto atMinimum = [&](const RECT& r) { return r.right - r.left == kMinWidth && r.bottom - r.top == kMinHeight; };
  // Dragged far inwards: the size stops at the minimum.
  ASSERT_TRUE(DragThroughTheServer(w, start.right - 3, start.bottom - 3, -150, -150, atMinimum))
      << "size " << RectOf(w.m_hWnd).right - RectOf(w.m_hWnd).left << "x"
      << RectOf(w.m_hWnd).bottom - RectOf(w.m_hWnd).top;
  EXPECT_EQ(RectOf(w.m_hWnd).left, start.left) << "sizing from the bottom-right keeps the top-left";
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_GE(w.Count(WM_SIZE), 1);
}

}  // namespace
