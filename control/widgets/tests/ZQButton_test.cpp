// The drawn buttons on a private X server, driven by injected pointer events:
// the frame of each state, grey text when disabled, radio frames, and a
// committed picture of the product's buttons in their four states.
#include "control/widgets/ZQButton.h"

#include <gtest/gtest.h>

#include <array>

#include "control/widgets/tests/WidgetScreen.h"
#include "platform/draw/Font.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/PinnedFonts.h"

namespace widget_tests {
namespace {

using zq_button::State;

// Pointer events with times far apart, so that no two presses make a double click.
class Pointer {
 public:
  explicit Pointer(HWND top) : top_(top) {}
  void MoveTo(POINT at) { testsupport::InjectMotion(top_, at.x, at.y); }
  // Each press moves the clock on by 1000 and each release by 100. The first press is at 2000, its
  // release at 2100 and the next press at 3100, so presses stay at least 1100 apart.
  void Press(POINT at) { testsupport::InjectButton(top_, at.x, at.y, 1, true, time_ += 1000); }
  void Release(POINT at) { testsupport::InjectButton(top_, at.x, at.y, 1, false, time_ += 100); }

 private:
  HWND top_;
  // The clock belongs to one Pointer, so a new Pointer starts again at 1000.
  std::uint32_t time_ = 1000;
};

// The frame of a 96 × 22 strip a rendered 60 × 22 button shows, by its caps.
::testing::AssertionResult ShowsFrame(const Image& shown, const Image& strip, int frame, COLORREF fill) {
  // The strip holds four equal frames side by side, each cut into thirds. For a 96-wide strip f is
  // 24 and cap is 8. Frame 2's left cap comes from x 48 to 56, and its right cap from 64 to 72,
  // laid at x 52 of a 60-wide button. Only the caps are compared, because the middle is stretched
  // and carries the caption.
  const int f = strip.width / 4, cap = f / 3;
  auto left = ShowsPiece(shown, 0, 0, strip, frame * f, 0, cap, strip.height, fill);
  // The failing result is extended with which cap and frame missed.
  if (!left) return left << " (left cap of frame " << frame << ")";
  auto right =
      ShowsPiece(shown, shown.width - cap, 0, strip, frame * f + f - cap, 0, cap, strip.height, fill);
  if (!right) return right << " (right cap of frame " << frame << ")";
  return ::testing::AssertionSuccess();
}

// The darkest channel value between the caps: the caption's ink.
int DarkestInk(const Image& shown, int cap) {
  // Starting at 255, a scan that covers no pixels (cap at least half the width) returns 255.
  int darkest = 255;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = cap; x < shown.width - cap; ++x) {
      const std::uint32_t p = shown.At(x, y);
      // Takes the smallest of the three colour bytes of each pixel, so dark ink of any hue counts.
      darkest = std::min({darkest, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                          static_cast<int>(p & 0xFF)});
    }
  }
  return darkest;
}

bool WaitForState(const CZQButton& button, State state) {
  // Returns false if the state is not reached within the 3000 limit. The tests ASSERT on it and
  // stop; FourStates ignores it.
  return testsupport::PumpUntil([&] { return button.PaintState() == state; }, 3000);
}

