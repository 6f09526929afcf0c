// The login window on a private X server against the reference album
// service: typed fields, real key and button events, the status line read
// back from the skin, the stored credentials read back from the settings.
#include "control/dialogs/UserLoginWnd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "control/credentials/IUFunction.h"
#include "control/dialogs/tests/DialogTestSupport.h"
#include "control/protocol/AlbumMessages.h"
#include "control/session/AlbumEndpoints.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"
#include "tools/http-testserver/HttpTestServer.h"
#include "tools/testsupport/Watchdog.h"

namespace dialog_tests {
namespace {

using LoginWindow = Scripted<CUserLoginWnd>;
constexpr const char* kLoginPath = "/apis/client/client_login.php";

class UserLoginWndTest : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    if (IsSkipped()) return;
    // Login requests go to this test's service, where LoggedRequests can count them.
    view.session.SetLoginEndpoint(service.base_url() + kLoginPath);
    // Gives the view a quota panel so the test can count the quota requests a login makes.
    view.quota_panel = &quota_panel;
  }
  // allow_auto_login goes to the window. With 0, stored credentials only fill the fields; the
  // auto-login test shows 1 sends the login at once.
  int Run(std::function<void(LoginWindow&)> script, int allow_auto_login = 0) {
    LoginWindow window(std::move(script), &view, nullptr, allow_auto_login);
    return window.RunModal();
  }
  // Fills the fields as typed text would and presses the Login button.
  static void LoginWith(LoginWindow& w, const std::string& name, const std::string& password) {
    w.NameField().SetWindowText(name);
    w.PasswordField().SetWindowText(password);
    // Posted, so the modal loop handles the click after the script has gone back to waiting.
    platform::PostMessage(w.LoginButton(), platform::BM_CLICK, 0, 0);
  }
  // True once any reply has been handled: the window is no longer waiting and the login button is
  // enabled again.
  static bool Idle(LoginWindow& w) { return !w.IsWaiting() && platform::IsWindowEnabled(w.LoginButton()); }

  testsupport::Watchdog watchdog{std::chrono::seconds(60)};
  albumservice::testing::AlbumServiceProcess service;
  CQuotaPanelStandIn quota_panel;
  CRecordingClientView view;
};

TEST_F(UserLoginWndTest, ALoginByHandFillsTheSessionAndClosesTheWindow) {
  bool disabled_while_waiting = false;
  std::string busy_text;
  platform::COLORREF busy_colour = 0;
  // A successful login closes the window with kNoResult, not a result code.
  EXPECT_EQ(Run([&](LoginWindow& w) {
              LoginWith(w, "demo", "demo");
              // ended is also accepted because a fast reply can close the window before the
              // waiting state is seen; the busy state is sampled only if the window is still open.
              w.Wait([&] { return w.IsWaiting() || w.ended; });
              if (!w.ended) {
                busy_text = w.StatusText();
                busy_colour = w.StatusColour();
                disabled_while_waiting = !platform::IsWindowEnabled(w.NameField().m_hWnd) &&
                                         !platform::IsWindowEnabled(w.CancelButton());
              }
              w.Wait([&] { return w.ended; });
            }),
            VELL::VellHostDialog::kNoResult);
  EXPECT_EQ(busy_text, CUserLoginWnd::kLoggingInText);
  EXPECT_EQ(busy_colour, CBaseSubWnd::kInformationColour);
  EXPECT_TRUE(disabled_while_waiting);
  EXPECT_TRUE(view.session.IsLoggedIn());
  EXPECT_EQ(view.session.LoginName(), "demo");
  EXPECT_EQ(view.session.NickName(), "演示用户");
  EXPECT_EQ(view.session.Password(), "demo");
  EXPECT_FALSE(view.session.Cookie().empty());
  // One queue clear, one toolbar update and one quota request each show the login was handled
  // once.
  EXPECT_EQ(view.queue_clears, 1);
  EXPECT_EQ(view.toolbar_updates, 1);
  EXPECT_EQ(quota_panel.quota_requests, 1);
  // The box was left unchecked: the name is kept, the password is not.
  std::string name, password = "<unset>";
  // The -1 sentinel shows that GetUserInfo wrote the flag.
  int auto_login = -1;
  ASSERT_EQ(IUFunction::GetUserInfo(&name, &password, &auto_login), 1);
  EXPECT_EQ(name, "demo");
  EXPECT_EQ(auto_login, 0);
  // The sentinel makes the check fail unless ReadString hands back an empty stored password.
  std::string stored_pwd = "<missing>";
  UserStore().ReadString(kCredentialsKey, "PWD", &stored_pwd);
  EXPECT_EQ(stored_pwd, "");
}

