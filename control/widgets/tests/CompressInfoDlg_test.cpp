// The keep-original question and its link on a private X server, answered
// with injected pointer and key events; the link opens through a recording
// stand-in for the shell.
#include "control/widgets/CompressInfoDlg.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/session/AlbumEndpoints.h"
#include "control/widgets/StaticLink.h"
#include "control/widgets/tests/WidgetScreen.h"
#include "platform/window/Cursor.h"
#include "tools/testsupport/GoldenImage.h"

namespace widget_tests {
namespace {

// Records what links open instead of starting a browser.
class RecordingShell {
 public:
  explicit RecordingShell(bool succeeds = true) {
    static_link::SetShellOpener([this, succeeds](const std::string& address) {
      opened.push_back(address);
      return succeeds;
    });
  }
  ~RecordingShell() { static_link::SetShellOpener(nullptr); }
  std::vector<std::string> opened;
};

// Pointer and key events into a shown window, times far apart.
class Input {
 public:
  explicit Input(HWND top) : top_(top) {}
  void Click(POINT at) {
    testsupport::InjectMotion(top_, at.x, at.y);
    testsupport::InjectButton(top_, at.x, at.y, 1, true, time_ += 1000);
    testsupport::InjectButton(top_, at.x, at.y, 1, false, time_ += 100);
  }
  void Key(unsigned keyval) {
    testsupport::InjectKey(top_, keyval, true);
    testsupport::InjectKey(top_, keyval, false);
  }

 private:
  HWND top_;
  std::uint32_t time_ = 1000;
};

// The dialog with a script that runs once it is on the screen. A private
// message posted by the script ends the dialog with 77 when it comes
// through the dialog's own loop, proving that nothing before it ended it.
// Post it with a few rounds to go (EndIfStillOpen).
class CScriptedDialog : public CCompressInfoDlg {
 public:
  static constexpr UINT kEndIfStillOpen = WM_APP + 7;
  static constexpr int kStillOpen = 77;

  CScriptedDialog(HWND owner, std::function<void(CScriptedDialog&)> script)
      : CCompressInfoDlg(owner), script_(std::move(script)) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kEndIfStillOpen) {
      // Goes round the queue a few times first, so that what the input
      // posted in turn (a close command) comes through before it.
      if (wParam > 0) {
        PostMessage(kEndIfStillOpen, wParam - 1);
      } else {
        EndDialog(kStillOpen);
      }
      return 0;
    }
    return CCompressInfoDlg::WindowProc(message, wParam, lParam);
  }
  void EndIfStillOpen() { PostMessage(kEndIfStillOpen, 3); }
  CStaticLink* Link() const {
    return dynamic_cast<CStaticLink*>(CWnd::FromHandlePermanent(GetDlgItem(kLinkId)));
  }
  POINT CentreOfItem(UINT id) const { return CentreOf(GetDlgItem(id)); }

 protected:
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    script_(*this);
  }

 private:
  std::function<void(CScriptedDialog&)> script_;
};

class CompressInfoDlgTest : public ScreenTest {};

TEST_F(CompressInfoDlgTest, TheLinkOpensTheHelpPageAndLeavesTheDialogOpen) {
  RecordingShell shell;
  int hand = 0;
  platform::COLORREF before = 0, after = 0;
  CScriptedDialog dialog(nullptr, [&](CScriptedDialog& d) {
    CStaticLink* link = d.Link();
    ASSERT_NE(link, nullptr);
    before = link->Colour();
    const POINT at = d.CentreOfItem(CCompressInfoDlg::kLinkId);
    testsupport::InjectMotion(d.m_hWnd, at.x, at.y);
    hand = CursorId(GetCursor());
    Input(d.m_hWnd).Click(at);
    testsupport::PumpUntil([&] { return !shell.opened.empty(); }, 3000);
    after = link->Colour();
    d.EndIfStillOpen();
  });
  EXPECT_EQ(dialog.DoModal(), CScriptedDialog::kStillOpen);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], album_endpoints::HelpEndpoint());
  EXPECT_NE(shell.opened[0].find("/help.php"), std::string::npos);
  EXPECT_EQ(hand, IDC_HAND);
  EXPECT_EQ(before, CStaticLink::kNormalColour);
  EXPECT_EQ(after, CStaticLink::kVisitedColour);
}

