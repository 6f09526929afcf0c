// The two-pane splitter: pane windows and their ids, collapsing, the bar on
// the screen and dragging it with the mouse.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Cursor.h"
#include "platform/window/Painting.h"
#include "skin/host/VellSplitterWnd.h"
#include "skin/host/tests/HostTestSupport.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/Watchdog.h"

namespace {

using hosttest::PlainWnd;
using hosttest::RectOf;
using platform::RECT;

// These colours are written as 0x00BBGGRR, while screen pixels read back as 0xRRGGBB. So kBlue
// shows as 0x2060C0, and kGreen's bytes read the same either way.
constexpr platform::COLORREF kGreen = 0x30A030;  // 0x00BBGGRR
constexpr platform::COLORREF kBlue = 0xC06020;

// A pane window painted in one colour that counts its initial updates.
class PaneWnd : public platform::CWnd {
 public:
  explicit PaneWnd(platform::COLORREF colour) : colour_(colour) {}
  ~PaneWnd() override { DestroyWindow(); }
  // The window counts WM_INITIALUPDATE and paints its whole client area in its colour. If
  // BeginPaint gives no DC, nothing is drawn but EndPaint is still called.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == VELL::WM_INITIALUPDATE) ++initial_updates;
    if (message == WM_PAINT) {
      platform::PAINTSTRUCT paint;
      platform::HDC dc = platform::BeginPaint(m_hWnd, &paint);
      RECT client;
      platform::GetClientRect(m_hWnd, &client);
      if (dc) platform::FillSolidRect(dc, client, colour_);
      platform::EndPaint(m_hWnd, &paint);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int initial_updates = 0;

 private:
  platform::COLORREF colour_;
};

// This factory is handed to the splitter; each call builds a new pane window of that colour.
VELL::VellSplitterWnd::PaneFactory Pane(platform::COLORREF colour) {
  return [colour] { return std::make_unique<PaneWnd>(colour); };
}

LONG Width(const RECT& r) { return r.right - r.left; }

// Its own visibility style (the test's top-level parent is never shown).
bool Shown(HWND hwnd) { return (static_cast<DWORD>(platform::GetWindowLong(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0; }

class SplitterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(parent.Create(nullptr, RECT{100, 100, 700, 400}, WS_POPUP)); }
  // The splitter gets id 7 and one factory per pane, then is sized to 600×300. The default bar
  // then sits at 426…430, 170 from the right with a thickness of 4.
  void Make(DWORD style = 0) {
    ASSERT_TRUE(splitter.Create(parent.m_hWnd, style, 7, Pane(kGreen), Pane(kBlue)));
    platform::SetWindowPos(splitter.m_hWnd, nullptr, 0, 0, 600, 300, SWP_NOZORDER);
  }
  // The index counts the windows a pane holds; 0 is the one the factory made.
  HWND PaneWindow(int pane, size_t index = 0) { return splitter.GetPaneWindow(pane, index)->m_hWnd; }
  PlainWnd parent;
  VELL::VellSplitterWnd splitter;
};

TEST_F(SplitterTest, PanesGetTheirWindowsWithCountedIdsAndOneShown) {
  Make();
  EXPECT_EQ(platform::GetClassName(splitter.m_hWnd), "VellSplitterWnd");
  // Both panes' first windows share one id. The next window added takes the next one, 59649.
  EXPECT_EQ(platform::GetWindowLong(PaneWindow(0), GWL_ID), 59648);
  EXPECT_EQ(platform::GetWindowLong(PaneWindow(1), GWL_ID), 59648);
  // The pane window built at creation must have received exactly one initial update.
  EXPECT_EQ(static_cast<PaneWnd*>(splitter.GetPaneWindow(0, 0))->initial_updates, 1);
  platform::CWnd* added = splitter.AddWindow(1, Pane(kGreen));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(platform::GetWindowLong(added->m_hWnd, GWL_ID), 59649);
  EXPECT_TRUE(Shown(added->m_hWnd));
  EXPECT_FALSE(Shown(PaneWindow(1, 0))) << "the pane shows one window";
  // Showing one of a pane's windows hides the others in that pane.
  splitter.ShowPaneWindow(1, 0);
  EXPECT_TRUE(Shown(PaneWindow(1, 0)));
  EXPECT_FALSE(Shown(added->m_hWnd));
  // Every window of a pane is kept on the pane's place, shown or not.
  EXPECT_EQ(RectOf(added->m_hWnd).left, 430);
}

TEST_F(SplitterTest, PanesMeetTheBarFromEitherEndAndACollapsedPaneLeavesAllToTheOther) {
  Make();
  EXPECT_EQ(splitter.Bar().left, 426);
  EXPECT_EQ(splitter.Bar().right, 430);
  EXPECT_EQ(RectOf(PaneWindow(0)).right, 426);
  EXPECT_EQ(RectOf(PaneWindow(1)).left, 430);
  EXPECT_EQ(RectOf(PaneWindow(1)).right, 600);
  // Counting from the near end, the bar starts at 170 but is one pixel thinner, so pane 1 begins
  // at 173.
  splitter.SetFromFarEnd(false);
  EXPECT_EQ(splitter.Bar().left, 170);
  EXPECT_EQ(RectOf(PaneWindow(1)).left, 173);
  // Collapse(1) gives pane 0 the whole width. Collapse(-1) restores the split, so pane 0 again
  // ends at the bar's left edge, 170.
  splitter.Collapse(1);
  EXPECT_EQ(Width(RectOf(PaneWindow(0))), 600);
  EXPECT_EQ(RectOf(PaneWindow(1)).left, 173) << "the collapsed pane's windows stay where they were";
  splitter.Collapse(-1);
  EXPECT_EQ(RectOf(PaneWindow(0)).right, 170);
}

TEST_F(SplitterTest, AHorizontalBarAndABorderInsideTheWindow) {
  Make(VELL::VellSplitterWnd::kHorizontalBar | WS_BORDER);
  // Laid out inside the one-pixel border: 1…299 high, the bar 170 above the bottom.
  EXPECT_EQ(splitter.Bar().top, 299 - 170 - 4);
  EXPECT_EQ(splitter.Bar().bottom, 299 - 170);
  EXPECT_EQ(RectOf(PaneWindow(0)).top, 1);
  EXPECT_EQ(RectOf(PaneWindow(0)).left, 1);
  EXPECT_EQ(RectOf(PaneWindow(1)).bottom, 299);
}

class SplitterScreenTest : public SplitterTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartTestDisplay());
    SplitterTest::SetUp();
  }
  // Coordinates are given relative to the parent, which sits at (100, 100) on the screen.
  std::uint32_t PixelAt(int x, int y) { return testsupport::ScreenPixel(100 + x, 100 + y); }
  // This fixture has a longer limit because its tests wait on a real display.
  testsupport::Watchdog watchdog{std::chrono::seconds(30)};
};

