// What the tests of the login, album and new-album windows share: the
// private X server, the reference album service, a client view that records
// what the windows ask of it, a stand-in for the shell and a way to run a
// script inside a window's own modal loop.
#pragma once

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/request/HttpRequestTask.h"
#include "control/dialogs/SubWndBase.h"
#include "control/protocol/AlbumAnswers.h"
#include "control/protocol/AlbumRequests.h"
#include "control/session/AlbumEndpoints.h"
#include "control/session/SessionState.h"
#include "control/widgets/StaticLink.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/Wnd.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/testsupport/DisplayTest.h"

namespace dialog_tests {


// A plain window standing for the quota panel: counts quota requests.
class CQuotaPanelStandIn : public platform::CWnd {
 public:
  CQuotaPanelStandIn() {
    CreateEx(0, RegisterWndClass(0), "quota", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr, 0);
  }
  ~CQuotaPanelStandIn() override { DestroyWindow(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x403) ++quota_requests;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int quota_requests = 0;
};

// The client view as the windows see it, recording every call.
class CRecordingClientView : public IClientViewLink {
 public:
  CRecordingClientView() { session.InitConfig(); }
  CSessionState& Session() override { return session; }
  void ClearUploadQueue() override { ++queue_clears; }
  void RedrawPanels() override { ++redraws; }
  void UpdateToolBars() override { ++toolbar_updates; }
  HWND ClientViewWindow() const override { return nullptr; }
  HWND QuotaPanel() override { return quota_panel != nullptr ? quota_panel->m_hWnd : nullptr; }
  HWND HostTopLevel() override { return nullptr; }
  bool UploadQueueEmpty() override { return queue_empty; }
  void SetUploadChoice(const std::string& album_id, const std::string& album_name, const std::string& tags,
                       int is_public) override {
    choice = {album_id, album_name, tags, std::to_string(is_public)};
  }

  CSessionState session;
  CQuotaPanelStandIn* quota_panel = nullptr;
  bool queue_empty = false;
  int queue_clears = 0;
  int redraws = 0;
  int toolbar_updates = 0;
  std::vector<std::string> choice;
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
  explicit BoxAnswerer(int answer) : BoxAnswerer(std::vector<int>{answer}) {}
  explicit BoxAnswerer(std::vector<int> answers) : answers_(std::move(answers)) {
    platform::SetMessageBoxObserver([this](HWND box, const std::string& text, UINT type) {
      const int answer = answers_[std::min(asked.size(), answers_.size() - 1)];
      asked.push_back(text);
      types.push_back(type);
      platform::PostMessage(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    });
  }
  ~BoxAnswerer() { platform::SetMessageBoxObserver(nullptr); }
  std::vector<std::string> asked;
  std::vector<UINT> types;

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
      return 0;
    }
    if (message == kSettle) return HandleSettle(wParam);
    return Window::WindowProc(message, wParam, lParam);
  }
  // Records that the window ended (it is destroyed once its loop returns).
  void EndModal(int code) override {
    ended = true;
    Window::EndModal(code);
  }
  bool ended = false;
  // Runs the loop (the window's keys included) until `done` or the time limit.
  bool Wait(const std::function<bool()>& done, int limit_ms = 8000) {
    return testsupport::PumpUntil(done, limit_ms, [this](platform::MSG& msg) {
      return !ended && this->IsWindow() && this->PreTranslateMessage(msg);
    });
  }
  // Lets everything already posted come through: a marker posted behind it
  // arrives after a few rounds of the queue.
  void Settle() {
    bool arrived = false;
    settle_flag_ = &arrived;
    this->PostMessage(kSettle, 3);
    Wait([&] { return arrived || ended; });
    settle_flag_ = nullptr;
  }
  void Key(unsigned keyval) {
    testsupport::InjectKey(this->m_hWnd, keyval, true);
    testsupport::InjectKey(this->m_hWnd, keyval, false);
  }
  void Type(const std::u32string& text) {
    for (char32_t ch : text) Key(gdk_unicode_to_keyval(ch));
  }

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override {
    const int result = Window::OnCreate(create);
    if (result == 0) this->PostMessage(kRunScript);
    return result;
  }

 private:
  static constexpr UINT kRunScript = WM_USER + 901;
  static constexpr UINT kSettle = WM_USER + 902;
  std::function<void(Scripted&)> script_;
  bool* settle_flag_ = nullptr;

  // The settle marker goes round the queue `rounds` more times.
  LRESULT HandleSettle(WPARAM rounds) {
    if (rounds > 0) {
      this->PostMessage(kSettle, rounds - 1);
    } else if (settle_flag_ != nullptr) {
      *settle_flag_ = true;
    }
    return 0;
  }
};

// The lines of the service's request log that hold `path`.
inline int LoggedRequests(const albumservice::testing::AlbumServiceProcess& service, const std::string& path) {
  std::ifstream log(service.data_dir() / "requests.log");
  std::string line;
  int count = 0;
  while (std::getline(log, line)) {
    if (line.find(path) != std::string::npos) ++count;
  }
  return count;
}

// `url` with its scheme and host replaced by those of `base`.
inline std::string Rehost(const std::string& url, const std::string& base) {
  const size_t path = url.find('/', url.find("//") + 2);
  return base + (path == std::string::npos ? std::string() : url.substr(path));
}

// Points every replaceable endpoint of the session at the service.
inline void PointAt(CSessionState& session, const std::string& base) {
  using album_endpoints::EndpointSlot;
  session.SetLoginEndpoint(Rehost(album_endpoints::DefaultEndpoint(EndpointSlot::kLogin), base));
  session.SetAlbumListEndpoint(Rehost(album_endpoints::DefaultEndpoint(EndpointSlot::kAlbumList), base));
  session.SetAlbumCreateEndpoint(Rehost(album_endpoints::DefaultEndpoint(EndpointSlot::kAlbumCreate), base));
  session.SetQuotaEndpoint(Rehost(album_endpoints::DefaultEndpoint(EndpointSlot::kQuota), base));
  session.SetAlbumInfoEndpoint(Rehost(album_endpoints::DefaultEndpoint(EndpointSlot::kAlbumInfo), base));
}

// Logs in through the service's login answer, as the login window would.
inline bool LogIn(CSessionState& session, const std::string& name, const std::string& password) {
  common::CHttpRequestTask task;
  const std::string url = album_protocol::LoginUrl(session, name, password);
  if (task.Run(url.c_str()) != 0) return false;
  album_protocol::ApplyLoginAnswer(album_protocol::ReadLoginAnswer(task.GetBody()), name, &session);
  return session.IsLoggedIn();
}

inline platform::SettingsStore UserStore() {
  return platform::SettingsStore::ForHive(platform::SettingsHive::kCurrentUser);
}
constexpr const char* kCredentialsKey = "Software\\VORO\\Tessel";

// Screen tests: the private X server, stored credentials removed before and after.
class DialogScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
    UserStore().DeleteKey(kCredentialsKey);
  }
  void TearDown() override { UserStore().DeleteKey(kCredentialsKey); }
};

}  // namespace dialog_tests
