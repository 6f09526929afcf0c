// The tool bar strip as painted on the private X server: the white edges,
// the band, the bottom line, the title cut before the buttons' room, the
// extras drawn over it, and the way up to the client view.
#include "control/windows/BaseToolBarWnd.h"

#include <gtest/gtest.h>

#include <string>

#include "control/session/SessionState.h"
#include "control/widgets/tests/WidgetScreen.h"
#include "control/windows/IClientView.h"
#include "platform/draw/Shapes.h"

namespace {

using namespace widget_tests;
using platform::RECT;

constexpr std::uint32_t Rgb(platform::COLORREF c) {
  return 0xFF000000u | (platform::GetRValue(c) << 16) | (platform::GetGValue(c) << 8) |
         platform::GetBValue(c);
}

// A tool bar that marks the rectangle its extras are given.
class MarkingToolBar : public CBaseToolBarWnd {
 public:
  RECT extras{};
  int extras_calls = 0;
  void DrawExtras(platform::HDC dc, const RECT& rect) override {
    extras = rect;
    ++extras_calls;
    platform::FillSolidRect(dc, RECT{rect.right - 20, rect.top + 4, rect.right - 10, rect.top + 14},
                            platform::RGB(0xFF, 0, 0));
  }
};

// The rightmost column left of `limit` where ink shows on the band.
int RightmostInk(const Image& image, int top, int bottom, int limit) {
  int rightmost = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < limit; ++x)
      if (Difference(image.At(x, y), Rgb(CBaseToolBarWnd::kBackColour)) > 60)
        rightmost = std::max(rightmost, x);
  return rightmost;
}

class BaseToolBarWndTest : public ScreenTest {};

TEST_F(BaseToolBarWndTest, PaintsBandLineTitleAndExtras) {
  CHost host(400, 40);
  MarkingToolBar bar;
  ASSERT_TRUE(bar.Create(host.m_hWnd, RECT{0, 0, 400, 30}, 7));
  bar.SetTitle("我的图片");
  ASSERT_TRUE(host.Show());
  const Image shown = Render(bar.m_hWnd);
  ASSERT_EQ(shown.width, 400);
  const std::uint32_t white = 0xFFFFFFFF, band = Rgb(CBaseToolBarWnd::kBackColour),
                      line = Rgb(CBaseToolBarWnd::kLineColour);
  EXPECT_EQ(shown.At(5, 0) | 0xFF000000u, white) << "top row";
  EXPECT_EQ(shown.At(399, 10) | 0xFF000000u, white) << "right column";
  EXPECT_EQ(shown.At(5, 28) | 0xFF000000u, white) << "the row above the line";
  EXPECT_EQ(shown.At(5, 29) | 0xFF000000u, line) << "bottom line";
  EXPECT_EQ(shown.At(5, 10) | 0xFF000000u, band);
  EXPECT_EQ(shown.At(380, 6) | 0xFF000000u, 0xFFFF0000u) << "the extras are drawn over the strip";
  EXPECT_EQ(bar.extras.right, 400);
  EXPECT_EQ(bar.extras.bottom, 30);
  const int ink = RightmostInk(shown, 1, 28, 360);
  EXPECT_GT(ink, CBaseToolBarWnd::kTitleLeft);
  EXPECT_LT(ink, 120);
}

TEST_F(BaseToolBarWndTest, ALongTitleStopsBeforeTheButtonsRoom) {
  CHost host(300, 40);
  CBaseToolBarWnd bar;
  ASSERT_TRUE(bar.Create(host.m_hWnd, RECT{0, 0, 300, 30}, 7));
  bar.SetTitle("/home/用户/图片/二〇二六年夏天的旅行/海边的日落与朋友们的合影");
  ASSERT_TRUE(host.Show());
  const Image shown = Render(bar.m_hWnd);
  const int ink = RightmostInk(shown, 1, 28, 299);
  EXPECT_GT(ink, 300 - CBaseToolBarWnd::kTitleRightRoom - 15) << "the title runs up to its end";
  EXPECT_LT(ink, 300 - CBaseToolBarWnd::kTitleRightRoom);
  // The cut title ends in dots: the ink of its last columns is a thin row, not a character.
  int top = 30, bottom = -1;
  for (int x = ink - 2; x <= ink; ++x)
    for (int y = 1; y < 28; ++y)
      if (Difference(shown.At(x, y), Rgb(CBaseToolBarWnd::kBackColour)) > 60) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_LE(bottom - top, 3) << "an ellipsis ends the title";
}

TEST_F(BaseToolBarWndTest, AChangedBackColourIsPainted) {
  CHost host(200, 40);
  CBaseToolBarWnd bar;
  ASSERT_TRUE(bar.Create(host.m_hWnd, RECT{0, 0, 200, 30}, 7));
  bar.SetBackColour(platform::RGB(0xC0, 0xD0, 0xE0));
  ASSERT_TRUE(host.Show());
  EXPECT_EQ(Render(bar.m_hWnd).At(50, 10) | 0xFF000000u, 0xFFC0D0E0u);
}

// A stand-in for the client view: a window that is one.
class FakeClientView : public platform::CWnd, public IClientView {
 public:
  explicit FakeClientView(HWND parent) {
    CreateEx(0, RegisterWndClass(0), "view", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, parent, 1);
  }
  ~FakeClientView() override { DestroyWindow(); }
  HWND ClientViewWindow() const override { return m_hWnd; }
  CSessionState& Session() override { return session; }
  void UpdateToolBars() override {}
  CSessionState session;
};

class Pane : public platform::CWnd {
 public:
  explicit Pane(HWND parent) {
    CreateEx(0, RegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, parent, 2);
  }
  ~Pane() override { DestroyWindow(); }
};

TEST_F(BaseToolBarWndTest, FindsTheClientViewAmongItsParents) {
  CHost host(400, 300);
  FakeClientView view(host.m_hWnd);
  Pane pane(view.m_hWnd);
  CBaseToolBarWnd inside, outside;
  ASSERT_TRUE(inside.Create(pane.m_hWnd, RECT{0, 0, 200, 30}, 7));
  ASSERT_TRUE(outside.Create(host.m_hWnd, RECT{0, 250, 200, 280}, 8));
  EXPECT_EQ(inside.FindClientView(), &view);
  EXPECT_EQ(outside.FindClientView(), nullptr);
}

}  // namespace
