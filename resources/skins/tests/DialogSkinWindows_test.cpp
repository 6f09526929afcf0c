// The five dialog skins in skinned windows on the private X server: each
// opens at its dialog's size, and clicks from the X server on their texts and
// close buttons reach the window as the commands the dialogs handle.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "skin/Drawable.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/VellElement.h"
#include "skin/host/VellHostDialog.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/Watchdog.h"

namespace {

using platform::RECT;

// A dialog that records the commands and system commands it is given.
class RecordingDialog : public VELL::VellHostDialog {
 public:
  explicit RecordingDialog(const std::string& location) : VellHostDialog(nullptr, location) {}
  // Destroys the window when the dialog leaves scope, so each loop pass in the tests below opens a
  // fresh window.
  ~RecordingDialog() override { DestroyWindow(); }

  // Command ids from OnCommand, in the order they arrive.
  std::vector<UINT> commands;
  // System command codes from WM_SYSCOMMAND, with their low four bits cleared, in arrival order.
  std::vector<UINT> system_commands;

  // System commands are recorded and swallowed, so a click on Close leaves the window open. Every
  // other message goes to the dialog's own handling.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SYSCOMMAND) {
      // The system uses the low four bits of a WM_SYSCOMMAND code, so masking lets the test
      // compare with SC_CLOSE exactly.
      system_commands.push_back(static_cast<UINT>(wParam & 0xFFF0));
      // Kept open: the test looks at what arrived.
      return 0;
    }
    return VellHostDialog::WindowProc(message, wParam, lParam);
  }

 protected:
  bool OnCommand(UINT id, UINT, HWND) override {
    commands.push_back(id);
    return true;
  }
};

// The first element whose text is `text`, or null.
VELL::TextElement* FindText(const VELL::Element& element, const std::string& text) {
  // The cast picks text elements out of the tree, and const_cast lets the search hand back a
  // non-const element. An element is checked before its children, so the first match in document
  // order wins.
  if (auto* label = dynamic_cast<VELL::TextElement*>(const_cast<VELL::Element*>(&element));
      label != nullptr && label->Text() == text)
    return label;
  for (const auto& child : element.Children())
    if (VELL::TextElement* found = FindText(*child, text)) return found;
  return nullptr;
}

class DialogSkinWindows : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
  }

  // Opens the skin and shows it.
  void Open(RecordingDialog& dialog) {
    // When the skin cannot be created, the failure message carries LoadError().
    ASSERT_TRUE(dialog.Create(dialog.Location(), WS_EX_TOOLWINDOW, WS_POPUP, nullptr)) << dialog.LoadError();
    // Clicks are injected only after the window is shown, so they land on it.
    ASSERT_TRUE(testsupport::ShowAndWait(dialog.m_hWnd));
  }

  // Clicks the middle of `element` with the X server's pointer events.
  static void Click(RecordingDialog& dialog, const VELL::Drawable& element) {
    const VELL::Rect r = element.AbsoluteRect();
    // The centre point: a rect from (10, 20) to (30, 40) gives (20, 30).
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // The shared clock moves 1000 ahead per click. The press uses time_ and the release uses time_
    // + 60, so each click's events come after the previous click's.
    time_ += 1000;
    testsupport::InjectMotion(dialog.m_hWnd, x, y);
    testsupport::InjectButton(dialog.m_hWnd, x, y, 1, true, time_);
    testsupport::InjectButton(dialog.m_hWnd, x, y, 1, false, time_ + 60);
    // Waits up to 3000 for either list to fill. The result is not checked, so when nothing arrives
    // it is the expectations after the click that report it.
    testsupport::PumpUntil([&] { return !dialog.commands.empty() || !dialog.system_commands.empty(); }, 3000);
  }

  // Static, so the clock keeps rising across all tests of this fixture.
  static inline std::uint32_t time_ = 10000;
  // Bounds each test of the fixture to 60 seconds.
  testsupport::Watchdog watchdog{std::chrono::seconds(60)};
};

struct Window {
  const char* location;
  int width, height;
};

// The expected outer window size per skin, compared with GetWindowRect below.
constexpr Window kWindows[] = {
    {"res://152|XML", 287, 177}, {"res://161|XML", 369, 208}, {"res://165|XML", 369, 310},
    {"res://166|XML", 349, 263}, {"res://219|XML", 349, 263},
};

TEST_F(DialogSkinWindows, EachOpensAtItsSizeAndItsCloseButtonSendsTheCloseCommand) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.location);
    RecordingDialog dialog(w.location);
    Open(dialog);
    RECT rect;
    platform::GetWindowRect(dialog.m_hWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, w.width);
    EXPECT_EQ(rect.bottom - rect.top, w.height);
    auto* close = dynamic_cast<VELL::Drawable*>(dialog.GetDocument()->FindById("Close"));
    ASSERT_NE(close, nullptr);
    Click(dialog, *close);
    EXPECT_EQ(dialog.system_commands, std::vector<UINT>{SC_CLOSE});
    // Pins the value that the skin documents test expects as each Close button's command.
    EXPECT_EQ(SC_CLOSE, 61536u);
    // The close click arrives only as a system command, never as a command.
    EXPECT_TRUE(dialog.commands.empty());
  }
}

TEST_F(DialogSkinWindows, ClickedTextsDeliverTheirCommands) {
  struct Case {
    const char* location;
    const char* text;
    UINT command;
  };
  // Two of the texts come from the same skin and are told apart by exact text.
  for (const Case& c : {Case{"res://152|XML", "自动登录", 32023}, Case{"res://165|XML", "不加密", 104},
                        Case{"res://165|XML", "加密", 105}, Case{"res://152|XML", "注册新用户", 32019}}) {
    SCOPED_TRACE(c.text);
    RecordingDialog dialog(c.location);
    Open(dialog);
    VELL::TextElement* text = FindText(*dialog.GetDocument()->Root(), c.text);
    ASSERT_NE(text, nullptr);
    Click(dialog, *text);
    EXPECT_EQ(dialog.commands, std::vector<UINT>{c.command});
  }
}

TEST_F(DialogSkinWindows, ATextWithoutCommandDeliversNothing) {
  RecordingDialog dialog("res://152|XML");
  Open(dialog);
  VELL::TextElement* text = FindText(*dialog.GetDocument()->Root(), "登录名：");
  ASSERT_NE(text, nullptr);
  Click(dialog, *text);
  // A label without a command lets the click through, so Click waits its full limit and neither
  // list fills.
  EXPECT_TRUE(dialog.commands.empty());
  EXPECT_TRUE(dialog.system_commands.empty());
}

}  // namespace
