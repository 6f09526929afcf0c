// Tessel's splitter on the private X server: a 3-pixel bar, all of it in the
// button-face colour, between the panes, where its owners may recolour it.
#include "control/windows/ZQSplitterWnd.h"

#include <gtest/gtest.h>

#include "control/widgets/tests/WidgetScreen.h"

namespace {

using namespace widget_tests;
using platform::RECT;

// Fills its whole client area on every paint, so any column the bar does not cover reads as the
// pane colour 0xFF2060C0.
class SolidPane : public platform::CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      platform::PAINTSTRUCT paint;
      if (platform::HDC dc = platform::BeginPaint(m_hWnd, &paint)) {
        RECT client;
        platform::GetClientRect(m_hWnd, &client);
        platform::FillSolidRect(dc, client, platform::RGB(0x20, 0x60, 0xC0));
      }
      platform::EndPaint(m_hWnd, &paint);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The factory makes a new SolidPane on each call, so both sides can use it.
VELL::VellSplitterWnd::PaneFactory Solid() {
  return [] { return std::make_unique<SolidPane>(); };
}

// Turns a COLORREF (0x00BBGGRR) into the opaque 0xAARRGGBB of a rendered image: RGB(0x20, 0x60,
// 0xC0) becomes 0xFF2060C0.
constexpr std::uint32_t Rgb(platform::COLORREF c) {
  return 0xFF000000u | (platform::GetRValue(c) << 16) | (platform::GetGValue(c) << 8) |
         platform::GetBValue(c);
}

class ZQSplitterTest : public ScreenTest {};

TEST_F(ZQSplitterTest, AThreePixelBarInTheButtonFaceColourAndRecolouredByItsOwner) {
  const std::uint32_t face = Rgb(platform::GetSysColor(platform::COLOR_BTNFACE)), pane = 0xFF2060C0u;
  struct Case {
    bool recoloured;
    std::uint32_t bar;
  };
  // One case keeps the default button-face bar. The other sets both bar colours and the line
  // colour to white before Create.
  for (const Case& c : {Case{false, face}, Case{true, 0xFFFFFFFFu}}) {
    SCOPED_TRACE(c.recoloured);
    CHost host(600, 300);
    ZQSplitterWnd splitter;
    if (c.recoloured) {
      // What the client view does with it: white and 7 pixels wide.
      splitter.SetBarColors(platform::RGB(0xFF, 0xFF, 0xFF), platform::RGB(0xFF, 0xFF, 0xFF));
      splitter.SetLineColor(platform::RGB(0xFF, 0xFF, 0xFF));
    }
    ASSERT_TRUE(splitter.Create(host.m_hWnd, 0, 7, Solid(), Solid()));
    platform::SetWindowPos(splitter.m_hWnd, nullptr, 0, 0, 600, 300, SWP_NOZORDER);
    ASSERT_TRUE(host.Show());
    // Counted from the far end: 600 - 170 - 3 = 427.
    EXPECT_EQ(splitter.Bar().left, 427);
    EXPECT_EQ(splitter.Bar().right, 430);
    const Image shown = Render(host.m_hWnd);
    // Columns 426 and 430 lie on either side of the bar and must show the pane, so the bar is
    // exactly the three columns 427 to 429.
    EXPECT_EQ(shown.At(426, 150) | 0xFF000000u, pane);
    for (int x = 427; x < 430; ++x) EXPECT_EQ(shown.At(x, 150) | 0xFF000000u, c.bar) << "column " << x;
    EXPECT_EQ(shown.At(430, 150) | 0xFF000000u, pane);
  }
}

}  // namespace
