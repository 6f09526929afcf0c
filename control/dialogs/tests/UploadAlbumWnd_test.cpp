// The album window on a private X server against the reference album
// service: the list as the service sends it, the last album, refresh, the
// tag checks with the service's word list, and the failures that close it.
#include "control/dialogs/UploadAlbumWnd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "control/album/TagRules.h"
#include "control/dialogs/tests/DialogTestSupport.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/KeywordCheck.h"
#include "control/protocol/SpecialInfo.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"
#include "tools/testsupport/Watchdog.h"

namespace dialog_tests {
namespace {

using AlbumWindow = Scripted<CUploadAlbumWnd>;
// Path of the album list request, used to count how often the window asked the service for the
// list.
constexpr const char* kAlbumListPath = "/apis/client/client_get_ctginfo.php";

class UploadAlbumWndTest : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    if (IsSkipped()) return;
    PointAt(view.session, service.base_url());
    ASSERT_TRUE(LogIn(view.session, "demo", "demo"));
  }
  // Opens a scripted album window for the fixture's view and returns its modal result.
  int Run(std::function<void(AlbumWindow&)> script) {
    AlbumWindow window(std::move(script), &view, nullptr);
    // The tag check of the built-in address, asked of this service.
    const std::string base = service.base_url();
    // Each tag check is sent to this test service's base URL, so the "check_key_word" requests
    // counted below land in this service's log.
    window.SetTagKeywordCheck([base](std::string_view trimmed) {
      return album_protocol::RunKeywordCheck(Rehost(album_protocol::TagCheckUrl(trimmed), base),
                                             album_protocol::kTagCheckAgent);
    });
    // Records each request for a new album in new_album_openings and opens no real window.
    window.SetNewAlbumOpener([this](CUploadAlbumWnd&) { ++new_album_openings; });
    return window.RunModal();
  }
  // Both must hold: loading is over, and the upload button is enabled, so the list has arrived and
  // been handled.
  static bool Loaded(AlbumWindow& w) { return !w.IsLoading() && platform::IsWindowEnabled(w.UploadButton()); }
  static std::vector<std::string> Names(AlbumWindow& w) {
    std::vector<std::string> names;
    // Entries are read in list order, so names[0] is the first entry the window shows.
    for (int i = 0; i < w.AlbumList().GetCount(); ++i) names.push_back(w.AlbumList().GetLBText(i));
    return names;
  }
  static std::string Selected(AlbumWindow& w) {
    const int index = w.AlbumList().GetCurSel();
    // GetCurSel gives a negative index when nothing is selected, and that becomes an empty name.
    return index < 0 ? std::string() : w.AlbumList().GetLBText(index);
  }

  testsupport::Watchdog watchdog{std::chrono::seconds(60)};
  // Each test gets its own fixture and service, so request counts start fresh in every test; for
  // example, the cache test sees exactly 1 after its first window.
  albumservice::testing::AlbumServiceProcess service;
  CRecordingClientView view;
  int new_album_openings = 0;
};

