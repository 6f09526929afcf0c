// The drawn controls on a real (private) X server, driven by input events as
// a person would: a message box answered by its mnemonic key, the Tab order
// of a dialog, and a check box toggled by a click.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "tools/testsupport/DisplayTest.h"

namespace platform {
namespace {

class ScreenControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
  }
  void TearDown() override { SetMessageBoxObserver(nullptr); }
};

TEST_F(ScreenControlsTest, AMessageBoxIsAnsweredYesByItsMnemonic) {
  bool shown = false;
  SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
    shown = testsupport::ShowAndWait(box);
    testsupport::InjectKey(box, GDK_KEY_y, true);
    testsupport::InjectKey(box, GDK_KEY_y, false);
  });
  EXPECT_EQ(MessageBox(nullptr, "是否重新尝试更新?", "状态信息", MB_YESNO | MB_ICONINFORMATION), IDYES);
  EXPECT_TRUE(shown);
}

TEST_F(ScreenControlsTest, TabMovesThroughTheButtonsAndEnterPressesTheFocusedOne) {
  int answer = 0;
  SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
    testsupport::ShowAndWait(box);
    testsupport::InjectKey(box, GDK_KEY_Tab, true);
    testsupport::InjectKey(box, GDK_KEY_Tab, false);
    testsupport::InjectKey(box, GDK_KEY_Return, true);
    testsupport::InjectKey(box, GDK_KEY_Return, false);
  });
  answer = MessageBox(nullptr, "确定要取消上传吗？", "提示", MB_OKCANCEL);
  EXPECT_EQ(answer, IDCANCEL);
}

// A dialog with a check box that a click toggles.
class CCheckDialog : public CDialog {
 public:
  using CDialog::CDialog;
  int clicks = 0;

 protected:
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    RECT box;
    GetWindowRect(GetDlgItem(1001), &box);
    testsupport::InjectMotion(m_hWnd, box.left + 5, box.top + 6);
    testsupport::InjectButton(m_hWnd, box.left + 5, box.top + 6, 1, true, 100);
    testsupport::InjectButton(m_hWnd, box.left + 5, box.top + 6, 1, false, 150);
    testsupport::PumpUntil([this] { return clicks > 0; }, 3000);
    checked = platform::SendMessage(GetDlgItem(1001), BM_GETCHECK) == BST_CHECKED;
    EndDialog(IDOK);
  }
  bool OnCommand(UINT id, UINT code, HWND) override {
    if (id == 1001 && code == BN_CLICKED) ++clicks;
    return id == 1001;
  }

 public:
  bool checked = false;
};

TEST_F(ScreenControlsTest, AClickTogglesACheckBox) {
  DialogTemplate spindle;
  spindle.title = "NimboUpdater";
  spindle.width = 200;
  spindle.height = 42;
  spindle.items = {{DialogControl::kButton, "自动重启", 1001, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 25, 43, 13},
                   {DialogControl::kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 24, 50, 14}};
  CCheckDialog dialog(spindle, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.clicks, 1);
  EXPECT_TRUE(dialog.checked);
}

}  // namespace
}  // namespace platform
