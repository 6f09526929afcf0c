// Painting on the screen: the order and clipping of nested child windows,
// a first paint seen at once by a loop waiting for it, invalidation that
// repaints only what it names, scrolling.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::RECT;
using screentest::ScreenWnd;
using testsupport::ScreenPixel;

class PaintingTest : public screentest::ScreenTest {};

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(PaintingTest, NestedChildrenPaintAfterTheirParentAndInsideIt) {
  windowtest::Watchdog watchdog;
  ScreenWnd top(screentest::kRed), a(screentest::kBlue), b(screentest::kGreen), c(screentest::kYellow);
  ASSERT_TRUE(top.Create(nullptr, RECT{100, 100, 300, 250}, WS_CLIPCHILDREN));
  ASSERT_TRUE(a.Create(top.m_hWnd, RECT{20, 20, 120, 100}));
  // b sticks out of a on the right and at the bottom: that part is cut off.
  ASSERT_TRUE(b.Create(a.m_hWnd, RECT{60, 50, 140, 110}));
  // c is a's sibling, created later and so above it.
  ASSERT_TRUE(c.Create(top.m_hWnd, RECT{100, 10, 150, 60}));
  ASSERT_TRUE(testsupport::ShowAndWait(top.m_hWnd));

  screentest::ExpectPixels({
      {105, 105, screentest::kRed, "parent outside children"},
      {125, 125, screentest::kBlue, "child a"},
      {190, 180, screentest::kGreen, "grandchild b inside a"},
      {230, 180, screentest::kRed, "b cut off at a's right edge"},
      {190, 215, screentest::kRed, "b cut off at a's bottom edge"},
      {210, 130, screentest::kYellow, "sibling c above a"},
  });
  // Parents first, then children, siblings from the bottom up.
  EXPECT_EQ(top.Count(WM_PAINT), 1);
  EXPECT_EQ(b.Count(WM_PAINT), 1);
  EXPECT_EQ(c.Count(WM_PAINT), 1);
}

TEST_F(PaintingTest, ALoopWaitingForTheFirstPaintSeesItWithoutAnyMessage) {
  windowtest::Watchdog watchdog;
  ScreenWnd top(screentest::kBlue);
  ASSERT_TRUE(top.Create(nullptr, RECT{120, 120, 320, 270}));
  // Nothing of ours is posted until this backstop, long after the paint.
  bool backstop = false;
  guint source = g_timeout_add(
      3000,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        platform::PostThreadMessage(platform::GetCurrentThreadId(), WM_NULL);
        return G_SOURCE_REMOVE;
      },
      &backstop);
  platform::ShowWindow(top.m_hWnd, SW_SHOW);
  while (top.Count(WM_PAINT) == 0 && !backstop) platform::WaitMessage();
  if (!backstop) g_source_remove(source);
  EXPECT_EQ(top.Count(WM_PAINT), 1);
  EXPECT_FALSE(backstop) << "the wait slept through the first paint until the next message";
  screentest::ExpectPixels({{200, 200, screentest::kBlue, "the window as first painted"}});
}

TEST_F(PaintingTest, InvalidatingAChildRepaintsOnlyItsArea) {
  windowtest::Watchdog watchdog;
  ScreenWnd clipping(screentest::kGrey), plain(screentest::kGrey);
  ScreenWnd inClipping(screentest::kBlue), inPlain(screentest::kBlue), far(screentest::kGreen);
  ASSERT_TRUE(clipping.Create(nullptr, RECT{50, 50, 250, 200}, WS_CLIPCHILDREN));
  ASSERT_TRUE(plain.Create(nullptr, RECT{300, 50, 500, 200}));
  ASSERT_TRUE(inClipping.Create(clipping.m_hWnd, RECT{10, 10, 60, 60}));
  ASSERT_TRUE(far.Create(clipping.m_hWnd, RECT{100, 80, 190, 140}));
  ASSERT_TRUE(inPlain.Create(plain.m_hWnd, RECT{10, 10, 60, 60}));
  // Shown without activation: a change of the active window repaints it all.
  ASSERT_TRUE(testsupport::ShowAndWait(clipping.m_hWnd, SW_SHOWNA));
  ASSERT_TRUE(testsupport::ShowAndWait(plain.m_hWnd, SW_SHOWNA));
  for (ScreenWnd* w : {&clipping, &plain, &inClipping, &inPlain, &far}) w->paints.clear();

  platform::InvalidateRect(inClipping.m_hWnd, nullptr);
  platform::InvalidateRect(inPlain.m_hWnd, nullptr);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !inClipping.paints.empty() && !inPlain.paints.empty(); }));
  testsupport::PumpUntil([] { return false; }, 50);  // let a stray extra paint show

  EXPECT_EQ(inClipping.paints.size(), 1u);
  EXPECT_TRUE(Contains(RECT{0, 0, 50, 50}, inClipping.paints[0]));
  EXPECT_TRUE(clipping.paints.empty()) << "a WS_CLIPCHILDREN parent has nothing to paint under its child";
  EXPECT_TRUE(far.paints.empty()) << "a sibling elsewhere stays as it is";
  // Without WS_CLIPCHILDREN the parent paints under the child, but only there.
  ASSERT_EQ(plain.paints.size(), 1u);
  EXPECT_TRUE(Contains(RECT{10, 10, 60, 60}, plain.paints[0]));
}

TEST_F(PaintingTest, InvalidatingPartOfAWindowClipsItsPaintToThatPart) {
  windowtest::Watchdog watchdog;
  ScreenWnd top(screentest::kGrey);
  ASSERT_TRUE(top.Create(nullptr, RECT{50, 50, 250, 200}));
  ASSERT_TRUE(testsupport::ShowAndWait(top.m_hWnd));
  top.paints.clear();
  RECT part{20, 30, 70, 60};
  platform::InvalidateRect(top.m_hWnd, &part);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !top.paints.empty(); }));
  EXPECT_TRUE(Contains(part, top.paints[0]));
}

TEST_F(PaintingTest, ScrollingMovesChildrenAndRepaints) {
  windowtest::Watchdog watchdog;
  ScreenWnd top(screentest::kGrey), child(screentest::kBlue);
  ASSERT_TRUE(top.Create(nullptr, RECT{50, 50, 250, 200}));
  ASSERT_TRUE(child.Create(top.m_hWnd, RECT{10, 10, 40, 40}));
  ASSERT_TRUE(testsupport::ShowAndWait(top.m_hWnd));
  ASSERT_EQ(ScreenPixel(75, 75), screentest::Rgb(screentest::kBlue));
  platform::ScrollWindow(top.m_hWnd, 0, 60);
  ASSERT_TRUE(
      testsupport::PumpUntil([&] { return ScreenPixel(75, 135) == screentest::Rgb(screentest::kBlue); }));
  EXPECT_EQ(ScreenPixel(75, 75), screentest::Rgb(screentest::kGrey));
}

}  // namespace