TEST_F(UploadAlbumWndTest, TheListIsFilledTheLastAlbumSelectedAndRefreshForgetsIt) {
  // This name is among the service's two albums, so the first load should select it.
  view.session.SetLastAlbumName("Travel 旅行");
  std::vector<std::string> names;
  std::string first_selection, after_refresh, status;
  platform::COLORREF loading_colour = 0;
  bool disabled_while_loading = false;
  EXPECT_EQ(Run([&](AlbumWindow& w) {
              w.Wait([&] { return Loaded(w); });
              names = Names(w);
              first_selection = Selected(w);
              status = w.StatusText();
              // The click is posted, not sent, so the modal loop handles it while the script waits
              // on IsLoading.
              platform::PostMessage(w.RefreshButton(), platform::BM_CLICK, 0, 0);
              // Colour and enabled state are read only after the reload has started; read earlier,
              // they would still show the ready state.
              w.Wait([&] { return w.IsLoading(); });
              loading_colour = w.StatusColour();
              disabled_while_loading = !platform::IsWindowEnabled(w.TagField().m_hWnd) &&
                                       !platform::IsWindowEnabled(w.UploadButton());
              w.Wait([&] { return Loaded(w); });
              after_refresh = Selected(w);
              w.SendMessage(WM_COMMAND, CUploadAlbumWnd::kCancelCommand, 0);
            }),
            CUploadAlbumWnd::kResultCancel);
  EXPECT_EQ(loading_colour, CBaseSubWnd::kInformationColour);
  EXPECT_TRUE(disabled_while_loading);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(first_selection, "Travel 旅行");
  EXPECT_EQ(status, CUploadAlbumWnd::kReadyText);
  // After the refresh the last album is no longer chosen, so the first entry is selected.
  EXPECT_EQ(after_refresh, names[0]) << "refresh forgets the last album";
  EXPECT_FALSE(view.session.CachedAlbumList().empty());
  // Closing keeps the chosen album's name for the next time.
  EXPECT_EQ(view.session.LastAlbumName(), names[0]);
  // Two requests: the first load and the refresh; the refresh did not reuse the cached list.
  EXPECT_EQ(LoggedRequests(service, kAlbumListPath), 2);
}

TEST_F(UploadAlbumWndTest, ACachedListIsShownWithoutAskingTheService) {
  // One window fills the cache; the next one reads it.
  Run([&](AlbumWindow& w) {
    w.Wait([&] { return Loaded(w); });
    // Ends the window once the list is loaded; this run is only here to fill the session's cache.
    w.EndModal(2);
  });
  ASSERT_EQ(LoggedRequests(service, kAlbumListPath), 1);
  view.session.SetLastAlbumName("");
  size_t count = 0;
  Run([&](AlbumWindow& w) {
    // Settle instead of waiting on Loaded: the list comes from the cache, and the checks below
    // expect no load to be under way.
    w.Settle();
    count = Names(w).size();
    EXPECT_FALSE(w.IsLoading());
    w.EndModal(2);
  });
  EXPECT_EQ(count, 2u);
  // Still 1: the second window asked nothing of the service.
  EXPECT_EQ(LoggedRequests(service, kAlbumListPath), 1);
}

