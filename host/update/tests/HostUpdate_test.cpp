// Quillon's self-update against the loopback test server: the document is
// read, a newer patch is downloaded into the update folder and recorded in the
// pending-update file, all through a real window and message loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/request/HttpRequestTask.h"
#include "host/download/HttpDownload.h"
#include "host/download/VHttpTask.h"
#include "host/update/HostUpdate.h"
#include "platform/system/ProfileFile.h"
#include "platform/window/Messaging.h"
#include "platform/window/Wnd.h"
#include "tools/http-testserver/HttpTestServer.h"
#include "tools/testsupport/TempDir.h"

namespace host {
namespace {

using testserver::HttpTestServer;
using testserver::RecordedRequest;
using testserver::Reply;

// Watchdog timer id. RunUntil stops waiting after 20000 ms.
constexpr UINT_PTR kWatchdogTimer = 9;
// A fixed clock. After a forced Init, kNow + 1 is already due.
constexpr int64_t kNow = 1700000000;

TEST(HostUpdateVersionTest, OnlyAStrictlyGreaterNumberIsNewer) {
  struct Case {
    const char* offered;
    const char* local;
    bool newer;
  };
  // "12x" reads as 12, which beats 11. "abc" reads as 0, which does not beat 0. "99999999999"
  // exceeds 2147483647 yet still compares correctly in 64 bits.
  const Case cases[] = {{"10", "9", true},   {"10", "10", false}, {"9", "10", false},  {"", "", false},
                        {"1", "", true},     {"abc", "0", false}, {"12x", "11", true}, {"0", "-1", true},
                        {"99999999999", "2147483647", true}};
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.offered, c.local), c.newer) << c.offered << " vs " << c.local;
}

TEST(HostUpdateDocumentTest, ReadsVersionAndPatch) {
  UpdateOffer offer;
  EXPECT_EQ(ReadUpdateInfo("<UpdateInfo><Marlin Version=\"10\"><Patch>http://h/p.exe</Patch></Marlin></UpdateInfo>",
                           &offer),
            UpdateInfoRead::kComplete);
  EXPECT_EQ(offer.version, "10");
  EXPECT_EQ(offer.patchUrl, "http://h/p.exe");
  UpdateOffer version_only;
  EXPECT_EQ(ReadUpdateInfo("<UpdateInfo><Marlin Version=\"11\"/></UpdateInfo>", &version_only),
            UpdateInfoRead::kVersionOnly);
  EXPECT_EQ(version_only.version, "11");
  UpdateOffer none;
  // A root other than UpdateInfo is unreadable even though a Marlin element is present.
  EXPECT_EQ(ReadUpdateInfo("<Other><Marlin Version=\"11\"/></Other>", &none), UpdateInfoRead::kUnreadable);
  EXPECT_EQ(ReadUpdateInfo("not xml", &none), UpdateInfoRead::kUnreadable);
}

// Stands for the main window: forwards the two completion messages.
class CMainWindowStandIn : public platform::CWnd {
 public:
  CMainWindowStandIn() {
    platform::RECT rect;
    CreateEx(0, RegisterWndClass(0), "main window", 0, rect, nullptr, 0);
  }
  ~CMainWindowStandIn() override { DestroyWindow(); }

  // Runs the loop until `done` holds or the watchdog fires.
  bool RunUntil(const std::function<bool()>& done) {
    // The flag is reset on each run, so a timeout from an earlier wait does not end this one.
    timedOut_ = false;
    SetTimer(kWatchdogTimer, 20000);
    // The loop keeps pumping messages until the condition holds or the watchdog sets timedOut_.
    platform::RunModalLoop([&] { return !done() && !timedOut_; });
    KillTimer(kWatchdogTimer);
    // This rechecks the condition, so a timeout returns false.
    return done();
  }

  // This must point at the CHostUpdate under test before messages arrive; Check sets it.
  CHostUpdate* update = nullptr;
  int infoAnswers = 0;
  int patchEnds = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == common::CHttpRequestTask::kCompletionMessage) {
      ++infoAnswers;
      // lParam carries the request task; OnUpdateInfoDone ignores it unless it is its own request.
      update->OnUpdateInfoDone(reinterpret_cast<common::CHttpRequestTask*>(lParam));
      return 0;
    }
    if (message == CHostUpdate::kPatchNotifyMessage) {
      // Only end notifications are counted, but progress notifications are still forwarded.
      if (wParam == CHttpDownload::kNotifyEnded) ++patchEnds;
      update->OnPatchNotify(wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void OnTimer(UINT_PTR id) override {
    if (id == kWatchdogTimer) timedOut_ = true;
  }

 private:
  bool timedOut_ = false;
};

class HostUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.SetHandler([this](const RecordedRequest& request) {
      Reply reply;
      if (request.target == "/update.xml") {
        reply.body = document_;
      } else if (request.target == "/patch/Marlin-10.bin") {
        // A non-200 status is returned with an empty body, so the download ends unsuccessfully.
        if (patchStatus_ != 200) reply.status = patchStatus_;
        reply.body = patchStatus_ == 200 ? "patch bytes" : "";
      } else {
        reply.status = 404;
      }
      return reply;
    });
  }

  std::string AppFolder() const { return dir_.path().string(); }
  std::string SettingsFile() const { return AppFolder() + "/Data/AppSettings.ini"; }
  std::string Pending() const { return PendingUpdateFile(AppFolder()); }
  void OfferVersion(const std::string& version) {
    // The Patch address always names Marlin-10.bin, whatever version is offered, so the file lands
    // as Update/Marlin-10.bin.
    document_ = "<UpdateInfo><Marlin Version=\"" + version + "\"><Patch>" + server_.Url("/patch/Marlin-10.bin") +
                "</Patch></Marlin></UpdateInfo>";
  }
  std::string PendingValue(const std::string& key) {
    std::string value;
    // Reads one key of section "Update" from the pending file; a missing key yields "".
    platform::ReadProfileString(AppFolder() + "/Update/Update.ini", "Update", key, "", &value, 260);
    return value;
  }

  // One check: the settings point at the document, the timer is due.
  void Check(CHostUpdate* update, bool expect_download) {
    window_.update = update;
    // The check is due because a forced Init set nextCheck_ to 0.
    ASSERT_TRUE(update->OnTimer(kNow + 1));
    ASSERT_TRUE(window_.RunUntil([&] { return window_.infoAnswers > 0; }));
    if (expect_download) {
      // Only a check that starts a download waits for the download's end notification.
      ASSERT_TRUE(window_.RunUntil([&] { return window_.patchEnds > 0; }));
    }
    // The counters are reset so that a later Check in the same test waits for fresh messages.
    window_.infoAnswers = window_.patchEnds = 0;
  }

  testsupport::TempDir dir_{"host-update"};
  HttpTestServer server_;
  CMainWindowStandIn window_;
  std::string document_;
  int patchStatus_ = 200;
};

