// The new-album window on a private X server against the reference album
// service: limits counted in code-page bytes while typing, the password
// choice, the service's word list and duplicates, and a creation that the
// album window then selects.
#include "control/dialogs/NewAlbumWnd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "control/album/NewAlbumRules.h"
#include "control/dialogs/UploadAlbumWnd.h"
#include "control/dialogs/tests/DialogTestSupport.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/KeywordCheck.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"
#include "tools/testsupport/Watchdog.h"

namespace dialog_tests {
namespace {

using NewAlbumWindow = Scripted<CNewAlbumWnd>;
using AlbumWindow = Scripted<CUploadAlbumWnd>;
// The album-creation request path as it appears in the service's request log; LoggedRequests
// counts the lines that contain it.
constexpr const char* kCreatePath = "/apis/client/client_create_ctg.php";

class NewAlbumWndTest : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    // If the base SetUp skipped the test (no X server), setup stops here, before the service is
    // used.
    if (IsSkipped()) return;
    // Every endpoint is pointed at the local service first, so the login and all later requests go
    // there; a failed login stops the test.
    PointAt(view.session, service.base_url());
    ASSERT_TRUE(LogIn(view.session, "demo", "demo"));
  }
  // The album-name check of the built-in address, asked of this service.
  CNewAlbumWnd::NameCheck NameCheck() {
    const std::string base = service.base_url();
    CSessionState* session = &view.session;
    // The lambda keeps the base URL by value and the session by pointer, so it must not outlive
    // this fixture's view.
    return [base, session](std::string_view name, std::string_view description) {
      // The check URL is built as the window would build it, then moved onto the service's host.
      return album_protocol::RunKeywordCheck(
          Rehost(album_protocol::AlbumNameCheckUrl(*session, name, description), base),
          album_protocol::kAlbumNameCheckAgent);
    };
  }
  int Run(std::function<void(NewAlbumWindow&)> script, HWND parent = nullptr) {
    // The window has no parent unless the caller passes one, and its name check is replaced before
    // the modal run starts.
    NewAlbumWindow window(std::move(script), &view, parent);
    window.SetNameCheck(NameCheck());
    return window.RunModal();
  }
  // Fills the window and presses Enter, then waits until it closed or answered.
  static void Create(NewAlbumWindow& w, const std::string& name, const std::string& description = "") {
    w.NameField().SetWindowText(name);
    w.DescriptionField().SetWindowText(description);
    // Enter submits the filled form through the window's own key handling.
    w.Key(GDK_KEY_Return);
    // The checks and the word check run as the key is handled; then the
    // creation request, if any, is on its way.
    w.Settle();
    // ended covers a creation that closes the window; IsSubmitting turning false covers a refusal
    // that leaves it open.
    w.Wait([&] { return w.ended || !w.IsSubmitting(); });
  }
  // The service's own listing tool, used to see what the service stored.
  std::string Inventory() const { return service.RunTool({"--list"}); }

  // Limits the whole test to 60 seconds.
  testsupport::Watchdog watchdog{std::chrono::seconds(60)};
  // Declared before view, so the view whose session points at the service is destroyed first.
  albumservice::testing::AlbumServiceProcess service;
  CRecordingClientView view;
};

TEST_F(NewAlbumWndTest, TypedNamesAndDescriptionsAreHeldToTheirCodePageLimits) {
  std::string empty_note, full_note, ascii_note, name, description, description_note;
  Run([&](NewAlbumWindow& w) {
    platform::SetFocus(w.NameField().m_hWnd);
    // Setting "x" and then "" makes the field change and end up empty, so the status shows the
    // empty-field note.
    w.NameField().SetWindowText("x");
    w.NameField().SetWindowText("");
    w.Settle();
    empty_note = w.ElementText("NameEditStatus");
    // Twenty-six characters are typed; the limit of 50 code-page bytes, at two bytes per such
    // character, holds 25 of them.
    w.Type(std::u32string(26, U'相'));
    // Each such character takes three bytes of the field's UTF-8 text, so 25 of them make 75
    // bytes.
    w.Wait([&] { return w.NameField().GetWindowText().size() >= 25 * 3; });
    w.Settle();
    name = w.NameField().GetWindowText();
    full_note = w.ElementText("NameEditStatus");
    // 49 single-byte characters leave one byte of the 50: too little for a two-byte character, but
    // room for one more single-byte one.
    w.NameField().SetWindowText(std::string(49, 'a'));
    w.Settle();
    ascii_note = w.ElementText("NameEditStatus");
    // Text set from outside the keyboard (a paste of many lines) is cut too.
    std::string long_text;
    // 251 two-byte characters, one more than the 250 the description holds.
    for (int i = 0; i < 251; ++i) long_text += "说";
    w.DescriptionField().SetWindowText(long_text);
    w.Settle();
    description = w.DescriptionField().GetWindowText();
    description_note = w.ElementText("CommentEditStatus");
    // The checks below run after the modal loop has returned.
    w.EndModal(2);
  });
  EXPECT_EQ(empty_note, "最多可输入 25 个汉字或者 50 个字符。");
  std::string twenty_five;
  for (int i = 0; i < 25; ++i) twenty_five += "相";
  EXPECT_EQ(name, twenty_five) << "the 26th character is cut at once";
  EXPECT_EQ(full_note, "还可以输入 0 个汉字或者 0 个字符。");
  EXPECT_EQ(ascii_note, "还可以输入 0 个汉字或者 1 个字符。");
  // 250 characters at three UTF-8 bytes each.
  EXPECT_EQ(description.size(), 250u * 3);
  EXPECT_EQ(description_note, "还可以输入 0 个汉字或者 0 个字符。");
}