TEST_F(UploadAlbumWndTest, TagsAreCheckedAgainstTheLimitsAndTheServicesWords) {
  struct Case {
    const char* tags;
    const char* box;  // "" when the upload goes ahead
    bool asks_service;
  };
  // Fifteen one-letter tags separated by spaces sit at the tag-count limit; sixteen go one over it
  // and get kTooManyTagsText.
  const std::string fifteen = "a b c d e f g h i j k l m n o";
  const std::string sixteen = fifteen + " p";
  // Eight CJK characters pass and nine get kTagTooLongText. Limit failures never reach the service
  // (asks_service false). A tag string made only of spaces goes ahead without a check. The last
  // case passes both limits and is refused by the service's word check.
  const Case cases[] = {
      {"春天 花，旅行", "", true},
      {"   ", "", false},
      {fifteen.c_str(), "", true},
      {sixteen.c_str(), album_rules::kTooManyTagsText, false},
      {"八个汉字八个汉字", "", true},
      {"九个汉字九个汉字九", album_rules::kTagTooLongText, false},
      {"风景 赌博", album_protocol::kTagRefusedText, true},
  };
  for (const Case& c : cases) {
    // Answers each message box with IDOK and records its text, so the test can see which box came
    // up.
    BoxAnswerer boxes(IDOK);
    // The view's choice is cleared so each case checks only its own upload.
    view.choice.clear();
    // Checks pile up in the one service across cases, so only the growth during this case is
    // compared.
    const int checks_before = LoggedRequests(service, "check_key_word");
    HWND focus = nullptr, tag_field = nullptr;
    const int result = Run([&](AlbumWindow& w) {
      w.Wait([&] { return Loaded(w); });
      tag_field = w.TagField().m_hWnd;
      w.TagField().SetWindowText(c.tags);
      w.SendMessage(WM_COMMAND, CUploadAlbumWnd::kUploadCommand, 0);
      // When the upload goes ahead, the window ends inside SendMessage. Otherwise it is still
      // open, so focus is read and the window is closed with cancel.
      if (!w.ended) {
        focus = platform::GetFocus();
        w.EndModal(CUploadAlbumWnd::kResultCancel);
      }
    });
    const bool goes_ahead = std::string(c.box).empty();
    EXPECT_EQ(result, goes_ahead ? CUploadAlbumWnd::kResultUpload : CUploadAlbumWnd::kResultCancel) << c.tags;
    EXPECT_EQ(LoggedRequests(service, "check_key_word") - checks_before, c.asks_service ? 1 : 0) << c.tags;
    if (goes_ahead) {
      EXPECT_TRUE(boxes.asked.empty()) << c.tags;
      // Four entries: [1] is the album name, which the session also keeps as its last album, and
      // [2] holds the tags unchanged (three spaces stay three spaces).
      ASSERT_EQ(view.choice.size(), 4u);
      EXPECT_EQ(view.choice[1], view.session.LastAlbumName());
      EXPECT_EQ(view.choice[2], c.tags) << "the tags go on as typed";
      EXPECT_EQ(view.choice[3], "1");
    } else {
      ASSERT_EQ(boxes.asked.size(), 1u) << c.tags;
      EXPECT_EQ(boxes.asked[0], c.box);
      EXPECT_TRUE(view.choice.empty());
      // Only limit failures are checked for focus; a refusal from the service is not.
      if (!c.asks_service) {
        EXPECT_EQ(focus, tag_field) << "a limit puts the focus on the tags";
      }
    }
  }
}

TEST_F(UploadAlbumWndTest, UploadNeedsPicturesInTheQueue) {
  // With the view reporting an empty picture queue, the upload gives kNoPictureText and the window
  // stays open.
  view.queue_empty = true;
  BoxAnswerer boxes(IDOK);
  Run([&](AlbumWindow& w) {
    w.Wait([&] { return Loaded(w); });
    w.SendMessage(WM_COMMAND, CUploadAlbumWnd::kUploadCommand, 0);
    EXPECT_FALSE(w.ended);
    w.EndModal(CUploadAlbumWnd::kResultCancel);
  });
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked[0], CUploadAlbumWnd::kNoPictureText);
  EXPECT_TRUE(view.choice.empty());
}

TEST_F(UploadAlbumWndTest, FailuresOfTheListAreToldAndCloseTheWindow) {
  struct Case {
    const char* name;
    std::function<void(CSessionState&)> arrange;
    std::string box;
  };
  // An empty token fails before any request. A forged token gets the service's own error text
  // inside the window's message. Port 1 on the loopback address gives the network failure text.
  const Case cases[] = {
      {"not logged in", [](CSessionState& s) { s.SetToken(""); }, CUploadAlbumWnd::kNotLoggedInText},
      {"refused token", [](CSessionState& s) { s.SetToken("forged"); },
       "获取专辑列表失败!(Error:invalid uid or token)"},
      {"unreachable", [](CSessionState& s) { s.SetAlbumListEndpoint("http://127.0.0.1:1/x.php"); },
       album_protocol::kAlbumListNetworkText},
  };
  for (const Case& c : cases) {
    // Each case gets its own view, so the fixture's logged-in session is left untouched.
    CRecordingClientView other;
    PointAt(other.session, service.base_url());
    // Copies the fixture's logged-in session, so the only difference is the change made by
    // arrange.
    other.session = view.session;
    c.arrange(other.session);
    BoxAnswerer boxes(IDOK);
    // No script: the box may come up before the window is even shown.
    AlbumWindow window(nullptr, &other, nullptr);
    // Every failure ends in kResultCancel with exactly one box.
    EXPECT_EQ(window.RunModal(), CUploadAlbumWnd::kResultCancel) << c.name;
    ASSERT_EQ(boxes.asked.size(), 1u) << c.name;
    EXPECT_EQ(boxes.asked[0], c.box) << c.name;
  }
}

