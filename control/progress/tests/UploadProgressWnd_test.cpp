// The upload progress window on the private X server, uploading into the
// reference album service through the real dispatcher and worker: the rate
// and remaining time while a batch goes up, the quota refresh at its end, the
// capacity question, Cancel in the middle of a picture, and Open album
// through a recording stand-in for the shell.
#include "control/progress/UploadProgressWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "control/batch/BatchTexts.h"
#include "control/credentials/IUFunction.h"
#include "control/items/ImageItem.h"
#include "control/progress/tests/ProgressTestSupport.h"
#include "control/protocol/AlbumRequests.h"
#include "control/session/AlbumEndpoints.h"

namespace progress_tests {
namespace {

using Progress = Scripted<CUploadProgressWnd>;

class UploadProgressWndTest : public ProgressScreenTest {};

// Counts the titles that begin with `prefix`; rfind from position 0 can only match at the start,
// so "rate-2" counts for "rate-" while "xrate-2" does not.
int Count(const std::vector<std::string>& titles, const std::string& prefix) {
  return static_cast<int>(std::count_if(titles.begin(), titles.end(),
                                        [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
}

// Three large pictures with a 500 ms wait on each registration keep the batch running long enough
// for the script to read the rate, the remaining time, the count and the bar while it is still
// going up.
TEST_F(UploadProgressWndTest, ABatchGoesUpShowingRateAndRemainingTimeThenRefreshesTheQuota) {
  QueuePictures("rate", 3, 1400, 1000);
  // Every registration waits at the service, so that the batch takes a while.
  Get(*service_, "/_test/fault?path=/upload/upload_receive.php&latency_ms=500&times=3");
  std::string rate_mid, remain_mid, finished_mid;
  int bar_mid = -1;
  int quota_mid = -1;
  bool done = false;
  Progress window(
      [&](Progress& w) {
        // The wait also ends if the batch finishes before any rate text ending in "/S" appears;
        // finished_mid then records "over" instead of a count.
        ASSERT_TRUE(w.Wait([&] {
          return w.ElementText("Rate").find("/S") != std::string::npos || w.IsFinished();
        })) << w.ElementText("Status")
            << " | " << w.ElementText("Finished") << " | " << w.ProgressBar().GetPos();
        rate_mid = w.ElementText("Rate");
        remain_mid = w.ElementText("Remain");
        finished_mid = w.IsFinished() ? "over" : w.ElementText("Finished");
        bar_mid = w.ProgressBar().GetPos();
        // Read mid-batch, the count of quota requests the test expects to be still zero here.
        quota_mid = view_.quota.quota_requests;
        if (const char* out = std::getenv("TESSEL_SCREENSHOT_DIR")) {
          const platform::RECT on_screen = testsupport::ScreenRectOf(w.m_hWnd);
          testsupport::SaveScreen((std::string(out) + "/upload-progress.png").c_str(), on_screen.left,
                                  on_screen.top, on_screen.right - on_screen.left,
                                  on_screen.bottom - on_screen.top);
        }
        ASSERT_TRUE(w.Wait([&] { return w.IsFinished(); }));
        done = true;
        EXPECT_EQ(w.ElementText("Status"), upload_batch::kAllDoneText);
        EXPECT_EQ(w.ElementText("Finished"), "3/3");
        EXPECT_EQ(w.ElementText("Remain"), "00:00");
        EXPECT_EQ(platform::GetWindowText(w.CancelButton()), "关闭");
        EXPECT_TRUE(platform::IsWindowEnabled(w.OpenAlbumButton()));
        // At the end the bar's position is expected to equal the driver's byte total for these
        // three pictures.
        EXPECT_EQ(w.ProgressBar().GetPos(), static_cast<int>(w.Driver()->TotalBytes()));
        // Once the batch is over this button reads 关闭, so the click closes the window rather than
        // cancelling.
        w.Click(w.CancelButton());
        w.Wait([&] { return w.ended; }, 3000);
      },
      &view_, nullptr);
  Configure(window);
  const int before = AlbumCount();
  window.RunModal();
  ASSERT_TRUE(done);
  EXPECT_TRUE(window.ended);
  // The rate looks like "12 KB/S" or "1.5 MB/S"; the remaining time has two or three two-digit
  // groups, such as "00:07" or "01:02:03".
  EXPECT_TRUE(std::regex_match(rate_mid, std::regex(R"(\d+(\.\d+)? (B|KB|MB)/S)"))) << rate_mid;
  EXPECT_TRUE(std::regex_match(remain_mid, std::regex(R"(\d\d:\d\d(:\d\d)?)"))) << remain_mid;
  // Any of the three pictures may be in flight when the snapshot is taken.
  EXPECT_TRUE(finished_mid == "1/3" || finished_mid == "2/3" || finished_mid == "3/3") << finished_mid;
  EXPECT_GT(bar_mid, 0);
  // The quota is asked for once, when the batch is over.
  EXPECT_EQ(quota_mid, 0);
  EXPECT_EQ(view_.quota.quota_requests, 1);
  EXPECT_EQ(view_.queue.Count(), 0u);
  EXPECT_EQ(AlbumCount(), before + 3);
  EXPECT_EQ(Count(StoredTitles(*service_), "rate-"), 3);
}

// One answer to the capacity question, with how many pictures should reach the album and how many
// should stay queued afterwards.
struct CapacityCase {
  const char* name;
  int answer;
  int uploaded;
  size_t left_in_queue;
};

// The album is given room for exactly two more pictures than it holds, so four queued pictures
// trigger the question. Yes uploads the first two and leaves two queued; No uploads none and
// leaves all four.
TEST_F(UploadProgressWndTest, AnAlbumWithRoomForTwoAsksFirstAndYesUploadsTheFrontOfTheQueue) {
  for (const CapacityCase& c :
       {CapacityCase{"yes", platform::IDYES, 2, 2}, CapacityCase{"no", platform::IDNO, 0, 4}}) {
    SCOPED_TRACE(c.name);
    // Empties whatever the previous case left queued, so each case starts with only its own four
    // pictures.
    for (const upload_batch::QueuedPicture& p : view_.queue.Pictures()) view_.queue.Dequeue(p.path);
    const std::string prefix = std::string("cap") + c.name;
    QueuePictures(prefix, 4, 200, 150);
    const int before = AlbumCount();
    BoxAnswerer boxes({c.answer});
    Progress window(
        [&](Progress& w) {
          // After No the window can end without the batch finishing, so the script waits for
          // either and clicks only if the window is still open.
          w.Wait([&] { return w.ended || w.IsFinished(); });
          if (!w.ended) w.Click(w.CancelButton());
        },
        &view_, nullptr);
    Configure(window);
    // before + 2 against an album of `before` pictures leaves room for 2, the number the question
    // is expected to quote.
    window.SetRemainingCapacity(before + 2);
    window.RunModal();
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.front(), upload_batch::CapacityQuestion(2));
    EXPECT_NE(boxes.asked.front().find("相册还允许上传2张照片"), std::string::npos);
    EXPECT_EQ(AlbumCount(), before + c.uploaded);
    const std::vector<std::string> titles = StoredTitles(*service_);
    EXPECT_EQ(Count(titles, prefix + "-1"), c.uploaded >= 1 ? 1 : 0);
    EXPECT_EQ(Count(titles, prefix + "-2"), c.uploaded >= 2 ? 1 : 0);
    // The third picture must not arrive in either case.
    EXPECT_EQ(Count(titles, prefix + "-3"), 0);
    EXPECT_EQ(view_.queue.Count(), c.left_in_queue);
  }
}

// A capacity equal to the album's current count leaves no room, so one box says the album is full
// and the window ends on its own.
TEST_F(UploadProgressWndTest, AFullAlbumSaysSoAndUploadsNothing) {
  QueuePictures("full", 1, 100, 100);
  const int before = AlbumCount();
  BoxAnswerer boxes({IDOK});
  Progress window([&](Progress& w) { w.Wait([&] { return w.ended; }); }, &view_, nullptr);
  Configure(window);
  window.SetRemainingCapacity(before);
  window.RunModal();
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked[0], upload_batch::kAlbumFullText);
  EXPECT_EQ(AlbumCount(), before);
}

TEST_F(UploadProgressWndTest, CancelDuringAPictureClosesTheWindowAndNothingOfTheBatchArrives) {
  QueuePictures("cancel", 3, 1400, 1000);
  // A single 3-second wait on the first upload keeps the first picture in flight while Cancel is
  // pressed.
  Get(*service_, "/_test/fault?path=/interface/pic_upload.php&latency_ms=3000&times=1");
  const int before = AlbumCount();
  bool clicked = false;
  Progress window(
      [&](Progress& w) {
        // The first picture is in flight while its upload waits at the service.
        ASSERT_TRUE(w.Wait([&] { return w.ElementText("Finished") == "1/3"; }));
        // A short extra pump lets the upload settle into its wait at the service before the click.
        testsupport::PumpUntil([] { return false; }, 300);
        ASSERT_FALSE(w.IsFinished());
        ASSERT_EQ(platform::GetWindowText(w.CancelButton()), "取消");
        w.Click(w.CancelButton());
        clicked = true;
        w.Wait([&] { return w.ended; }, 3000);
      },
      &view_, nullptr);
  Configure(window);
  window.RunModal();
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(window.ended);
  EXPECT_TRUE(window.IsCancelled());
  // Whatever the worker still reports goes to a window that is gone.
  testsupport::PumpUntil([] { return false; }, 3500);
  EXPECT_EQ(AlbumCount(), before);
  EXPECT_EQ(Count(StoredTitles(*service_), "cancel-"), 0);
  // A cancelled batch leaves all three pictures queued and asks for no quota refresh.
  EXPECT_EQ(view_.queue.Count(), 3u);
  EXPECT_EQ(view_.quota.quota_requests, 0);
}

struct OpenAlbumCase {
  const char* name;
  bool stored_credentials;
  bool inside_browser;
  bool single_sign_on;
};

// Only the host program with a stored login goes through the single sign-on redirect; with nothing
// stored, or inside a browser, the album page is opened directly.
TEST_F(UploadProgressWndTest, OpenAlbumGoesToThePageOrThroughTheSingleSignOnRedirect) {
  // clang-format off
  const OpenAlbumCase cases[] = {
      {"host program, stored login", true, false, true},
      {"host program, nothing stored", false, false, false},
      {"browser, stored login", true, true, false},
  };
  // clang-format on
  int n = 0;
  for (const OpenAlbumCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the stored login so a case does not inherit the previous case's credentials.
    UserStore().DeleteKey(kCredentialsKey);
    if (c.stored_credentials) {
      ASSERT_EQ(IUFunction::SaveUserInfo("demo", "demo", 1), 1);
    }
    view_.inside_browser = c.inside_browser;
    // A numbered prefix gives each case its own picture.
    QueuePictures("open" + std::to_string(++n), 1, 120, 90);
    // Created per case, the shell captures the address that Open album goes to, instead of
    // starting a browser.
    RecordingShell shell;
    Progress window(
        [&](Progress& w) {
          ASSERT_TRUE(w.Wait([&] { return w.IsFinished(); }));
          w.Click(w.OpenAlbumButton());
          w.Wait([&] { return !shell.opened.empty(); }, 3000);
          w.Click(w.CancelButton());
          w.Wait([&] { return w.ended; }, 3000);
        },
        &view_, nullptr);
    Configure(window);
    window.RunModal();
    const std::string page = album_protocol::AlbumPageUrl(view_.session, album_id_);
    const std::string expected =
        c.single_sign_on
            ? album_protocol::SingleSignOnUrl(album_endpoints::SingleSignOnEndpoint(), "demo", "demo", page)
            : page;
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], expected);
    // With single sign-on the album parameter appears percent-encoded inside the redirect address
    // and must be found; otherwise the check only requires that the address does not begin with
    // it.
    EXPECT_NE(shell.opened[0].find("ctg_id%3D" + album_id_), c.single_sign_on ? std::string::npos : 0u);
  }
}

}  // namespace
}  // namespace progress_tests