TEST_F(UserLoginWndTest, AnEmptyNameOrPasswordIsShownInRedAndNothingIsSent) {
  struct Case {
    const char* name;
    const char* password;
    const char* text;
    bool focus_on_name;
  };
  // An empty name moves focus to the name field; an empty password moves it to the password field.
  for (const Case& c : {Case{"", "demo", CUserLoginWnd::kEmptyNameText, true},
                        Case{"demo", "", CUserLoginWnd::kEmptyPasswordText, false}}) {
    std::string text;
    platform::COLORREF colour = 0;
    HWND focus = nullptr, expected_focus = nullptr;
    Run([&](LoginWindow& w) {
      w.NameField().SetWindowText(c.name);
      w.PasswordField().SetWindowText(c.password);
      // Focus starts on Cancel, so any change in focus proves the window moved it.
      platform::SetFocus(w.CancelButton());
      // Sent, not posted, so the check runs before the lines below read the status.
      w.SendMessage(WM_COMMAND, CUserLoginWnd::kLoginId, 0);
      w.Settle();
      text = w.StatusText();
      colour = w.StatusColour();
      focus = platform::GetFocus();
      expected_focus = c.focus_on_name ? w.NameField().m_hWnd : w.PasswordField().m_hWnd;
      EXPECT_FALSE(w.IsWaiting());
      w.EndModal(2);
    });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(colour, CBaseSubWnd::kErrorColour);
    EXPECT_EQ(focus, expected_focus) << c.text;
  }
  // Zero login requests over both cases: empty fields are refused before anything goes out.
  EXPECT_EQ(LoggedRequests(service, kLoginPath), 0);
  EXPECT_FALSE(view.session.IsLoggedIn());
}

TEST_F(UserLoginWndTest, AWrongPasswordAndAnUnreachableServiceGiveTheSameText) {
  // Port 1 on the loopback address gives a connection failure instead of a reply.
  const std::string unreachable = "http://127.0.0.1:1" + std::string(kLoginPath);
  // The same rejected text is expected whether the service refuses the password or cannot be
  // reached.
  for (const std::string& endpoint : {service.base_url() + kLoginPath, unreachable}) {
    view.session.SetLoginEndpoint(endpoint);
    std::string text;
    platform::COLORREF colour = 0;
    bool enabled_again = false;
    Run([&](LoginWindow& w) {
      LoginWith(w, "demo", "wrong");
      // Waiting first, then idle, so the status is read after the reply is handled, not before the
      // request starts.
      w.Wait([&] { return w.IsWaiting(); });
      w.Wait([&] { return Idle(w); });
      text = w.StatusText();
      colour = w.StatusColour();
      enabled_again = platform::IsWindowEnabled(w.PasswordField().m_hWnd);
      w.EndModal(2);
    });
    EXPECT_EQ(text, album_protocol::kLoginRejectedText) << endpoint;
    EXPECT_EQ(colour, CBaseSubWnd::kErrorColour);
    EXPECT_TRUE(enabled_again);
    EXPECT_FALSE(view.session.IsLoggedIn());
    EXPECT_EQ(view.session.AlbumEnabled(), 0) << "a failed login leaves the album disabled";
  }
}

TEST_F(UserLoginWndTest, AnInactiveAlbumAsksAndOpensTheActivationPageOnYes) {
  // Creates a user with the "--inactive" option; this test expects its login to bring up the
  // activation question.
  ASSERT_TRUE(service.AddUser("sleepy", "pw", {"--inactive"}));
  // Yes and No each get a fresh shell recorder and box answerer.
  for (int answer : {platform::IDYES, platform::IDNO}) {
    RecordingShell shell;
    BoxAnswerer boxes(answer);
    std::string text;
    Run([&](LoginWindow& w) {
      LoginWith(w, "sleepy", "pw");
      w.Wait([&] { return w.IsWaiting(); });
      w.Wait([&] { return Idle(w); });
      text = w.StatusText();
      w.EndModal(2);
    });
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0], CUserLoginWnd::kActivateQuestion);
    EXPECT_EQ(boxes.types[0], platform::MB_YESNO | platform::MB_ICONINFORMATION);
    EXPECT_EQ(text, album_protocol::kAlbumNotActivatedText);
    if (answer == platform::IDYES) {
      ASSERT_EQ(shell.opened.size(), 1u);
      // rfind(x, 0) == 0 is a prefix test: the page opened starts with the activation endpoint and
      // also carries the user name.
      EXPECT_EQ(shell.opened[0].rfind(album_endpoints::ActivationEndpoint(), 0), 0u) << shell.opened[0];
      EXPECT_NE(shell.opened[0].find("sleepy"), std::string::npos) << shell.opened[0];
    } else {
      EXPECT_TRUE(shell.opened.empty());
    }
  }
  EXPECT_FALSE(view.session.IsLoggedIn());
}