TEST_F(NewAlbumWndTest, ThePasswordChoiceFollowsTheRadioButtonsAndTheirTexts) {
  struct Step {
    const char* how;
    std::function<void(NewAlbumWindow&)> act;
    bool is_protected;
  };
  bool at_start_enabled = true;
  bool at_start_protected = true;
  std::vector<std::pair<bool, bool>> seen;
  // After each step the script waits until the protected state matches, then records that state
  // and whether the password field is enabled.
  const Step steps[] = {
      {"radio 105 clicked", [](NewAlbumWindow& w) { w.SendMessage(WM_COMMAND, CNewAlbumWnd::kProtectedId, 0); },
       true},
      {"text 104 clicked",
       [](NewAlbumWindow& w) {
         // The skin's "不加密" text at (120, 195) carries command 104.
         testsupport::InjectMotion(w.m_hWnd, 125, 200);
         // A press and a release at the text's position, each with a time later than those of the
         // step before.
         testsupport::InjectButton(w.m_hWnd, 125, 200, 1, true, 5000);
         testsupport::InjectButton(w.m_hWnd, 125, 200, 1, false, 5100);
       },
       false},
      {"text 105 clicked",
       [](NewAlbumWindow& w) {
         // Twenty-one pixels lower, on the text that the step name gives as command 105.
         testsupport::InjectMotion(w.m_hWnd, 125, 221);
         testsupport::InjectButton(w.m_hWnd, 125, 221, 1, true, 9000);
         testsupport::InjectButton(w.m_hWnd, 125, 221, 1, false, 9100);
       },
       true},
  };
  Run([&](NewAlbumWindow& w) {
    at_start_enabled = platform::IsWindowEnabled(w.PasswordField().m_hWnd);
    at_start_protected = w.IsProtectedChecked();
    for (const Step& step : steps) {
      step.act(w);
      w.Wait([&] { return w.IsProtectedChecked() == step.is_protected; }, 3000);
      seen.emplace_back(w.IsProtectedChecked(), platform::IsWindowEnabled(w.PasswordField().m_hWnd));
    }
    w.EndModal(2);
  });
  // At the start the unprotected choice is set and the password field is disabled; after each step
  // the field is enabled exactly when the choice is protected.
  EXPECT_FALSE(at_start_enabled);
  EXPECT_FALSE(at_start_protected);
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, steps[i].is_protected) << steps[i].how;
    EXPECT_EQ(seen[i].second, steps[i].is_protected) << steps[i].how;
  }
}

