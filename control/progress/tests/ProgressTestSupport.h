// What the tests of the progress and error list windows share: the private X
// server, the reference album service with a session logged in as demo, the
// dispatcher with the real upload worker, a client view that holds an upload
// queue and counts quota requests, picture files, a stand-in for the shell,
// answers for message boxes and a way to run a script inside a window's own
// modal loop.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "codec/Picture.h"
#include "common/request/HttpRequestTask.h"
#include "control/batch/BatchQueue.h"
#include "control/dispatch/TaskDispatchThread.h"
#include "control/progress/IUploadClientView.h"
#include "control/protocol/AlbumServiceClient.h"
#include "control/session/AlbumEndpoints.h"
#include "control/session/SessionState.h"
#include "control/upload/UploadPreparation.h"
#include "control/upload/UploadTransfer.h"
#include "control/widgets/StaticLink.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/Watchdog.h"

namespace progress_tests {

// `url` with its scheme and host replaced by those of `base`.
inline std::string Rehost(const std::string& url, const std::string& base) {
  const size_t path = url.find('/', url.find("//") + 2);
  return base + (path == std::string::npos ? std::string() : url.substr(path));
}

// A plain window standing for the quota panel: counts quota requests.
class QuotaPanelStandIn : public platform::CWnd {
 public:
  QuotaPanelStandIn() {
    CreateEx(0, RegisterWndClass(0), "quota", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr, 0);
  }
  ~QuotaPanelStandIn() override { DestroyWindow(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x403) ++quota_requests;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int quota_requests = 0;
};

// The client view as the progress window sees it, with a real upload queue.
class TestClientView : public IUploadClientView {
 public:
  HWND ClientViewWindow() const override { return nullptr; }
  CSessionState& Session() override { return session; }
  void UpdateToolBars() override {}
  IImageItemHost* ItemHost() override { return &queue; }
  std::vector<upload_batch::QueuedPicture> QueuedPictures() override { return queue.Pictures(); }
  HWND QuotaPanel() override { return quota.m_hWnd; }
  int64_t FreeSpace() override { return free_space; }
  bool KeepOriginal() override { return keep_original; }
  HWND DispatcherWindow() override { return dispatcher; }
  bool InsideBrowser() override { return inside_browser; }
  void RedrawPanels() override { ++panel_redraws; }

  CSessionState session;
  upload_batch::CBatchQueue queue;
  QuotaPanelStandIn quota;
  HWND dispatcher = nullptr;
  int64_t free_space = int64_t{1} << 32;
  bool keep_original = true;
  bool inside_browser = false;
  int panel_redraws = 0;
};

// Records the addresses the windows open instead of starting a browser.
class RecordingShell {
 public:
  RecordingShell() {
    static_link::SetShellOpener([this](const std::string& address) {
      opened.push_back(address);
      return true;
    });
  }
  ~RecordingShell() { static_link::SetShellOpener(nullptr); }
  std::vector<std::string> opened;
};

// Answers the message boxes with `answers` in turn (the last one from then
// on), keeping what they asked.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::vector<int> answers) : answers_(std::move(answers)) {
    platform::SetMessageBoxObserver([this](HWND box, const std::string& text, UINT) {
      const int answer = answers_[std::min(asked.size(), answers_.size() - 1)];
      asked.push_back(text);
      platform::PostMessage(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    });
  }
  ~BoxAnswerer() { platform::SetMessageBoxObserver(nullptr); }
  std::vector<std::string> asked;

 private:
  std::vector<int> answers_;
};

// Runs `Window` modally with `script` called once the window is on the
// screen, from inside its own loop.
template <typename Window>
class Scripted : public Window {
 public:
  template <typename... Args>
  explicit Scripted(std::function<void(Scripted&)> script, Args&&... args)
      : Window(std::forward<Args>(args)...), script_(std::move(script)) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRunScript) {
      testsupport::ShowAndWait(this->m_hWnd);
      if (script_) script_(*this);
      // A script that gave up (a failed assertion) leaves no window behind.
      if (!ended && this->IsWindow()) this->EndModal(-1);
      return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
  }
  void EndModal(int code) override {
    ended = true;
    Window::EndModal(code);
  }
  bool ended = false;
  // Runs the loop until `done` or the time limit.
  bool Wait(const std::function<bool()>& done, int limit_ms = 20000) {
    return testsupport::PumpUntil(done, limit_ms, [this](platform::MSG& msg) {
      return !ended && this->IsWindow() && this->PreTranslateMessage(msg);
    });
  }
  // Presses and lets go of the left button over a child window, as the X server would deliver it.
  void Click(HWND child) {
    platform::RECT rect{};
    platform::GetWindowRect(child, &rect);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    testsupport::InjectMotion(this->m_hWnd, x, y);
    testsupport::InjectButton(this->m_hWnd, x, y, 1, true, time_ += 1000);
    testsupport::InjectButton(this->m_hWnd, x, y, 1, false, time_ += 100);
  }

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override {
    const int result = Window::OnCreate(create);
    if (result == 0) this->PostMessage(kRunScript);
    return result;
  }

 private:
  static constexpr UINT kRunScript = WM_USER + 901;
  std::function<void(Scripted&)> script_;
  std::uint32_t time_ = 100000;
};