TEST_F(UserLoginWndTest, ThreeFieldsAndATrailingSemicolonAreAServerError) {
  testserver::HttpTestServer server;
  testserver::Reply reply;
  // Three fields after "succ:" with a trailing semicolon; the window is expected to treat this
  // reply as a server error and not log in.
  reply.body = "succ:uid=7;cookie;token;";
  reply.headers = {{"Content-Type", "text/plain"}};
  server.SetReply(reply);
  view.session.SetLoginEndpoint(server.Url(kLoginPath));
  std::string text;
  Run([&](LoginWindow& w) {
    LoginWith(w, "demo", "demo");
    w.Wait([&] { return w.IsWaiting(); });
    w.Wait([&] { return Idle(w); });
    text = w.StatusText();
    w.EndModal(2);
  });
  EXPECT_EQ(text, album_protocol::kLoginServerErrorText);
  // Pins the exact text as well as the constant.
  EXPECT_EQ(text, "登录时出现错误，请稍后再试！");
  EXPECT_FALSE(view.session.IsLoggedIn());
  // One request: the error is not retried.
  ASSERT_EQ(server.Requests().size(), 1u);
}

TEST_F(UserLoginWndTest, StoredCredentialsLogInAtOnceOnlyWhenTheOpenerAllowsIt) {
  // Saves credentials with the auto-login flag set to 1.
  ASSERT_EQ(IUFunction::SaveUserInfo("demo", "demo", 1), 1);
  // Opened by a click on the login button: filled in, nothing sent.
  std::string name, password;
  int checked = -1;
  Run(
      [&](LoginWindow& w) {
        w.Settle();
        name = w.NameField().GetWindowText();
        password = w.PasswordField().GetWindowText();
        checked = w.AutoLoginBox().GetCheck();
        EXPECT_FALSE(w.IsWaiting());
        w.EndModal(2);
      },
      0);
  EXPECT_EQ(name, "demo");
  EXPECT_EQ(password, "demo");
  EXPECT_EQ(checked, platform::BST_CHECKED);
  EXPECT_EQ(LoggedRequests(service, kLoginPath), 0);

  // Opened at start: the login goes out without a key press and the window closes.
  Run([&](LoginWindow& w) { w.Wait([&] { return w.ended; }); }, 1);
  EXPECT_TRUE(view.session.IsLoggedIn());
  EXPECT_EQ(LoggedRequests(service, kLoginPath), 1);
  // The box stayed checked: the password is kept (scrambled) for the next start.
  std::string stored;
  int flag = 0;
  // A null name pointer is accepted when only the password and flag are wanted.
  ASSERT_EQ(IUFunction::GetUserInfo(nullptr, &stored, &flag), 1);
  EXPECT_EQ(stored, "demo");
  EXPECT_EQ(flag, 1);
}

TEST_F(UserLoginWndTest, AChineseNameTypedIntoTheFieldLogsIn) {
  // A name in CJK characters and a password mixing CJK and digits, added to the service.
  ASSERT_TRUE(service.AddUser("张三", "密码12"));
  Run([&](LoginWindow& w) {
    platform::SetFocus(w.NameField().m_hWnd);
    w.Type(U"张三");
    // One Tab takes focus from the name to the password.
    w.Key(GDK_KEY_Tab);
    w.Wait([&] { return platform::GetFocus() == w.PasswordField().m_hWnd; });
    // Puts old text in the password so the test can see typing replace it.
    w.PasswordField().SetWindowText("old");
    // From the password, five Tabs come back to it, so the Tab order has six stops.
    w.Key(GDK_KEY_Tab);
    w.Key(GDK_KEY_Tab);
    w.Key(GDK_KEY_Tab);
    w.Key(GDK_KEY_Tab);
    w.Key(GDK_KEY_Tab);
    w.Wait([&] { return platform::GetFocus() == w.PasswordField().m_hWnd; });
    // Reached with Tab, the password's old text is selected and typing replaces it.
    w.Type(U"密码12");
    w.Wait([&] { return w.PasswordField().GetWindowText() == "密码12"; });
    // Return starts the login without pressing the button.
    w.Key(GDK_KEY_Return);
    w.Wait([&] { return w.ended; });
  });
  EXPECT_TRUE(view.session.IsLoggedIn());
  EXPECT_EQ(view.session.LoginName(), "张三");
}

