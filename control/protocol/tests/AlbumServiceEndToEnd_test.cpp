// The whole road of a session against the reference album service on
// 127.0.0.1: background requests on the simple request task, whose message
// 0x1401 arrives in a real message loop (with a watchdog), and the keyword
// check through the direct client.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/text/UrlCoding.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/AlbumRequests.h"
#include "control/protocol/AlbumServiceClient.h"
#include "control/session/SessionState.h"
#include "platform/window/Messaging.h"
#include "platform/window/Wnd.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/HttpTestServer.h"

namespace {

using namespace album_protocol;
using albumservice::testing::AlbumServiceProcess;

// The watchdog uses timer id 1, and OnTimer reacts to that id only. Each wait is bounded at 20000
// ms (20 s), so a task that never reports fails its test instead of hanging it.
constexpr UINT_PTR kWatchdogTimer = 1;
constexpr UINT kWatchdogMs = 20000;

// A window that ends the message loop when its request task reports, or when
// the watchdog fires first.
class CRequestWindow : public platform::CWnd {
 public:
  // The window only receives the task's message and the watchdog's ticks. It has no style, no
  // parent and no menu, and its handle reaches the Start calls through GetSafeHwnd.
  CRequestWindow() {
    platform::RECT rect;
    CreateEx(0, RegisterWndClass(0), "request window", 0, rect, nullptr, 0);
  }
  // The window is destroyed with the object, so no handle outlives the fixture that posted
  // requests to it.
  ~CRequestWindow() override { DestroyWindow(); }

  // Runs the loop until the task's message; false when the watchdog ended it.
  bool WaitForTask() {
    // Both flags are reset on each call because the fixture reuses one window for every request in
    // a test.
    finished_ = false;
    timed_out_ = false;
    // The timer is armed before the loop starts, so even a silent task ends the loop. It is killed
    // afterwards, so it cannot tick while no wait is running.
    SetTimer(kWatchdogTimer, kWatchdogMs);
    platform::RunMessageLoop();
    KillTimer(kWatchdogTimer);
    // The result is true only when the task's message arrived and the watchdog did not fire; if
    // both happened, the timeout wins.
    return finished_ && !timed_out_;
  }
  // The URL text the task's message carried.
  const std::string& ReportedUrl() const { return reported_url_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRequestDoneMessage) {
      finished_ = true;
      // wParam carries the request URL as a C string, and a zero wParam reads as empty text. The
      // text is copied into the member before the loop ends.
      reported_url_ = wParam ? reinterpret_cast<const char*>(wParam) : "";
      // Ends RunMessageLoop. WaitForTask reads the flags, not this exit code.
      platform::PostQuitMessage(0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void OnTimer(UINT_PTR id) override {
    // Timer ids other than the watchdog's are ignored and do not end the loop.
    if (id != kWatchdogTimer) return;
    timed_out_ = true;
    platform::PostQuitMessage(1);
  }

 private:
  bool finished_ = false;
  bool timed_out_ = false;
  std::string reported_url_;
};

// The service process is shared by the whole suite. The session, client, task and window are
// created anew for each test.
class AlbumServiceEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The service starts once, and both accounts are added once for all tests: an inactive one for
    // the not-activated case and one with non-ASCII name, password and nickname. The "demo"
    // account used below is not added here.
    service_ = new AlbumServiceProcess();
    ASSERT_TRUE(service_->AddUser("sleepy", "zzz", {"--inactive"}));
    ASSERT_TRUE(service_->AddUser("张三", "密码 1&2", {"--nickname", "小张"}));
  }
  static void TearDownTestSuite() {
    // Deletes the service process after the last test and clears the pointer.
    delete service_;
    service_ = nullptr;
  }

  void SetUp() override {
    // The endpoints are set after InitConfig and all point at the local service. The album list
    // and album information share one path.
    session_.InitConfig();
    std::string base = service_->base_url();
    session_.SetLoginEndpoint(base + "/apis/client/client_login.php");
    session_.SetQuotaEndpoint(base + "/apis/client/client_get_photoinfo.php");
    session_.SetAlbumListEndpoint(base + "/apis/client/client_get_ctginfo.php");
    session_.SetAlbumInfoEndpoint(base + "/apis/client/client_get_ctginfo.php");
    session_.SetAlbumCreateEndpoint(base + "/apis/client/client_create_ctg.php");
  }

  // Starts the login on the shared task and checks that the user reads as logged out while the
  // answer is pending. It then waits for the task's message and lets FinishLogin read the answer.
  // The checks are non-fatal, so a failed wait still returns whatever FinishLogin gives.
  LoginAnswer LogIn(const std::string& name, const std::string& password) {
    EXPECT_EQ(client_.StartLogin(&task_, window_.GetSafeHwnd(), name, password), 0);
    // While the answer is on its way the user counts as logged out.
    EXPECT_EQ(session_.AlbumEnabled(), 0);
    EXPECT_TRUE(window_.WaitForTask());
    return client_.FinishLogin(&task_, name);
  }