// Radio styles keep their type after Create, and every other style becomes BS_OWNERDRAW. The radio
// class given a push style is owner-drawn yet still reports IsRadio.
TEST(ZQButtonTest, RadioStylesKeepTheirBehaviourAndEveryOtherStyleIsDrawnByTheButton) {
  CHost host(200, 100);
  struct Case {
    const char* what;
    DWORD style;
    bool radio_class;
    DWORD type;
    bool radio;
  } cases[] = {
      {"push button", BS_PUSHBUTTON, false, BS_OWNERDRAW, false},
      {"default push button", BS_DEFPUSHBUTTON, false, BS_OWNERDRAW, false},
      {"check box", BS_AUTOCHECKBOX, false, BS_OWNERDRAW, false},
      {"automatic radio", BS_AUTORADIOBUTTON, false, BS_AUTORADIOBUTTON, true},
      {"radio", BS_RADIOBUTTON, false, BS_RADIOBUTTON, true},
      {"radio class, push style", BS_PUSHBUTTON, true, BS_OWNERDRAW, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZQRadioButton radio;
    CZQButton push;
    // Both objects are built on each pass but only the selected one is created; both go when the
    // pass ends.
    CZQButton& button = c.radio_class ? radio : push;
    ASSERT_TRUE(button.Create("新建", c.style | WS_VISIBLE, RECT{10, 10, 70, 32}, host.m_hWnd, 32016));
    EXPECT_EQ(button.GetButtonStyle(), c.type);
    EXPECT_EQ(button.IsRadio(), c.radio);
  }
}

class ZQButtonScreenTest : public ScreenTest {};

TEST_F(ZQButtonScreenTest, AButtonShowsTheFrameOfEachStateAsThePointerMovesAndPresses) {
  CHost host(200, 80);
  CZQButton button;
  ASSERT_TRUE(button.Create("新建", WS_VISIBLE | WS_TABSTOP, RECT{20, 20, 80, 42}, host.m_hWnd, 32016));
  ASSERT_TRUE(button.SetBackgroundImage(149, "PNG"));
  ASSERT_TRUE(host.Show());
  const Image strip = Strip(149);
  const COLORREF fill = GetSysColor(COLOR_BTNFACE);
  Pointer pointer(host.m_hWnd);
  // The outside point lies in the 200 × 80 host but off the button's rectangle of 20,20 to 80,42.
  const POINT inside = CentreOf(button.m_hWnd), outside{150, 60};

  EXPECT_TRUE(ShowsFrame(Render(button.m_hWnd), strip, 0, fill));
  pointer.MoveTo(inside);
  ASSERT_TRUE(WaitForState(button, zq_button::kHover));
  EXPECT_TRUE(ShowsFrame(Render(button.m_hWnd), strip, 1, fill));
  pointer.Press(inside);
  ASSERT_TRUE(WaitForState(button, zq_button::kPressed));
  EXPECT_TRUE(ShowsFrame(Render(button.m_hWnd), strip, 2, fill));
  pointer.Release(inside);
  // The click reaches the host as a command; commands[0] pairs the control's id with the
  // notification code.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !host.commands.empty(); }, 3000));
  EXPECT_EQ(host.commands[0].first, 32016u);
  EXPECT_EQ(host.commands[0].second, BN_CLICKED);
  // The pointer is still over the button after the release, so the state returns to hover, not
  // normal.
  EXPECT_EQ(button.PaintState(), zq_button::kHover);
  // Leaving through the tracked leave notification brings the normal frame back.
  pointer.MoveTo(outside);
  ASSERT_TRUE(WaitForState(button, zq_button::kNormal));
  EXPECT_TRUE(ShowsFrame(Render(button.m_hWnd), strip, 0, fill));
}

TEST_F(ZQButtonScreenTest, ADisabledPushButtonShowsFrameFourAndGreyTextEvenUnderThePointer) {
  CHost host(200, 80);
  CZQButton button;
  ASSERT_TRUE(button.Create("新建", WS_VISIBLE, RECT{20, 20, 80, 42}, host.m_hWnd, 32016));
  ASSERT_TRUE(button.SetBackgroundImage(149, "PNG"));
  const COLORREF fill = RGB(0xF5, 0xF4, 0xF4);
  button.SetFillColour(fill);
  ASSERT_TRUE(host.Show());
  const Image strip = Strip(149);
  // Measured before disabling, with the 8-pixel caps of the 96-wide strip left out of the scan.
  const int enabled_ink = DarkestInk(Render(button.m_hWnd), 8);

  // The disabled button is then given a full press and release over its centre, and must still
  // show kDisabled rather than hover or pressed.
  EnableWindow(button.m_hWnd, false);
  Pointer pointer(host.m_hWnd);
  pointer.MoveTo(CentreOf(button.m_hWnd));
  pointer.Press(CentreOf(button.m_hWnd));
  pointer.Release(CentreOf(button.m_hWnd));
  ASSERT_TRUE(Drained(host));
  EXPECT_EQ(button.PaintState(), zq_button::kDisabled);
  const Image shown = Render(button.m_hWnd);
  // Frame index 3 is the fourth frame of the strip.
  EXPECT_TRUE(ShowsFrame(shown, strip, 3, fill));
  // The caption's darkest ink: near 0x39 when enabled, near 0x80 (and no darker) when disabled.
  EXPECT_LE(enabled_ink, 0x50);
  const int disabled_ink = DarkestInk(shown, 8);
  EXPECT_GE(disabled_ink, 0x78);
  EXPECT_LE(disabled_ink, 0xA0);
  EXPECT_EQ(host.commands.size(), 1u);  // the marker alone: no click
}

TEST_F(ZQButtonScreenTest, ARadioButtonShowsTheFrameOfItsStateAndCheck) {
  CHost host(200, 80);
  CZQRadioButton open, closed;
  const COLORREF fill = RGB(0xF4, 0xF4, 0xF5);
  // WS_GROUP on the first radio opens the group the second one joins, which is what lets the
  // automatic style clear one when the other is clicked.
  ASSERT_TRUE(
      open.Create("", BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP, RECT{20, 20, 32, 32}, host.m_hWnd, 104));
  ASSERT_TRUE(closed.Create("", BS_AUTORADIOBUTTON | WS_VISIBLE, RECT{20, 40, 32, 52}, host.m_hWnd, 105));
  for (CZQRadioButton* radio : {&open, &closed}) {
    ASSERT_TRUE(radio->SetIconImage(212, "PNG"));
    radio->SetFillColour(fill);
  }
  // Checked before the host is shown, so the first render already shows checked-normal (frame 3).
  open.SetCheck(BST_CHECKED);
  ASSERT_TRUE(host.Show());
  const Image strip = Strip(212);
  Pointer pointer(host.m_hWnd);
  auto shows = [&](CZQRadioButton& radio, int frame) {
    // Compares the 12 × 12 square at the button's corner with frame `frame` of the strip, 12
    // pixels per frame.
    return ShowsPiece(Render(radio.m_hWnd), 0, 0, strip, frame * 12, 0, 12, 12, fill);
  };

  EXPECT_TRUE(shows(open, 3));
  EXPECT_TRUE(shows(closed, 0));
  // Checked and under the pointer: the fifth frame.
  pointer.MoveTo(CentreOf(open.m_hWnd));
  ASSERT_TRUE(WaitForState(open, zq_button::kHover));
  EXPECT_TRUE(shows(open, 4));
  pointer.MoveTo(CentreOf(closed.m_hWnd));
  ASSERT_TRUE(WaitForState(closed, zq_button::kHover));
  EXPECT_TRUE(shows(closed, 1));
  // Moving onto the other radio takes the pointer off this one, which falls back to normal while
  // staying checked.
  ASSERT_TRUE(WaitForState(open, zq_button::kNormal));
  EXPECT_TRUE(shows(open, 3));
  // A click checks it and clears the other of its group, as radio buttons do.
  pointer.Press(CentreOf(closed.m_hWnd));
  ASSERT_TRUE(WaitForState(closed, zq_button::kPressed));
  EXPECT_TRUE(shows(closed, 2));
  pointer.Release(CentreOf(closed.m_hWnd));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !host.commands.empty(); }, 3000));
  EXPECT_EQ(host.commands[0].first, 105u);
  EXPECT_EQ(closed.GetCheck(), BST_CHECKED);
  EXPECT_EQ(open.GetCheck(), BST_UNCHECKED);
  // Now checked and still under the pointer: frame 4. The other is unchecked and normal: frame 0.
  EXPECT_TRUE(shows(closed, 4));
  EXPECT_TRUE(shows(open, 0));
  // Disabled, a checked radio keeps its checked look.
  EnableWindow(closed.m_hWnd, false);
  EXPECT_TRUE(shows(closed, 3));
}