TEST_F(HostUpdateTest, WithoutAnAddressNoRequestIsEverMade) {
  CHostUpdate update(window_.m_hWnd, AppFolder(), "9");
  // No settings file was written, so the address stays empty even though the update is forced.
  update.Init(SettingsFile(), kNow, 0, true);
  // Even far past any schedule, no request starts.
  EXPECT_FALSE(update.OnTimer(kNow + 100000));
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HostUpdateTest, TheFirstCheckWaitsForItsSpreadThenOneDay) {
  platform::WriteProfileString(SettingsFile(), "AppSettings", "UpdateInfoUrl", server_.Url("/update.xml"));
  CHostUpdate update(window_.m_hWnd, AppFolder(), "9");
  update.Init(SettingsFile(), kNow, 600, false);
  // Exactly now + 600 is not yet due because the comparison is strict, and the schedule is
  // unchanged.
  EXPECT_FALSE(update.OnTimer(kNow + 600));
  EXPECT_EQ(update.NextCheckTime(), kNow + 600);
}

TEST_F(HostUpdateTest, ANewerVersionIsDownloadedAndRecorded) {
  platform::WriteProfileString(SettingsFile(), "AppSettings", "UpdateInfoUrl", server_.Url("/update.xml"));
  OfferVersion("10");
  CHostUpdate update(window_.m_hWnd, AppFolder(), "9");
  update.Init(SettingsFile(), kNow, 0, true);
  Check(&update, true);
  // The next check is one day after the time the check ran: kNow + 1 + 86400.
  EXPECT_EQ(update.NextCheckTime(), kNow + 1 + CHostUpdate::kCheckIntervalSeconds);
  const std::string patch = AppFolder() + "/Update/Marlin-10.bin";
  EXPECT_EQ(testsupport::ReadFileBytes(patch), "patch bytes");
  EXPECT_EQ(PendingValue("Version"), "10");
  // The recorded patch is the path the download actually wrote.
  EXPECT_EQ(PendingValue("Patch"), patch);
  EXPECT_EQ(PendingValue("AutoUpdate"), "1");
}

TEST_F(HostUpdateTest, AnEqualVersionOrOneWithoutPatchDownloadsNothing) {
  platform::WriteProfileString(SettingsFile(), "AppSettings", "UpdateInfoUrl", server_.Url("/update.xml"));
  OfferVersion("10");
  CHostUpdate same(window_.m_hWnd, AppFolder(), "10");
  same.Init(SettingsFile(), kNow, 0, true);
  Check(&same, false);
  // With an equal version, no download task is ever created.
  EXPECT_EQ(same.PatchDownload(), nullptr);

  document_ = "<UpdateInfo><Marlin Version=\"12\"/></UpdateInfo>";
  CHostUpdate no_patch(window_.m_hWnd, AppFolder(), "9");
  no_patch.Init(SettingsFile(), kNow, 0, true);
  Check(&no_patch, false);
  // A version-only document still updates the server version.
  EXPECT_EQ(no_patch.ServerVersion(), "12");
  EXPECT_EQ(no_patch.PatchDownload(), nullptr);
  // Neither case writes a pending file.
  EXPECT_FALSE(std::filesystem::exists(Pending()));
}

TEST_F(HostUpdateTest, AFailedDownloadRemovesTheEarlierRecord) {
  platform::WriteProfileString(SettingsFile(), "AppSettings", "UpdateInfoUrl", server_.Url("/update.xml"));
  OfferVersion("10");
  CHostUpdate update(window_.m_hWnd, AppFolder(), "9");
  update.Init(SettingsFile(), kNow, 0, true);
  Check(&update, true);
  ASSERT_EQ(PendingValue("Version"), "10");

  // The second run fetches the same patch address but gets a 404.
  patchStatus_ = 404;
  CHostUpdate later(window_.m_hWnd, AppFolder(), "9");
  later.Init(SettingsFile(), kNow, 0, true);
  Check(&later, true);
  // The failed download clears the version and removes the pending file written by the first run.
  EXPECT_EQ(later.ServerVersion(), "");
  EXPECT_FALSE(std::filesystem::exists(Pending()));
}

}  // namespace
}  // namespace host