TEST_F(SplitterScreenTest, TheBarIsFourPixelsAt426To430AndFollowsTheMouse) {
  Make();
  ASSERT_TRUE(testsupport::ShowAndWait(parent.m_hWnd));
  EXPECT_EQ(PixelAt(425, 150), 0x30A030u) << "pane 0 (red first on the screen)";
  // The bar itself is drawn black across all four columns.
  for (int x = 426; x < 430; ++x) EXPECT_EQ(PixelAt(x, 150), 0x000000u) << x;
  EXPECT_EQ(PixelAt(430, 150), 0x2060C0u) << "pane 1";

  // Motion over the bar must first switch the cursor to the west-east sizing cursor before the
  // button is pressed.
  testsupport::InjectMotion(parent.m_hWnd, 427, 150);
  ASSERT_TRUE(testsupport::PumpUntil([] { return platform::CursorId(platform::GetCursor()) == IDC_SIZEWE; }));
  // Pressing button 1 on the bar must start a drag and give the splitter the mouse capture.
  testsupport::InjectButton(parent.m_hWnd, 427, 150, 1, true, 1000);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return splitter.Dragging(); }));
  EXPECT_EQ(platform::GetCapture(), splitter.m_hWnd);
  // Moving 50 pixels left with the button held raises the far-end distance from 170 to 220.
  testsupport::InjectMotion(parent.m_hWnd, 377, 150, GDK_BUTTON1_MASK);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return splitter.Position() == 220; })) << splitter.Position();
  // Past the first pane's minimum of 100 pixels the bar stays.
  testsupport::InjectMotion(parent.m_hWnd, 60, 150, GDK_BUTTON1_MASK);
  // The predicate never holds, so this pumps for the full wait and the motion is handled before
  // the bar is checked.
  testsupport::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(splitter.Position(), 220);
  testsupport::InjectButton(parent.m_hWnd, 60, 150, 1, false, 1200);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !splitter.Dragging(); }));
  EXPECT_EQ(platform::GetCapture(), nullptr);
  // After release, pane 0 ends at 600 − 220 − 4 = 376, and pixel 377 turns black once the bar
  // repaints there.
  EXPECT_EQ(RectOf(PaneWindow(0)).right, 376);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return PixelAt(377, 150) == 0; }));
  EXPECT_EQ(PixelAt(375, 150), 0x30A030u);
  EXPECT_EQ(PixelAt(380, 150), 0x2060C0u);
}

}  // namespace