  static AlbumServiceProcess* service_;
  CSessionState session_;
  CAlbumServiceClient client_{&session_};
  CHttpRequestTask task_;
  CRequestWindow window_;
};

AlbumServiceProcess* AlbumServiceEndToEndTest::service_ = nullptr;

// LoginUrl rebuilt from the session must equal the URL the task reported. So the client and this
// helper form the same request, and every session field is filled from the answer.
TEST_F(AlbumServiceEndToEndTest, LoginFillsTheSessionRecord) {
  LoginAnswer login = LogIn("demo", "demo");
  ASSERT_EQ(login.outcome, LoginOutcome::kSuccess);
  EXPECT_EQ(window_.ReportedUrl(), LoginUrl(session_, "demo", "demo"));
  EXPECT_TRUE(session_.IsLoggedIn());
  EXPECT_FALSE(session_.Uid().empty());
  EXPECT_FALSE(session_.Cookie().empty());
  EXPECT_FALSE(session_.Token().empty());
  EXPECT_FALSE(session_.NickName().empty());
  EXPECT_EQ(session_.LoginName(), "demo");
  EXPECT_EQ(session_.Password(), "demo");
}

// The login succeeds only if the multibyte name and the password with a blank and "&" reach the
// service intact. The nickname read back must equal the one given to AddUser.
TEST_F(AlbumServiceEndToEndTest, ChineseNameAndPasswordTravelAsGbk) {
  LoginAnswer login = LogIn("张三", "密码 1&2");
  ASSERT_EQ(login.outcome, LoginOutcome::kSuccess);
  EXPECT_EQ(session_.NickName(), "小张");
}

struct FailedLoginCase {
  const char* name;
  const char* password;
  LoginOutcome outcome;
  const char* text;
};

// A wrong password and an unknown user give the same rejection and text, while the inactive
// account gives its own outcome. After each case the session stays logged out.
TEST_F(AlbumServiceEndToEndTest, FailedLoginsGiveTheirTexts) {
  const FailedLoginCase cases[] = {
      {"demo", "wrong", LoginOutcome::kRejected, "用户登录失败。请确认用户名密码是否正确。"},
      {"nobody", "demo", LoginOutcome::kRejected, "用户登录失败。请确认用户名密码是否正确。"},
      {"sleepy", "zzz", LoginOutcome::kNotActivated, "用户的相册尚未启用。"},
  };
  for (const FailedLoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoginAnswer login = LogIn(c.name, c.password);
    EXPECT_EQ(login.outcome, c.outcome);
    EXPECT_EQ(LoginFailureText(login.outcome), c.text);
    EXPECT_FALSE(session_.IsLoggedIn());
  }
}

TEST_F(AlbumServiceEndToEndTest, QuotaAlbumListCreationAndInformation) {
  ASSERT_EQ(LogIn("demo", "demo").outcome, LoginOutcome::kSuccess);

  // The quota answer must carry a remaining size, and the session's limits must mirror it: its
  // photo limit equals the answer's, and its upload size limit is positive.
  ASSERT_EQ(client_.StartQuota(&task_, window_.GetSafeHwnd()), 0);
  ASSERT_TRUE(window_.WaitForTask());
  QuotaAnswer quota = client_.FinishQuota(&task_);
  ASSERT_TRUE(quota.has_data);
  EXPECT_TRUE(quota.remaining_bytes.has_value());
  EXPECT_GT(session_.PerUploadSizeLimit(), 0u);
  EXPECT_EQ(quota.photo_limit, session_.PhotoLimit());

  ASSERT_EQ(client_.StartAlbumList(&task_, window_.GetSafeHwnd()), 0);
  ASSERT_TRUE(window_.WaitForTask());
  AlbumListAnswer before = client_.FinishAlbumList(&task_);
  ASSERT_EQ(before.outcome, AlbumListOutcome::kAlbums);
  // FinishAlbumList keeps the raw list in the session, and parsing that cache must give as many
  // albums as the answer holds.
  EXPECT_EQ(ParseAlbumList(session_.CachedAlbumList()).size(), before.albums.size());

  // The album-name check goes first, through the direct client.
  const std::string name = "春游 2026 & 50%";
  // The check URL is built from the keyword endpoint, whose prefix ends in "keyword=". The album
  // name, the description, and the session's uid and token are added to it.
  std::string check =
      AlbumNameCheckUrl(service_->base_url() + "/apis/client/client_keyword.php?keyword=", name, "花 开",
                        session_.Uid(), session_.Token());
  ASSERT_EQ(RunKeywordCheck(check, "VORO Trovix 2.1"), KeywordVerdict::kAccepted);

  // Creates a protected album with the same name and description and the password "p&w".
  ASSERT_EQ(client_.StartCreateAlbum(&task_, window_.GetSafeHwnd(), name, "花 开", true, "p&w"), 0);
  ASSERT_TRUE(window_.WaitForTask());
  CreateAlbumAnswer created = client_.FinishCreateAlbum(&task_);
  ASSERT_TRUE(created.created) << created.message;

  ASSERT_EQ(client_.StartAlbumList(&task_, window_.GetSafeHwnd()), 0);
  ASSERT_TRUE(window_.WaitForTask());
  AlbumListAnswer after = client_.FinishAlbumList(&task_);
  // Exactly one album must be added. Finding it by exact name shows that the blank, "&" and "%" in
  // the name survived the round trip.
  ASSERT_EQ(after.albums.size(), before.albums.size() + 1);
  auto found = std::find_if(after.albums.begin(), after.albums.end(),
                            [&](const SpecialInfo& album) { return album.name == name; });
  ASSERT_NE(found, after.albums.end());

  // Album information is asked for by the new album's id, and 0 from FinishAlbumInfo means it was
  // read.
  ASSERT_EQ(client_.StartAlbumInfo(&task_, window_.GetSafeHwnd(), found->id), 0);
  ASSERT_TRUE(window_.WaitForTask());
  EXPECT_EQ(client_.FinishAlbumInfo(&task_), 0);

  // A second album of the same name is refused with the service's reason.
  CreateAlbumAnswer again = client_.CreateAlbum(name, "", false, "");
  // This is the synchronous call, with no task or window. The refusal must start with the service
  // prefix.
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.message.rfind("创建专辑失败！(Error:", 0), 0u) << again.message;
  // The message must be longer than the prefix plus ")", so the service's reason text is really
  // present.
  EXPECT_GT(again.message.size(), std::string("创建专辑失败！(Error:)").size());
}