TEST_F(UploadAlbumWndTest, AnEmptyListOffersANewAlbumAndAsksAgainWhenNoneWasMade) {
  // A fresh user, whose album list the service returns empty.
  ASSERT_TRUE(service.AddUser("bare", "pw"));
  ASSERT_TRUE(LogIn(view.session, "bare", "pw"));
  {
    BoxAnswerer boxes(platform::IDNO);
    // No script: the question comes up from the load itself, and No closes the window with cancel.
    EXPECT_EQ(Run(nullptr), CUploadAlbumWnd::kResultCancel);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0], album_protocol::kAlbumListEmptyQuestion);
    EXPECT_EQ(boxes.types[0], platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(new_album_openings, 0);
  }
  // Yes opens the new-album window; the list is asked for again when it
  // closes and, still empty, brings the question back; No then closes.
  BoxAnswerer boxes({platform::IDYES, platform::IDNO});
  EXPECT_EQ(Run(nullptr), CUploadAlbumWnd::kResultCancel);
  EXPECT_EQ(new_album_openings, 1);
  EXPECT_EQ(boxes.asked.size(), 2u);
  // Three list requests: one from the first window, and two from the second (before and after the
  // new-album opener).
  EXPECT_EQ(LoggedRequests(service, kAlbumListPath), 3);
}

// Also sends the private and public commands and checks the public state after each.
TEST_F(UploadAlbumWndTest, TheTagHelpLinkOpensItsPage) {
  RecordingShell shell;
  Run([&](AlbumWindow& w) {
    w.Wait([&] { return Loaded(w); });
    w.SendMessage(WM_COMMAND, CUploadAlbumWnd::kTagHelpCommand, 0);
    w.SendMessage(WM_COMMAND, CUploadAlbumWnd::kPrivateCommand, 0);
    EXPECT_FALSE(w.IsPublicChecked());
    w.SendMessage(WM_COMMAND, CUploadAlbumWnd::kPublicCommand, 0);
    EXPECT_TRUE(w.IsPublicChecked());
    w.EndModal(2);
  });
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], album_endpoints::TagHelpEndpoint());
}

}  // namespace
}  // namespace dialog_tests

namespace dialog_tests {
namespace {

// A picture of the window in use: the list filled, tags typed, the status ready.
TEST_F(UploadAlbumWndTest, ScreenshotWithTagsTyped) {
  const std::filesystem::path folder = std::filesystem::path(TESSEL_BINARY_DIR) / "screenshots";
  // create_directories does nothing when the folder already exists.
  std::filesystem::create_directories(folder);
  Run([&](AlbumWindow& w) {
    w.Wait([&] { return Loaded(w); });
    platform::SetFocus(w.TagField().m_hWnd);
    w.Type(U"春天 花");
    // Typing goes in as key events; the wait makes sure they have reached the field before
    // painting.
    w.Wait([&] { return w.TagField().GetWindowText() == "春天 花"; });
    platform::UpdateWindow(w.m_hWnd);
    // Flushes pending requests to the X server and waits until they have been handled, so the
    // capture shows the current frame.
    gdk_display_sync(gdk_display_get_default());
    // The predicate never holds, so Wait runs for its whole 200 timeout and gives painting time to
    // finish.
    w.Wait([] { return false; }, 200);
    // The capture covers the window's screen rectangle; width and height are right minus left and
    // bottom minus top.
    const platform::RECT r = testsupport::ScreenRectOf(w.m_hWnd);
    EXPECT_TRUE(testsupport::SaveScreen((folder / "album-window.png").c_str(), r.left, r.top, r.right - r.left,
                                        r.bottom - r.top));
    w.EndModal(2);
  });
}

}  // namespace
}  // namespace dialog_tests