// A JPEG of a colour ramp (its hue turned by `seed`) with a little noise, so
// that pictures differ in their bytes and can be told apart on the screen.
inline bool WriteRampPicture(const std::string& path, int width, int height, unsigned seed) {
  Picture picture(kImageJpeg);
  if (!picture.Create(width, height, 24)) return false;
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = picture.Row(y);
    for (int x = 0; x < width; ++x) {
      const int grain = static_cast<int>(random() % 24);
      const uint8_t ramp[3] = {static_cast<uint8_t>(x * 200 / width + grain),
                               static_cast<uint8_t>(y * 200 / height + grain),
                               static_cast<uint8_t>((seed * 70 + grain * 2) & 0xFF)};
      // Blue, green and red, turned by the seed.
      for (int c = 0; c < 3; ++c) row[3 * x + c] = ramp[(c + seed) % 3];
    }
  }
  picture.SetJpegQuality(90);
  return picture.SaveToFile(path, kImageJpeg);
}

// A GET to the service; its body.
inline std::string Get(const albumservice::testing::AlbumServiceProcess& service, const std::string& path) {
  common::CHttpRequestTask task;
  if (task.Run((service.base_url() + path).c_str()) != 0) return std::string();
  return std::string(task.GetBody(), task.GetBodyLength());
}

// The titles of the pictures the service holds, from its inventory.
inline std::vector<std::string> StoredTitles(const albumservice::testing::AlbumServiceProcess& service) {
  std::vector<std::string> titles;
  const std::string listing = service.RunTool({"--list"});
  const std::regex line(R"re(picture \d+ "([^"]*)")re");
  for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
    titles.push_back((*it)[1]);
  return titles;
}

inline platform::SettingsStore UserStore() {
  return platform::SettingsStore::ForHive(platform::SettingsHive::kCurrentUser);
}
constexpr const char* kCredentialsKey = "Software\\VORO\\Tessel";

// The service, the display, a logged-in client view and the background threads.
class ProgressScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new albumservice::testing::AlbumServiceProcess(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }

  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
    UserStore().DeleteKey(kCredentialsKey);
    const std::string base = service_->base_url();
    CSessionState& session = view_.session;
    session.InitConfig();
    using album_endpoints::EndpointSlot;
    session.SetLoginEndpoint(Rehost(session.Endpoint(EndpointSlot::kLogin), base));
    session.SetAlbumListEndpoint(Rehost(session.Endpoint(EndpointSlot::kAlbumList), base));
    session.SetAlbumInfoEndpoint(Rehost(session.Endpoint(EndpointSlot::kAlbumInfo), base));
    session.SetUploadEndpoint(Rehost(session.Endpoint(EndpointSlot::kUpload), base));
    session.SetQuotaEndpoint(Rehost(session.Endpoint(EndpointSlot::kQuota), base));
    album_protocol::CAlbumServiceClient client(&session);
    ASSERT_EQ(client.Login("demo", "demo").outcome, album_protocol::LoginOutcome::kSuccess);
    album_protocol::AlbumListAnswer albums = client.AlbumList();
    ASSERT_FALSE(albums.albums.empty());
    album_id_ = albums.albums.front().id;
    album_name_ = albums.albums.front().name;
    dispatcher_ = std::make_unique<CTaskDispatchThread>(&transfer_);
    ASSERT_TRUE(dispatcher_->Start());
    view_.dispatcher = dispatcher_->DispatchWnd();
  }

  void TearDown() override {
    if (dispatcher_) dispatcher_->Stop();
    Get(*service_, "/_test/clear");
    UserStore().DeleteKey(kCredentialsKey);
  }

  // Pictures in the album now.
  int AlbumCount() {
    album_protocol::CAlbumServiceClient client(&view_.session);
    return client.AlbumPictureCount(album_id_);
  }

  // Queues `count` pictures named "<prefix>-N.jpg"; their paths.
  std::vector<std::string> QueuePictures(const std::string& prefix, int count, int width = 900,
                                         int height = 700) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
      const std::string name = prefix + "-" + std::to_string(i);
      const std::string path = (dir_ / (name + ".jpg")).string();
      EXPECT_TRUE(WriteRampPicture(path, width, height, static_cast<unsigned>(i)));
      view_.queue.Enqueue(path, "");
      paths.push_back(path);
    }
    return paths;
  }

  // The upload preparation with the registration address moved to the service.
  upload_batch::CUploadBatchDriver::Prepare AtService() const {
    const std::string base = service_->base_url();
    return [base](CImageItem& item, const upload::UploadBatch& batch, const CSessionState& session,
                  upload::PreparedUpload* prepared) {
      const int status = upload::PrepareUpload(item, batch, session, prepared);
      prepared->registrationUrl = Rehost(prepared->registrationUrl, base);
      return status;
    };
  }

  // Makes the progress window for the album of these tests.
  template <typename Window>
  void Configure(Window& window) {
    window.SetAlbum(album_id_, album_name_, "测试", 1);
    window.SetPrepare(AtService());
  }

  static inline albumservice::testing::AlbumServiceProcess* service_ = nullptr;
  testsupport::Watchdog watchdog_{std::chrono::seconds(120), "progress test", [] {
                                    if (service_) service_->Stop();
                                  }};
  testsupport::TempDir dir_{"tessel-progress"};
  TestClientView view_;
  CUploadTransfer transfer_;
  std::unique_ptr<CTaskDispatchThread> dispatcher_;
  std::string album_id_;
  std::string album_name_;
};

}  // namespace progress_tests
