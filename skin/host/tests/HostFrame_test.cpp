// The rules of frameless skinned windows: sizing edges and grip, tracking
// limits, tooltip texts, cursors.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/Cursor.h"
#include "skin/Keywords.h"
#include "skin/host/HostFrame.h"

namespace {

using platform::POINT;
using platform::RECT;

constexpr RECT kWindow{100, 200, 500, 500};

struct HitCase {
  LONG x, y;
  LRESULT expected;
};

// kWindow spans x 100..499 and y 200..499, since right and bottom are exclusive. The cases show
// 4-pixel edges and a 10-pixel grip. For example, x 100..103 is the left edge and 104 is not. Top
// corners are only 4 × 4, so (104, 203) is HTTOP. The grip covers x and y 490..499, so (490, 490)
// is HTBOTTOMRIGHT, while (489, 499) falls back to the bottom edge and (490, 489) to the client
// area.
TEST(SkinHitTest, ResizableWindowsHaveFourPixelEdgesAndATenPixelGrip) {
  const HitCase cases[] = {
      {100, 200, HTTOPLEFT},     {103, 203, HTTOPLEFT},     {104, 203, HTTOP},       {103, 204, HTLEFT},
      {499, 200, HTTOPRIGHT},    {496, 203, HTTOPRIGHT},    {495, 203, HTTOP},       {496, 204, HTRIGHT},
      {100, 499, HTBOTTOMLEFT},  {103, 496, HTBOTTOMLEFT},  {104, 499, HTBOTTOM},    {100, 495, HTLEFT},
      {499, 499, HTBOTTOMRIGHT}, {490, 490, HTBOTTOMRIGHT}, {489, 499, HTBOTTOM},    {499, 489, HTRIGHT},
      {490, 489, HTCLIENT},      {489, 490, HTCLIENT},      {300, 350, HTCLIENT},    {300, 200, HTTOP},
      {104, 204, HTCLIENT},      {495, 204, HTCLIENT},      {300, 496, HTBOTTOM},    {300, 495, HTCLIENT},
  };
  // The third and fourth arguments are read as "resizable" and "child window", as the next test
  // pairs them.
  for (const HitCase& c : cases)
    EXPECT_EQ(VELL::SkinHitTest(kWindow, POINT{c.x, c.y}, true, false), c.expected) << c.x << "," << c.y;
}

TEST(SkinHitTest, WindowsThatCannotBeResizedAndChildWindowsAreClientEverywhere) {
  // A corner, the grip, the top edge and the left edge: none of them is special unless the window
  // is resizable and not a child.
  for (POINT p : {POINT{100, 200}, POINT{499, 499}, POINT{300, 200}, POINT{100, 350}}) {
    EXPECT_EQ(VELL::SkinHitTest(kWindow, p, false, false), HTCLIENT);
    EXPECT_EQ(VELL::SkinHitTest(kWindow, p, true, true), HTCLIENT);
  }
}

TEST(SkinSizeLimits, MinimumAlwaysAndMaximumOnlyWhenBothNumbersAreSet) {
  struct Case {
    int min_w, min_h, max_w, max_h;
    POINT min, max;
  };
  // Both limits are pre-filled before each call, so a value that comes back unchanged shows the
  // call left that field alone.
  const POINT untouched{32767, 32767};
  // A zero minimum still overwrites the 1,1 pre-fill. A maximum with either number zero, as in
  // 0,500 or 800,0, leaves ptMaxTrackSize as it was.
  const Case cases[] = {
      {287, 177, 0, 0, {287, 177}, untouched},
      {0, 0, 0, 0, {0, 0}, untouched},
      {200, 100, 0, 500, {200, 100}, untouched},
      {200, 100, 800, 0, {200, 100}, untouched},
      {200, 100, 800, 600, {200, 100}, {800, 600}},
  };
  for (const Case& c : cases) {
    platform::MINMAXINFO limits;
    limits.ptMinTrackSize = POINT{1, 1};
    limits.ptMaxTrackSize = untouched;
    VELL::ApplySkinSizeLimits(c.min_w, c.min_h, c.max_w, c.max_h, &limits);
    EXPECT_EQ(limits.ptMinTrackSize.x, c.min.x);
    EXPECT_EQ(limits.ptMinTrackSize.y, c.min.y);
    EXPECT_EQ(limits.ptMaxTrackSize.x, c.max.x) << c.max_w << "," << c.max_h;
    EXPECT_EQ(limits.ptMaxTrackSize.y, c.max.y) << c.max_w << "," << c.max_h;
  }
}

// The cut is counted in bytes, so a multi-byte character that would cross byte 79 is dropped whole
// rather than split.
TEST(TooltipText, IsCutTo79BytesNeverInsideACharacter) {
  EXPECT_EQ(VELL::TooltipText(std::string(120, 'a')), std::string(79, 'a'));
  EXPECT_EQ(VELL::TooltipText(std::string(79, 'b')), std::string(79, 'b'));
  EXPECT_EQ(VELL::TooltipText("short"), "short");
  EXPECT_EQ(VELL::TooltipText(""), "");
  // 26 three-byte characters take 78 bytes; the 27th would end at byte 81.
  std::string chinese;
  for (int i = 0; i < 30; ++i) chinese += "上";
  EXPECT_EQ(VELL::TooltipText(chinese), chinese.substr(0, 78));
  // One ASCII letter first: the 27th character would end at byte 79 exactly.
  EXPECT_EQ(VELL::TooltipText("x" + chinese), ("x" + chinese).substr(0, 79));
}

TEST(SkinCursorId, EveryKeywordHasASystemCursorAndNoneHidesIt) {
  EXPECT_EQ(VELL::SkinCursorId(VELL::kCursorNone), 0);
  EXPECT_EQ(VELL::SkinCursorId(VELL::kCursorArrow), IDC_ARROW);
  EXPECT_EQ(VELL::SkinCursorId(VELL::kCursorHand), IDC_HAND);
  EXPECT_EQ(VELL::SkinCursorId(VELL::kCursorIBeam), IDC_IBEAM);
  EXPECT_EQ(VELL::SkinCursorId(VELL::kCursorSize), IDC_SIZEALL);
  // For these two kinds the test checks only that the id loads as a system cursor, not which id it
  // is.
  for (int kind : {VELL::kCursorUpArrow, VELL::kCursorHelp})
    EXPECT_NE(platform::LoadCursor(nullptr, VELL::SkinCursorId(kind)), nullptr) << kind;
}

}  // namespace