TEST_F(ZQButtonScreenTest, WithoutItsPictureAButtonStillShowsItsFillAndCaption) {
  CHost host(200, 80);
  CZQButton button;
  ASSERT_TRUE(button.Create("新建", WS_VISIBLE, RECT{20, 20, 80, 42}, host.m_hWnd, 32016));
  // Both loads fail and return false; the button must still paint.
  EXPECT_FALSE(button.SetBackgroundImage(404, "PNG"));
  EXPECT_FALSE(button.SetIconImage(149, "XML"));
  button.SetFillColour(RGB(0x91, 0x91, 0x91));
  const Image shown = Render(button.m_hWnd);
  // The mask drops the top byte, leaving the colour bytes. With three equal channels, the
  // comparison does not depend on their byte order.
  EXPECT_EQ(shown.At(0, 0) & 0xFFFFFF, 0x919191u);
  // A cap of 0 scans the whole width, since no strip was loaded.
  EXPECT_LE(DarkestInk(shown, 0), 0x50);
}

// The product's buttons, each in its four states (normal, hover, pressed,
// disabled) reached through pointer events, side by side.
struct Sample {
  const char* text;
  int width, height;
  // Resource ids, where 0 means none is loaded.
  unsigned background, icon;
  COLORREF fill;
  bool radio, checked;
};