TEST_F(CompressInfoDlgTest, EachAnswerEndsTheDialogWithItsId) {
  struct Case {
    const char* what;
    std::function<void(CScriptedDialog&)> answer;
    INT_PTR result;
  } cases[] = {
      {"是(&Y) clicked", [](CScriptedDialog& d) { Input(d.m_hWnd).Click(d.CentreOfItem(1)); }, 1},
      {"否(&N) clicked", [](CScriptedDialog& d) { Input(d.m_hWnd).Click(d.CentreOfItem(2)); }, 2},
      {"Y typed", [](CScriptedDialog& d) { Input(d.m_hWnd).Key(GDK_KEY_y); }, 1},
      {"N typed", [](CScriptedDialog& d) { Input(d.m_hWnd).Key(GDK_KEY_n); }, 2},
      {"Enter on the default answer", [](CScriptedDialog& d) { Input(d.m_hWnd).Key(GDK_KEY_Return); }, 1},
      {"Esc", [](CScriptedDialog& d) { Input(d.m_hWnd).Key(GDK_KEY_Escape); }, 2},
      {"close box",
       [](CScriptedDialog& d) {
         RECT client;
         GetClientRect(d.m_hWnd, &client);
         Input(d.m_hWnd).Click(POINT{client.right - 15, 14});
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScriptedDialog dialog(nullptr, [&](CScriptedDialog& d) {
      c.answer(d);
      // Ends the dialog when the answer did not.
      d.EndIfStillOpen();
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
  }
}

TEST_F(CompressInfoDlgTest, ALinkThatCannotBeOpenedStaysBlue) {
  struct Case {
    const char* what;
    std::string link;
    bool opens;
    std::string opened;
    platform::COLORREF colour;
  } cases[] = {
      {"own address", "http://127.0.0.1:1/help.php", true, "http://127.0.0.1:1/help.php",
       CStaticLink::kVisitedColour},
      {"no address: its text", "", true, "http://127.0.0.1:1/", CStaticLink::kVisitedColour},
      {"nothing opens it", "http://127.0.0.1:1/help.php", false, "http://127.0.0.1:1/help.php",
       CStaticLink::kNormalColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingShell shell(c.opens);
    CHost host(220, 60);
    CStaticLink link;
    ASSERT_TRUE(
        link.Create("http://127.0.0.1:1/", SS_LEFT | WS_VISIBLE, RECT{10, 10, 200, 30}, host.m_hWnd, 206));
    link.SetLink(c.link);
    ASSERT_TRUE(host.Show());
    Input(host.m_hWnd).Click(CentreOf(link.m_hWnd));
    ASSERT_TRUE(Drained(host));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], c.opened);
    EXPECT_EQ(link.Colour(), c.colour);
    // The link keeps its click to itself: the host hears only the marker.
    EXPECT_EQ(host.commands.size(), 1u);
  }
}

TEST_F(CompressInfoDlgTest, TheDialogLooksAsCommitted) {
  Image shown;
  CScriptedDialog dialog(nullptr, [&](CScriptedDialog& d) {
    shown = Render(d.m_hWnd);
    d.EndDialog(2);
  });
  dialog.DoModal();
  ASSERT_GT(shown.width, 0);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(
      reinterpret_cast<const std::uint8_t*>(shown.pixels.data()), shown.width, shown.height, shown.width * 4,
      TESSEL_SOURCE_DIR "/docs/screenshots/compress-info-dialog.png", 8, 40));
}

}  // namespace
}  // namespace widget_tests