// A protected album created from the client opens on its web page with the
// password as the user typed it: Chinese characters, "#" and "&" included.
TEST_F(AlbumServiceEndToEndTest, ProtectedAlbumsOpenWithThePasswordAsTyped) {
  // Each album gets a numbered name ("locked 1", "locked 2", …) because a second album with the
  // same name is refused.
  ASSERT_EQ(LogIn("demo", "demo").outcome, LoginOutcome::kSuccess);
  const std::string passwords[] = {"密码", "a#b", "p&w #2 密"};
  int n = 0;
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    std::string name = "locked " + std::to_string(++n);
    CreateAlbumAnswer created = client_.CreateAlbum(name, "", true, password);
    ASSERT_TRUE(created.created) << created.message;
    AlbumListAnswer albums = client_.AlbumList();
    auto album = std::find_if(albums.albums.begin(), albums.albums.end(),
                              [&](const SpecialInfo& a) { return a.name == name; });
    ASSERT_NE(album, albums.albums.end());
    // The page is a UTF-8 form, as a browser sends it.
    std::string page = service_->base_url() + "/list/photo_b.php?uid=" + session_.Uid() +
                       "&ctg_id=" + album->id + "&pw=";
    // A separate task plays the browser. Run returns 0 when the transfer itself worked, whatever
    // the HTTP status.
    CHttpRequestTask browser;
    ASSERT_EQ(browser.Run((page + common::UrlEncode(password)).c_str()), 0);
    EXPECT_EQ(browser.GetHeaders().StatusCode(), 200);
    // substr(0, 1) keeps one byte, for "密码" only part of the first UTF-8 character. Any wrong
    // password must give 403.
    ASSERT_EQ(browser.Run((page + common::UrlEncode(password.substr(0, 1))).c_str()), 0);
    EXPECT_EQ(browser.GetHeaders().StatusCode(), 403);
  }
}

TEST_F(AlbumServiceEndToEndTest, RequestsWithoutASessionGiveTheServiceErrors) {
  // A forged uid and token without a login must give a service error, not a network one. The album
  // cache must stay empty.
  session_.SetUid("1");
  session_.SetToken("forged");
  AlbumListAnswer list = client_.AlbumList();
  EXPECT_EQ(list.outcome, AlbumListOutcome::kServiceError);
  EXPECT_EQ(list.message.rfind("获取专辑列表失败!(Error:", 0), 0u) << list.message;
  EXPECT_TRUE(session_.CachedAlbumList().empty());

  // A quota refusal changes none of the limits.
  QuotaAnswer quota = client_.Quota();
  EXPECT_FALSE(quota.has_data);
  // No quota answer has been received in this test, so the limits keep the values the session had
  // after InitConfig.
  EXPECT_EQ(session_.PhotoLimit(), 300);
  EXPECT_EQ(session_.PerUploadSizeLimit(), 0u);
}

TEST_F(AlbumServiceEndToEndTest, AnUnreachableServiceReadsAsNetworkFailure) {
  // Binding a test server and destroying it yields a local URL whose port had been free a moment
  // earlier.
  session_.SetUid("1");
  session_.SetToken("t");
  std::string base;
  {
    // A port that was just free: nothing listens there any more.
    testserver::HttpTestServer gone;
    base = gone.Url("");
  }
  session_.SetAlbumListEndpoint(base + "/apis/client/client_get_ctginfo.php");
  session_.SetLoginEndpoint(base + "/apis/client/client_login.php");
  EXPECT_EQ(client_.AlbumList().message, "网络异常,获取专辑列表失败!");
  // The task still reports on a failed connection, so LogIn returns. A login that never reached
  // the service reads as kRejected.
  EXPECT_EQ(LogIn("demo", "demo").outcome, LoginOutcome::kRejected);
}

}  // namespace