TEST_F(NewAlbumWndTest, ProblemsFoundBeforeSendingAreShownInRed) {
  struct Case {
    const char* name;
    bool is_protected;
    const char* status;
  };
  // A name made only of blanks counts as missing, and a protected album needs a password.
  for (const Case& c : {Case{"   ", false, album_rules::kNameMissingText},
                        Case{"加密的", true, album_rules::kPasswordMissingText}}) {
    std::string status;
    platform::COLORREF colour = 0;
    Run([&](NewAlbumWindow& w) {
      if (c.is_protected) w.SendMessage(WM_COMMAND, CNewAlbumWnd::kProtectedId, 0);
      Create(w, c.name);
      status = w.StatusText();
      colour = w.StatusColour();
      w.EndModal(2);
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(colour, CBaseSubWnd::kErrorColour);
  }
  // Neither refusal sends the creation request or the word check.
  EXPECT_EQ(LoggedRequests(service, kCreatePath), 0);
  EXPECT_EQ(LoggedRequests(service, "client_keyword"), 0);
}

TEST_F(NewAlbumWndTest, AForbiddenNameAndADuplicateAreRefusedWithTheirBoxes) {
  struct Case {
    const char* name;
    const char* description;
    std::string box;
  };
  // The first two cases fail the service's word check, on the name and on the description; the
  // third passes it and is refused by the creation request as a duplicate.
  for (const Case& c : {Case{"我的赌博", "", album_protocol::kAlbumNameRefusedText},
                        Case{"平常", "说明里有违禁", album_protocol::kAlbumNameRefusedText},
                        Case{"我的相册", "", "创建专辑失败！(Error:专辑名称已经存在)"}}) {
    // Every box is answered with IDOK, and the window must stay open after each one.
    BoxAnswerer boxes(IDOK);
    bool still_open = false;
    Run([&](NewAlbumWindow& w) {
      Create(w, c.name, c.description);
      still_open = !w.ended;
      w.EndModal(2);
    });
    EXPECT_TRUE(still_open) << c.name;
    ASSERT_EQ(boxes.asked.size(), 1u) << c.name;
    EXPECT_EQ(boxes.asked[0], c.box);
  }
  EXPECT_EQ(LoggedRequests(service, kCreatePath), 1) << "only the duplicate got past the word check";
}

TEST_F(NewAlbumWndTest, ACreatedAlbumIsInTheServiceAndSelectedInTheAlbumWindow) {
  std::string selected;
  bool created = false;
  // The album window runs against the same view; its opener, set below, runs the new-album window
  // modally as its child.
  AlbumWindow albums(
      [&](AlbumWindow& w) {
        // The list must have loaded and Upload must be enabled before the New album button is
        // clicked.
        w.Wait([&] { return !w.IsLoading() && platform::IsWindowEnabled(w.UploadButton()); });
        // The posted BM_CLICK reaches the button through the loop that Wait pumps.
        platform::PostMessage(w.NewAlbumButton(), platform::BM_CLICK, 0, 0);
        w.Wait([&] { return created; });
        // After the opener returns, the list is requested again; this waits for that second load.
        w.Wait([&] { return !w.IsLoading() && platform::IsWindowEnabled(w.UploadButton()); });
        selected = w.AlbumList().GetLBText(w.AlbumList().GetCurSel());
        w.EndModal(2);
      },
      &view, nullptr);
  albums.SetNewAlbumOpener([&](CUploadAlbumWnd& owner) {
    NewAlbumWindow window(
        [&](NewAlbumWindow& w) {
          w.SendMessage(WM_COMMAND, CNewAlbumWnd::kProtectedId, 0);
          w.PasswordField().SetWindowText("a&b=c");
          // The blanks before and after the name are dropped, so the list and the service hold "春游
          // 2026".
          Create(w, "  春游 2026 ", "和同学一起");
        },
        &view, owner.m_hWnd);
    window.SetNameCheck(NameCheck());
    // created is true only when the modal result is kResultCreated.
    created = window.RunModal() == CNewAlbumWnd::kResultCreated;
  });
  albums.RunModal();
  EXPECT_TRUE(created);
  EXPECT_EQ(selected, "春游 2026");
  const std::string inventory = Inventory();
  EXPECT_NE(inventory.find("春游 2026"), std::string::npos) << inventory;
}

}  // namespace
}  // namespace dialog_tests

namespace dialog_tests {
namespace {

// A picture of the window in use: a name and description typed, the
// protected choice without a password refused in red.
TEST_F(NewAlbumWndTest, ScreenshotOfARefusedProtectedAlbum) {
  // Pictures go into a screenshots folder under the build directory, which is created if missing.
  const std::filesystem::path folder = std::filesystem::path(TESSEL_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  Run([&](NewAlbumWindow& w) {
    platform::SetFocus(w.NameField().m_hWnd);
    w.Type(U"春游 2026");
    // Tab must move the focus from the name to the description before the description is typed.
    w.Key(GDK_KEY_Tab);
    w.Wait([&] { return platform::GetFocus() == w.DescriptionField().m_hWnd; });
    w.Type(U"和同学一起去山里");
    w.Wait([&] { return w.DescriptionField().GetWindowText() == "和同学一起去山里"; });
    w.SendMessage(WM_COMMAND, CNewAlbumWnd::kProtectedId, 0);
    // Enter with the protected choice and no password gives the red refusal seen in the picture.
    w.Key(GDK_KEY_Return);
    w.Settle();
    EXPECT_EQ(w.StatusText(), album_rules::kPasswordMissingText);
    // The window is painted and the display synced, then the loop runs for 200 ms with a condition
    // that never holds, and only then is the window's screen area saved.
    platform::UpdateWindow(w.m_hWnd);
    gdk_display_sync(gdk_display_get_default());
    w.Wait([] { return false; }, 200);
    const platform::RECT r = testsupport::ScreenRectOf(w.m_hWnd);
    EXPECT_TRUE(testsupport::SaveScreen((folder / "new-album-window.png").c_str(), r.left, r.top,
                                        r.right - r.left, r.bottom - r.top));
    w.EndModal(2);
  });
}

}  // namespace
}  // namespace dialog_tests
