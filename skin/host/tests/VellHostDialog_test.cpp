// Modal skinned dialogs without a display: results, the owner's disabling,
// commands handed on to the parent, closing and destruction.
#include <gtest/gtest.h>

#include <functional>

#include "platform/window/Messaging.h"
#include "skin/host/VellHostDialog.h"
#include "skin/host/tests/HostTestSupport.h"
#include "tools/testsupport/Watchdog.h"

namespace {

using hosttest::PlainWnd;
using hosttest::Skin;
using platform::RECT;

// A dialog that runs `script` once its window exists, from inside the modal loop.
class ScriptedDialog : public VELL::VellHostDialog {
 public:
  // Each dialog loads the skin named here through Skin(), which is "dialog.xml" unless a test
  // names another.
  ScriptedDialog(HWND parent, std::function<void(ScriptedDialog&)> script, const char* skin = "dialog.xml")
      : VellHostDialog(parent, Skin(skin)), script_(std::move(script)) {}
  int confirms = 0;
  int dismisses = 0;

 protected:
  // The script is posted rather than called, so it runs only once RunModal's loop dispatches it
  // after creation has finished. A nonzero result from the base creation skips it.
  int OnCreate(platform::CREATESTRUCT* create) override {
    const int result = VellHostDialog::OnCreate(create);
    if (result == 0) PostMessage(kRunScript);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // kRunScript is answered here and never passed to the base window procedure.
    if (message == kRunScript) {
      if (script_) script_(*this);
      return 0;
    }
    return VellHostDialog::WindowProc(message, wParam, lParam);
  }
  // The counters only record each call; the call still goes on to the base class.
  void OnConfirm() override {
    ++confirms;
    VellHostDialog::OnConfirm();
  }
  void OnDismiss() override {
    ++dismisses;
    VellHostDialog::OnDismiss();
  }

 private:
  // A private message id above WM_USER, used only to start the script.
  static constexpr UINT kRunScript = WM_USER + 77;
  std::function<void(ScriptedDialog&)> script_;
};

class VellHostDialogTest : public testing::Test {
 protected:
  // The owner is a 600×400 popup at (100, 100). IsCentredOnItsParent relies on these numbers.
  void SetUp() override { ASSERT_TRUE(owner.Create(nullptr, RECT{100, 100, 700, 500}, WS_POPUP)); }
  // The watchdog lives for the whole test with a 20-second limit, since every test enters a modal
  // loop.
  testsupport::Watchdog watchdog{std::chrono::seconds(20)};
  PlainWnd owner;
};

TEST_F(VellHostDialogTest, CommandsOneAndTwoConfirmAndDismiss) {
  // Command 1 must return 1 and count one confirm; command 2 must return 2 and count one dismiss.
  for (UINT command : {1u, 2u}) {
    ScriptedDialog dialog(owner.m_hWnd, [command](ScriptedDialog& d) {
      d.PostMessage(WM_COMMAND, command, 0);
    });
    EXPECT_EQ(dialog.RunModal(), static_cast<int>(command));
    EXPECT_EQ(dialog.confirms, command == 1 ? 1 : 0);
    EXPECT_EQ(dialog.dismisses, command == 2 ? 1 : 0);
    EXPECT_FALSE(dialog.IsWindow()) << "the dialog is destroyed when it ends";
  }
}

TEST_F(VellHostDialogTest, TheOwnerIsDisabledWhileItRunsAndEnabledAfter) {
  bool owner_enabled_inside = true;
  ScriptedDialog dialog(owner.m_hWnd, [&](ScriptedDialog& d) {
    owner_enabled_inside = platform::IsWindowEnabled(owner.m_hWnd);
    // The owner's state is read from inside the loop, before EndModal sets the value RunModal
    // returns.
    d.EndModal(7);
  });
  EXPECT_EQ(dialog.RunModal(), 7);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(platform::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(VellHostDialogTest, AnOwnerThatWasDisabledStaysDisabled) {
  // The owner is disabled before RunModal starts and must still be disabled after it returns.
  platform::EnableWindow(owner.m_hWnd, false);
  ScriptedDialog dialog(owner.m_hWnd, [](ScriptedDialog& d) { d.EndModal(1); });
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_FALSE(platform::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(VellHostDialogTest, CloseCommandAndClosingEndWithMinusOne) {
  // Unary plus turns each captureless lambda into a plain function pointer, so all three share one
  // type in the initializer list. Each is then wrapped in a std::function when the dialog is
  // built.
  for (auto close : {+[](ScriptedDialog& d) { d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); },
                     +[](ScriptedDialog& d) { d.PostMessage(WM_CLOSE); },
                     +[](ScriptedDialog& d) { d.DestroyWindow(); }}) {
    ScriptedDialog dialog(owner.m_hWnd, close);
    EXPECT_EQ(dialog.RunModal(), -1);
    EXPECT_EQ(dialog.dismisses, 0) << "closing is not dismissing";
    EXPECT_TRUE(platform::IsWindowEnabled(owner.m_hWnd));
  }
}

TEST_F(VellHostDialogTest, ApplicationCommandsTheDialogDoesNotHandleGoToTheParent) {
  ScriptedDialog dialog(owner.m_hWnd, [](ScriptedDialog& d) {
    // These ids are sent, not posted, so each is handled before EndModal. Only 0x8000, 0x9C40 and
    // 0xEFFF must reach the owner, in that order; 0x7FFF and 0xF000 must not.
    for (UINT id : {0x7FFFu, 0x8000u, 0x9C40u, 0xEFFFu, 0xF000u}) d.SendMessage(WM_COMMAND, id, 0);
    d.EndModal(1);
  });
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_EQ(owner.commands, (std::vector<UINT>{0x8000u, 0x9C40u, 0xEFFFu}));
}

TEST_F(VellHostDialogTest, ASkinThatDoesNotLoadGivesMinusOneAndLeavesTheOwnerEnabled) {
  // There is no script: this skin yields no window, so RunModal returns -1 without one and the
  // owner is never left disabled.
  ScriptedDialog dialog(owner.m_hWnd, nullptr, "nowindow.xml");
  EXPECT_EQ(dialog.RunModal(), -1);
  EXPECT_FALSE(dialog.IsWindow());
  EXPECT_TRUE(platform::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(VellHostDialogTest, RunsAgainAfterItEnded) {
  int code = 5;
  // code++ makes the first run end with 5 and the second with 6, so the same object runs twice.
  // Between runs its document is released.
  ScriptedDialog dialog(owner.m_hWnd, [&](ScriptedDialog& d) { d.EndModal(code++); });
  EXPECT_EQ(dialog.RunModal(), 5);
  EXPECT_EQ(dialog.GetDocument(), nullptr);
  EXPECT_EQ(dialog.RunModal(), 6);
  EXPECT_FALSE(dialog.IsRunning());
}

TEST_F(VellHostDialogTest, IsCentredOnItsParent) {
  RECT placed{};
  ScriptedDialog dialog(owner.m_hWnd, [&](ScriptedDialog& d) {
    platform::GetWindowRect(d.m_hWnd, &placed);
    d.EndModal(1);
  });
  ASSERT_EQ(dialog.RunModal(), 1);
  // The owner spans 100…700 × 100…500.
  const LONG width = placed.right - placed.left, height = placed.bottom - placed.top;
  // Centring uses integer halves: a 300-wide dialog would sit at 100 + (600 − 300) / 2 = 250.
  EXPECT_EQ(placed.left, 100 + (600 - width) / 2);
  EXPECT_EQ(placed.top, 100 + (400 - height) / 2);
}

}  // namespace
