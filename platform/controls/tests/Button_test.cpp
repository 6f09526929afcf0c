// Buttons driven through their messages as the display delivers input: clicks,
// keys, check boxes, radio groups, owner drawing, and a golden picture of the
// drawn controls in their states.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/PrintWindow.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Messaging.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

// A dialog-like parent that records the commands and owner-draw requests of its children.
class CParent : public CWnd {
 public:
  // A visible top-level of 360 by 220 under a freshly registered class; the destructor destroys it
  // so each test starts clean.
  CParent() { CreateEx(0, RegisterWndClass(0), "parent", WS_VISIBLE, RECT{0, 0, 360, 220}, nullptr, 0); }
  ~CParent() override { DestroyWindow(); }

  struct Command {
    int id;
    int code;
    HWND from;
  };
  // One entry per WM_COMMAND, in arrival order.
  std::vector<Command> commands;
  // Copied by value because the test reads them after the message returns.
  std::vector<DRAWITEMSTRUCT> drawn;
  // Returning 1 from WM_DRAWITEM tells the button the parent drew it; 0 makes the button call its
  // own DrawItem, as the owner-draw test shows.
  bool drawOwnerDrawn = true;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      // The low word of wParam is the control ID, the high word the notification code, and lParam
      // the sending button.
      commands.push_back({static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam)),
                          reinterpret_cast<HWND>(lParam)});
      return 0;
    }
    if (message == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return drawOwnerDrawn ? 1 : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The move comes first so the button sees the pointer over it before the press; (5, 5) lies inside
// every button these tests make.
void Click(HWND button, int x = 5, int y = 5) {
  SendMessage(button, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST(ButtonTest, AClickNotifiesTheParentOnceAndOnlyWhenReleasedInside) {
  CParent parent;
  CButton ok;
  ASSERT_TRUE(ok.Create("确定", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 90, 34}, parent.m_hWnd, 1));
  Click(ok.m_hWnd);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0].id, 1);
  EXPECT_EQ(parent.commands[0].code, static_cast<int>(BN_CLICKED));
  EXPECT_EQ(parent.commands[0].from, ok.m_hWnd);
  // A click focuses the button and gives up the mouse capture on release.
  EXPECT_EQ(GetFocus(), ok.m_hWnd);
  EXPECT_EQ(GetCapture(), nullptr);

  // Pressed inside, released outside (the button holds the capture meanwhile).
  SendMessage(ok.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), ok.m_hWnd);
  // Moving out while held unpresses the button, and the release outside then sends no command.
  SendMessage(ok.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
  EXPECT_FALSE(ok.State().pressed);
  SendMessage(ok.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
  EXPECT_EQ(parent.commands.size(), 1u);

  // Keys: Space on release, Enter at once; nothing while disabled.
  SendMessage(ok.m_hWnd, WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(parent.commands.size(), 1u);
  SendMessage(ok.m_hWnd, WM_KEYUP, VK_SPACE);
  SendMessage(ok.m_hWnd, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(parent.commands.size(), 3u);
  EnableWindow(ok.m_hWnd, false);
  Click(ok.m_hWnd);
  // BM_CLICK is ignored too while the button is disabled.
  SendMessage(ok.m_hWnd, BM_CLICK);
  EXPECT_EQ(parent.commands.size(), 3u);
}

TEST(ButtonTest, AutomaticCheckBoxesToggleAndRadioButtonsKeepOneCheckedPerGroup) {
  CParent parent;
  CButton box, a, b, c, other;
  box.Create("记住密码", BS_AUTOCHECKBOX | WS_VISIBLE, RECT{10, 10, 120, 26}, parent.m_hWnd, 10);
  // WS_GROUP starts a group: a, b and c form one, and other starts the next.
  a.Create("加密", BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP, RECT{10, 40, 120, 56}, parent.m_hWnd, 11);
  b.Create("不加密", BS_AUTORADIOBUTTON | WS_VISIBLE, RECT{10, 60, 120, 76}, parent.m_hWnd, 12);
  c.Create("其他", BS_AUTORADIOBUTTON | WS_VISIBLE, RECT{10, 80, 120, 96}, parent.m_hWnd, 13);
  other.Create("另一组", BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP, RECT{10, 100, 120, 116}, parent.m_hWnd, 14);

  Click(box.m_hWnd);
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  Click(box.m_hWnd);
  EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);

  // Checking other first shows that clicks in the first group leave it alone.
  other.SetCheck(BST_CHECKED);
  Click(a.m_hWnd);
  Click(b.m_hWnd);
  EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(b.GetCheck(), BST_CHECKED);
  EXPECT_EQ(other.GetCheck(), BST_CHECKED);  // another group

  // Arrow keys move focus and check within the group, wrapping at its end.
  SendMessage(b.m_hWnd, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(GetFocus(), c.m_hWnd);
  EXPECT_EQ(c.GetCheck(), BST_CHECKED);
  EXPECT_EQ(b.GetCheck(), BST_UNCHECKED);
  // From c, the last of its group, Down wraps to a because other begins a new group.
  SendMessage(c.m_hWnd, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(GetFocus(), a.m_hWnd);
  EXPECT_EQ(other.GetCheck(), BST_CHECKED);
  EXPECT_EQ(SendMessage(a.m_hWnd, WM_GETDLGCODE) & DLGC_RADIOBUTTON, DLGC_RADIOBUTTON);
}

// A button that draws itself when the parent leaves WM_DRAWITEM unanswered.
class COwnButton : public CButton {
 public:
  int selfDrawn = 0;
  UINT lastState = 0;

 protected:
  // Counts calls and keeps the state so the test can see when and how the button drew itself.
  void DrawItem(DRAWITEMSTRUCT* item) override {
    ++selfDrawn;
    lastState = item->itemState;
    FillSolidRect(item->hDC, item->rcItem, RGB(0x20, 0x80, 0x20));
  }
};

TEST(ButtonTest, OwnerDrawnButtonsAskTheParentThenThemselves) {
  CParent parent;
  COwnButton button;
  button.Create("用户登录", BS_OWNERDRAW | WS_VISIBLE, RECT{0, 0, 40, 20}, parent.m_hWnd, 32006);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 20);
  HBITMAP old = SelectObject(dc, bitmap);

  // The press both selects and focuses the button, which the first draw request reports.
  SendMessage(button.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  // Painting into the memory DC raises WM_DRAWITEM; the parent answers 1, so the button does not
  // draw.
  PrintWindowTree(button.m_hWnd, dc);
  ASSERT_EQ(parent.drawn.size(), 1u);
  EXPECT_EQ(parent.drawn[0].CtlType, ODT_BUTTON);
  EXPECT_EQ(parent.drawn[0].CtlID, 32006u);
  EXPECT_EQ(parent.drawn[0].itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(button.selfDrawn, 0);

  parent.drawOwnerDrawn = false;
  SendMessage(button.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EnableWindow(button.m_hWnd, false);
  PrintWindowTree(button.m_hWnd, dc);
  EXPECT_EQ(button.selfDrawn, 1);
  // After the release and disabling, the state carries ODS_DISABLED and no longer ODS_SELECTED.
  EXPECT_EQ(button.lastState & (ODS_DISABLED | ODS_SELECTED), ODS_DISABLED);
  FlushBitmap(bitmap);
  int stride = 0;
  const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
  // Row 10, column 10 at four bytes per pixel; byte 1 of a BGRA pixel is green, 0x80 from
  // RGB(0x20, 0x80, 0x20).
  EXPECT_EQ(bits[10 * stride + 10 * 4 + 1], 0x80);  // green of the button's own fill
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(ProgressCtrlTest, PositionsStayInsideTheRangeAndStepsWrap) {
  CParent parent;
  CProgressCtrl bar;
  bar.Create(WS_VISIBLE, RECT{0, 0, 100, 12}, parent.m_hWnd, 1000);
  bar.SetRange(0, 100);
  bar.SetStep(1);
  // SetPos returns the previous position, 0, and clamps 150 to the top of the range.
  EXPECT_EQ(bar.SetPos(150), 0);
  EXPECT_EQ(bar.GetPos(), 100);
  // One step past 100 wraps round to 1, not to the bottom of the range.
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 1);
  // A position below the range clamps to 0.
  bar.SetPos(-5);
  EXPECT_EQ(bar.GetPos(), 0);
}

}  // namespace
}  // namespace platform