std::array<Image, 4> FourStates(const Sample& sample, HFONT font) {
  // Each sample gets its own host and button, so no state is carried from one row to the next. If
  // Show fails, four default images are returned.
  CHost host(220, 80);
  std::unique_ptr<CZQButton> button =
      sample.radio ? std::make_unique<CZQRadioButton>() : std::make_unique<CZQButton>();
  button->Create(sample.text, (sample.radio ? BS_AUTORADIOBUTTON : BS_PUSHBUTTON) | WS_VISIBLE,
                 RECT{20, 20, 20 + sample.width, 20 + sample.height}, host.m_hWnd, 1);
  if (sample.background) button->SetBackgroundImage(sample.background, "PNG");
  if (sample.icon) button->SetIconImage(sample.icon, "PNG");
  button->SetFillColour(sample.fill);
  if (font) button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
  // SetCheck is used only in this branch: the radio's check must be in place before the first
  // render.
  button->SetCheck(sample.checked ? BST_CHECKED : BST_UNCHECKED);
  std::array<Image, 4> states;
  if (!host.Show()) return states;
  Pointer pointer(host.m_hWnd);
  const POINT inside = CentreOf(button->m_hWnd);
  states[0] = Render(button->m_hWnd);
  pointer.MoveTo(inside);
  WaitForState(*button, zq_button::kHover);
  states[1] = Render(button->m_hWnd);
  pointer.Press(inside);
  WaitForState(*button, zq_button::kPressed);
  states[2] = Render(button->m_hWnd);
  // The pointer is moved away and released there, so the release does not land on the button.
  pointer.MoveTo(POINT{200, 70});
  pointer.Release(POINT{200, 70});
  // The window is disabled only after the press has ended, then the test waits for kDisabled.
  EnableWindow(button->m_hWnd, false);
  WaitForState(*button, zq_button::kDisabled);
  states[3] = Render(button->m_hWnd);
  return states;
}

TEST_F(ZQButtonScreenTest, TheProductsButtonsLookAsCommittedInTheirFourStates) {
  HFONT heiti = CreateFont(-15, FW_NORMAL, false, false, "黑体");
  const Sample samples[] = {
      {"新建", 60, 22, 149, 0, GetSysColor(COLOR_BTNFACE), false, false},
      {"添加", 60, 22, 149, 158, RGB(0xF5, 0xF4, 0xF4), false, false},
      {"全部删除", 83, 22, 147, 167, RGB(0xF5, 0xF4, 0xF4), false, false},
      {"开始上传", 124, 36, 148, 150, RGB(0x91, 0x91, 0x91), false, false},
      {"", 12, 12, 0, 212, RGB(0xF4, 0xF4, 0xF5), true, false},
      {"", 12, 12, 0, 212, RGB(0xF4, 0xF4, 0xF5), true, true},
  };
  // kWidth is 4 × 140 + 12 = 572. A 60-wide state in column 1 starts at 12 + 140 + (128 − 60) / 2
  // = 186.
  constexpr int kColumn = 140, kGap = 12, kWidth = 4 * kColumn + kGap;
  std::vector<std::array<Image, 4>> rows;
  // Starts with one gap and adds each row's height plus a gap: 12 + 3 × 34 + 48 + 2 × 24 = 210.
  int height = kGap;
  for (const Sample& sample : samples) {
    rows.push_back(FourStates(sample, sample.height == 36 ? heiti : nullptr));
    height += sample.height + kGap;
  }
  // Every button using the font was destroyed when its FourStates call returned, so the font can
  // go now.
  DeleteObject(heiti);
  // Each state centred in its column, each row on a band of the colour its
  // buttons sit on in the product (their fill).
  std::vector<std::uint32_t> page(static_cast<size_t>(kWidth) * height, 0xFFFFFFFFu);
  int top = kGap;
  for (size_t r = 0; r < rows.size(); ++r) {
    const COLORREF fill = samples[r].fill;
    // Turns the COLORREF into opaque 0xAARRGGBB; RGB(0xF5,0xF4,0xF4) becomes 0xFFF5F4F4.
    const std::uint32_t band =
        0xFF000000u | (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    // Each band reaches half a gap (6) above and below its row. Rows are spaced by height plus 12,
    // so adjacent bands meet exactly and a 6-pixel white margin stays at the top and bottom.
    const int band_top = top - kGap / 2, band_bottom = top + samples[r].height + kGap / 2;
    for (int y = band_top; y < band_bottom; ++y) {
      std::fill_n(page.begin() + static_cast<std::ptrdiff_t>(y) * kWidth, kWidth, band);
    }
    for (int state = 0; state < 4; ++state) {
      const Image& image = rows[r][state];
      // Stops before copying an image whose width differs from the sample's, which would write
      // outside its column.
      ASSERT_EQ(image.width, samples[r].width) << "row " << r << " state " << state;
      const int left = kGap + state * kColumn + (kColumn - kGap - image.width) / 2;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          // Alpha is forced opaque, as in the bands.
          page[static_cast<size_t>(top + y) * kWidth + left + x] = image.At(x, y) | 0xFF000000u;
        }
      }
    }
    top += samples[r].height + kGap;
  }
  // The stride is kWidth × 4 bytes, four bytes per pixel. The page is compared with the committed
  // PNG under docs/screenshots, within the two limits given.
  EXPECT_TRUE(testsupport::MatchesGoldenImage(
      reinterpret_cast<const std::uint8_t*>(page.data()), kWidth, height, kWidth * 4,
      TESSEL_SOURCE_DIR "/docs/screenshots/zq-button-states.png", 8, 40));
}

}  // namespace
}  // namespace widget_tests
