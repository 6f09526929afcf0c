// Dialogs from templates and message boxes run modally: the keyboard of
// dialogs (Tab, Shift+Tab, Enter, Esc, mnemonics), the owner disabled while
// they run, and what a message box looks like.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/PrintWindow.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/PinnedFonts.h"

namespace platform {
namespace {

// A visible owner at (100, 100) to (600, 400) for dialogs and message boxes to disable while they
// run.
class COwner : public CWnd {
 public:
  COwner() { CreateEx(0, RegisterWndClass(0), "owner", WS_VISIBLE, RECT{100, 100, 600, 400}, nullptr, 0); }
  ~COwner() override { DestroyWindow(); }
};

void PostKey(HWND hwnd, UINT message, WPARAM key) { PostMessage(hwnd, message, key, 1); }

// Each case posts its keys in order to the box and expects MessageBox to return answer.
struct AnswerCase {
  const char* name;
  UINT type;
  std::vector<std::pair<UINT, WPARAM>> keys;
  int answer;
};

TEST(MessageBoxTest, KeysAnswerTheBoxAndTheOwnerIsDisabledMeanwhile) {
  // The first button is the default and has the focus. Tab moves to the second, and Shift+Tab from
  // the first wraps to the last.
  const AnswerCase cases[] = {
      {"Alt+Y", MB_YESNO | MB_ICONQUESTION, {{WM_SYSKEYDOWN, 'Y'}}, IDYES},
      {"plain n", MB_YESNO, {{WM_CHAR, 'n'}}, IDNO},
      {"Enter on the default", MB_YESNO, {{WM_KEYDOWN, VK_RETURN}}, IDYES},
      {"Esc on yes/no", MB_YESNO, {{WM_KEYDOWN, VK_ESCAPE}}, IDNO},
      {"Esc on ok/cancel", MB_OKCANCEL, {{WM_KEYDOWN, VK_ESCAPE}}, IDCANCEL},
      {"Tab then Enter", MB_OKCANCEL, {{WM_KEYDOWN, VK_TAB}, {WM_KEYDOWN, VK_RETURN}}, IDCANCEL},
      {"Shift+Tab wraps back",
       MB_OKCANCEL,
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_TAB}, {WM_KEYUP, VK_SHIFT}, {WM_KEYDOWN, VK_RETURN}},
       IDCANCEL},
      {"Tab twice wraps forward", MB_OKCANCEL, {{WM_KEYDOWN, VK_TAB}, {WM_KEYDOWN, VK_TAB}, {WM_KEYDOWN, VK_RETURN}},
       IDOK},
  };
  for (const AnswerCase& c : cases) {
    COwner owner;
    bool owner_disabled = false;
    // The observer runs once the box exists and samples the owner's state while the box is up. The
    // keys are posted, not sent, so the box's own modal loop reads them.
    SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
      owner_disabled = !IsWindowEnabled(owner.m_hWnd);
      for (const auto& [message, key] : c.keys) PostKey(box, message, key);
    });
    EXPECT_EQ(MessageBox(owner.m_hWnd, "是否重新尝试更新?", "状态信息", c.type), c.answer) << c.name;
    EXPECT_TRUE(owner_disabled) << c.name;
    // The owner is enabled again once MessageBox returns.
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd)) << c.name;
  }
  // Cleared so the observer does not fire for message boxes of later tests.
  SetMessageBoxObserver(nullptr);
}

TEST(MessageBoxTest, TheBoxShowsItsIconTextAndButtons) {
  COwner owner;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0, stride = 0;
  // The box exists only inside MessageBox, so it is printed from the observer and then closed with
  // Esc.
  SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
    RECT rect;
    GetClientRect(box, &rect);
    width = rect.right;
    height = rect.bottom;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HBITMAP old = SelectObject(dc, bitmap);
    PrintWindowTree(box, dc);
    FlushBitmap(bitmap);
    const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
    // Copied out because the bitmap is deleted just below, while the comparison runs after
    // MessageBox returns.
    pixels.assign(bits, bits + stride * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    PostKey(box, WM_KEYDOWN, VK_ESCAPE);
  });
  MessageBox(owner.m_hWnd, "若选择保留原图，您的部分图片可能无法上传，您确定要这样做吗？", "提示",
             MB_YESNO | MB_ICONINFORMATION);
  SetMessageBoxObserver(nullptr);
  ASSERT_GT(width, 0);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(pixels.data(), width, height, stride,
                                              TESSEL_TESTDATA_DIR "/golden/message_box.png", 8, 40));
}

// Positions and sizes are in dialog units, which MapDialogRect turns into pixels.
DialogTemplate SpindleWindow() {
  DialogTemplate spindle;
  spindle.title = "NimboUpdater";
  spindle.width = 343;
  spindle.height = 42;
  spindle.items = {
      {DialogControl::kButton, "自动重启", 1001, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 25, 43, 13},
      {DialogControl::kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 24, 50, 14},
      {DialogControl::kButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 175, 24, 50, 14},
  };
  return spindle;
}

TEST(DialogTest, TemplatesPlaceControlsInDialogUnitsBelowTheTitleBar) {
  COwner owner;
  CDialog dialog(SpindleWindow(), owner.m_hWnd);
  ASSERT_TRUE(dialog.Create());
  HWND cancel = dialog.GetDlgItem(IDCANCEL);
  ASSERT_NE(cancel, nullptr);
  RECT place;
  GetWindowRect(cancel, &place);
  RECT expected = dialog.MapDialogRect(175, 24, 50, 14);
  EXPECT_EQ(place.left, expected.left);
  // Controls sit below the title bar, which takes kTitleHeight pixels at the top of the dialog.
  EXPECT_EQ(place.top, expected.top + CDialog::kTitleHeight);
  EXPECT_EQ(place.right - place.left, expected.right - expected.left);
  // Focus goes to the first tab stop in template order, the check box 1001.
  EXPECT_EQ(GetFocus(), dialog.GetDlgItem(1001));  // the first tab stop takes the focus
}

TEST(DialogTest, ControlsGetTheTemplateFontAtItsCharacterHeight) {
  // 8 points at 96 pixels per inch is a character height of 11 pixels; a
  // positive height would ask for an 11-pixel cell and shrink the text.
  COwner owner;
  CDialog dialog(SpindleWindow(), owner.m_hWnd);
  ASSERT_TRUE(dialog.Create());
  // WM_GETFONT returns the font the dialog gave the control.
  HFONT font = reinterpret_cast<HFONT>(platform::SendMessage(dialog.GetDlgItem(1001), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  platform::LOGFONT description;
  ASSERT_TRUE(platform::GetLogFont(font, &description));
  EXPECT_EQ(description.lfHeight, -11);
}

// Presses Cancel with the mouse as soon as the dialog exists.
class CClickCancelOnInit : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  // Posting the press and release lets them arrive once DoModal's loop runs, after creation ends.
  bool OnInitDialog() override {
    HWND button = GetDlgItem(IDCANCEL);
    platform::PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    platform::PostMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    return true;
  }
};

TEST(DialogTest, AModalDialogEndsWithTheCommandOfThePressedButton) {
  COwner owner;
  CClickCancelOnInit dialog(SpindleWindow(), owner.m_hWnd);
  // The command of the pressed button becomes DoModal's result, and the dialog is destroyed before
  // DoModal returns.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
  EXPECT_FALSE(dialog.IsWindow());
}

}  // namespace
}  // namespace platform