TEST_F(UserLoginWndTest, LinksOpenTheirPagesAndTheTextTogglesTheBox) {
  RecordingShell shell;
  int before = -1, after = -1;
  Run([&](LoginWindow& w) {
    w.SendMessage(WM_COMMAND, CUserLoginWnd::kNewUserCommand, 0);
    w.SendMessage(WM_COMMAND, CUserLoginWnd::kRecoverPasswordCommand, 0);
    before = w.AutoLoginBox().GetCheck();
    // Clicking the text next to the box turns it from unchecked to checked.
    w.SendMessage(WM_COMMAND, CUserLoginWnd::kAutoLoginTextCommand, 0);
    after = w.AutoLoginBox().GetCheck();
    // Cancel closes the window; the script then waits until it has ended.
    w.SendMessage(WM_COMMAND, CUserLoginWnd::kCancelId, 0);
    w.Wait([&] { return w.ended; });
  });
  ASSERT_EQ(shell.opened.size(), 2u);
  EXPECT_EQ(shell.opened[0], album_endpoints::NewUserEndpoint());
  EXPECT_EQ(shell.opened[1], album_endpoints::PasswordRecoveryEndpoint());
  EXPECT_EQ(before, platform::BST_UNCHECKED);
  EXPECT_EQ(after, platform::BST_CHECKED);
}

}  // namespace
}  // namespace dialog_tests

namespace dialog_tests {
namespace {

// Pictures of the window in use: a name and password typed, the busy line
// while the service is slow to answer and the error line after a refusal.
TEST_F(UserLoginWndTest, ScreenshotsWhileWaitingAndAfterARefusal) {
  const std::filesystem::path folder = std::filesystem::path(TESSEL_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  testserver::HttpTestServer slow;
  testserver::Reply reply;
  // The refusal comes 1500 milliseconds late, so the busy line stays up long enough to capture.
  reply.body = "0:wrong";
  reply.delay = std::chrono::milliseconds(1500);
  slow.SetReply(reply);
  view.session.SetLoginEndpoint(slow.Url(kLoginPath));
  auto shoot = [](LoginWindow& w, const char* name, const std::filesystem::path& path) {
    platform::UpdateWindow(w.m_hWnd);
    gdk_display_sync(gdk_display_get_default());
    w.Wait([] { return false; }, 200);
    const platform::RECT r = testsupport::ScreenRectOf(w.m_hWnd);
    EXPECT_TRUE(testsupport::SaveScreen((path / name).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top));
  };
  Run([&](LoginWindow& w) {
    platform::SetFocus(w.NameField().m_hWnd);
    w.Type(U"张三");
    w.Key(GDK_KEY_Tab);
    w.Wait([&] { return platform::GetFocus() == w.PasswordField().m_hWnd; });
    w.Type(U"secret");
    w.Wait([&] { return w.PasswordField().GetWindowText() == "secret"; });
    // The box is checked directly before Return, so the busy picture shows it checked.
    w.AutoLoginBox().SetCheck(platform::BST_CHECKED);
    w.Key(GDK_KEY_Return);
    w.Wait([&] { return w.IsWaiting(); });
    shoot(w, "login-window-busy.png", folder);
    // The 10000 timeout easily covers the 1500-millisecond delayed reply.
    w.Wait([&] { return Idle(w); }, 10000);
    // The "0:wrong" reply gives the same rejected text as a wrong password from the real service.
    EXPECT_EQ(w.StatusText(), album_protocol::kLoginRejectedText);
    shoot(w, "login-window-refused.png", folder);
    w.EndModal(2);
  });
}

}  // namespace
}  // namespace dialog_tests
