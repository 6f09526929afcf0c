// Scroll bars: the thumb sized and placed by page and position, paging on
// the track, tracking while the thumb is dragged, lines from the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/ScrollBar.h"
#include "platform/window/Messaging.h"

namespace platform {
namespace {

class CScrolledView : public CWnd {
 public:
  CScrolledView() { CreateEx(0, RegisterWndClass(0), "view", 0, RECT{0, 0, 300, 300}, nullptr, 0); }
  ~CScrolledView() override { DestroyWindow(); }
  std::vector<std::pair<int, int>> events;  // (code, position)

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) events.push_back({static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam))});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(ScrollBarTest, TheThumbFollowsPageAndPositionAndTheMouse) {
  CScrolledView view;
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, RECT{280, 0, 296, 200}, view.m_hWnd, 1));
  // 1150 pixels of cells shown 200 at a time: a grid of 10 rows of 115.
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 1149;
  info.nPage = 200;
  info.nPos = 5000;  // beyond the end: kept at the last page
  bar.SetScrollInfo(info);
  EXPECT_EQ(bar.GetScrollPos(), 950);
  RECT thumb = bar.ThumbRect();
  EXPECT_EQ(thumb.bottom, 200);           // at the end of the track
  EXPECT_EQ(thumb.bottom - thumb.top, 34);  // 200 × 200 / 1150

  bar.SetScrollPos(0);
  SendMessage(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 150));  // the track below the thumb
  ASSERT_EQ(view.events.size(), 2u);
  EXPECT_EQ(view.events[0].first, SB_PAGEDOWN);
  EXPECT_EQ(view.events[1].first, SB_ENDSCROLL);

  view.events.clear();
  SendMessage(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 10));  // on the thumb
  SendMessage(bar.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 10 + 83));  // half the travel
  SendMessage(bar.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 10 + 500));  // far beyond
  SendMessage(bar.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(8, 10 + 500));
  ASSERT_EQ(view.events.size(), 4u);
  EXPECT_EQ(view.events[0], std::make_pair(SB_THUMBTRACK, 475));
  EXPECT_EQ(view.events[1], std::make_pair(SB_THUMBTRACK, 950));
  EXPECT_EQ(view.events[2], std::make_pair(SB_THUMBPOSITION, 950));
  EXPECT_EQ(view.events[3].first, SB_ENDSCROLL);
  EXPECT_EQ(bar.GetScrollPos(), 0);  // the owner moves the position, not the bar

  view.events.clear();
  SendMessage(bar.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  EXPECT_EQ(view.events.size(), 4u);
  EXPECT_EQ(view.events[0].first, SB_LINEDOWN);
}

TEST(ScrollBarTest, NothingToScrollShowsNoThumb) {
  CScrolledView view;
  CScrollBar bar;
  bar.Create(SBS_VERT | WS_VISIBLE, RECT{280, 0, 296, 200}, view.m_hWnd, 1);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = 99;
  info.nPage = 200;
  bar.SetScrollInfo(info);
  RECT thumb = bar.ThumbRect();
  EXPECT_EQ(thumb.bottom - thumb.top, 0);
  SendMessage(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 150));
  EXPECT_TRUE(view.events.empty());
}

}  // namespace
}  // namespace platform
