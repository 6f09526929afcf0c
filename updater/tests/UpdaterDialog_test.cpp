// Spindle's window on a private X server against the loopback test server:
// a verified installer runs and Quillon is started again at most once, a
// failure asks whether to try again, closing during a download stops it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/crypto/Md5.h"
#include "platform/controls/Button.h"
#include "platform/controls/MessageBox.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/system/Process.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/HttpTestServer.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/TempDir.h"
#include "updater/DownloadJob.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterLog.h"

namespace updater {
namespace {

using namespace platform;
using testserver::HttpTestServer;
using testserver::RecordedRequest;
using testserver::Reply;

// Spindle's window with a script of what the user does once it is shown.
class CDrivenDialog : public CUpdaterDialog {
 public:
  CDrivenDialog(UpdaterArguments arguments, CUpdaterLog* log, std::function<void(CDrivenDialog&)> user)
      : CUpdaterDialog(std::move(arguments), "/opt/jqmarlin/Quillon", log), user_(std::move(user)) {
    SetProgramStarter([this](const std::string& program) {
      started.push_back(program);
      return true;
    });
  }
  bool Wait(const std::function<bool()>& done, int ms = 10000) { return testsupport::PumpUntil(done, ms); }
  void Tick() { platform::SendMessage(GetDlgItem(kAutoRestartId), BM_SETCHECK, BST_CHECKED); }
  void Press(UINT id) { platform::PostMessage(GetDlgItem(id), BM_CLICK); }
  std::vector<std::string> started;
  std::string statusWhileInstalling;
  std::function<void(CDrivenDialog&)> onInstalling;
  // Called with the first progress record; the download waits meanwhile.
  std::function<void(CDrivenDialog&, const DownloadProgressRecord&)> onProgress;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = CUpdaterDialog::WindowProc(message, wParam, lParam);
    if (message == WM_UPDATER_NOTIFY && wParam == kNotifyProgress && onProgress) {
      auto once = std::move(onProgress);
      onProgress = nullptr;
      once(*this, *reinterpret_cast<const DownloadProgressRecord*>(lParam));
    }
    if (message == WM_UPDATER_NOTIFY && wParam == kNotifyInstalling) {
      statusWhileInstalling = ProgressBar().StatusText();
      if (onInstalling) onInstalling(*this);
    }
    // The notifications are sent; a posted message lets the waiting loops look again.
    if (message == WM_UPDATER_NOTIFY) PostMessage(WM_NULL);
    return result;
  }
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    user_(*this);
  }

 private:
  std::function<void(CDrivenDialog&)> user_;
};

class UpdaterDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
    setenv("TMPDIR", temp_.path().c_str(), 1);
    server_.SetHandler([this](const RecordedRequest& request) {
      Reply reply;
      if (request.target == "/dl/setup.sh") {
        reply.body = installer_;
      } else if (request.target == "/dl/slow.sh") {
        reply.body = installer_;
        reply.delay = std::chrono::milliseconds(20000);
      } else {
        reply.status = 404;
      }
      return reply;
    });
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    SetMessageBoxObserver(nullptr);
  }
  UpdaterArguments Arguments(const std::string& path, const std::string& md5) {
    UpdaterArguments arguments;
    arguments.url = server_.Url(path);
    arguments.md5 = md5;
    arguments.arg = "/S";
    return arguments;
  }
  std::string LogText() const { return testsupport::ReadFileBytes(work_ / "spindle.log"); }

  testsupport::TempDir temp_{"spindle-temp"};
  testsupport::TempDir work_{"spindle-work"};
  HttpTestServer server_;
  CUpdaterLog log_{(work_ / "spindle.log").string()};
  std::string installer_ = "#!/bin/sh\nsleep 1\nexit 0\n";
};

TEST_F(UpdaterDialogTest, AVerifiedInstallerRunsAndQuillonStartsAgainOnce) {
  CDrivenDialog dialog(Arguments("/dl/setup.sh", common::Md5Hex(installer_)), &log_, [&](CDrivenDialog& d) {
    d.Tick();
    EXPECT_TRUE(d.Wait([&] { return d.LastResult() == kResultDone; }));
    d.Press(IDOK);  // the box is ticked, but Quillon was already started
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.statusWhileInstalling, "正在执行更新，请稍候...");
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "更新完成.");
  EXPECT_EQ(dialog.ProgressBar().GetPos(), 100);
  EXPECT_EQ(dialog.started, std::vector<std::string>{"/opt/jqmarlin/Quillon"});
  EXPECT_NE(LogText().size(), 0u);
}

TEST_F(UpdaterDialogTest, TheBarShowsHowMuchHasArrived) {
  installer_ = "#!/bin/sh\nexit 0\n#" + std::string(200 * 1024, 'x') + "\n";
  std::string text;
  int percent = -1, position = -1;
  CDrivenDialog dialog(Arguments("/dl/setup.sh", "nocheck"), &log_, [&](CDrivenDialog& d) {
    EXPECT_TRUE(d.Wait([&] { return d.LastResult() == kResultDone; }));
    d.Press(IDCANCEL);
  });
  dialog.onProgress = [&](CDrivenDialog& d, const DownloadProgressRecord& record) {
    percent = record.percent;
    text = d.ProgressBar().StatusText();
    position = d.ProgressBar().GetPos();
    if (const char* folder = getenv("TESSEL_SCREENSHOT_DIR")) {
      // The download waits for this notification: the picture is taken half-way.
      testsupport::PumpUntil([] { return false; }, 300);
      RECT window;
      GetWindowRect(d.m_hWnd, &window);
      testsupport::SaveScreen((std::string(folder) + "/spindle.png").c_str(), window.left, window.top,
                              window.right - window.left, window.bottom - window.top);
    }
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_GE(percent, 0);
  EXPECT_LT(percent, 100);
  EXPECT_EQ(position, percent);
  EXPECT_EQ(text.rfind("已下载", 0), 0u) << text;
  EXPECT_NE(text.find("(" + std::to_string(percent) + "%)."), std::string::npos) << text;
}

TEST_F(UpdaterDialogTest, ADigestMismatchAsksAgainAndNoClosesAsCancel) {
  int questions = 0;
  SetMessageBoxObserver([&](HWND box, const std::string& text, UINT) {
    EXPECT_EQ(text, "是否重新尝试更新?");
    // Yes the first time, No the second.
    PostMessage(box, WM_COMMAND, MAKEWPARAM(++questions == 1 ? IDYES : IDNO, 0), 0);
  });
  CDrivenDialog dialog(Arguments("/dl/setup.sh", "0123456789ABCDEF0123456789ABCDEF"), &log_,
                       [&](CDrivenDialog& d) { d.Wait([&] { return !d.IsWindow() || questions >= 2; }); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(dialog.LastResult(), kResultDigestMismatch);
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "校验安装文件md5失败.");
  EXPECT_EQ(server_.Requests().size(), 2u);  // the retry fetched it again
  EXPECT_TRUE(dialog.started.empty());
}

TEST_F(UpdaterDialogTest, ClosingTheWindowDuringADownloadStopsIt) {
  auto closed_at = std::chrono::steady_clock::now();
  CDrivenDialog dialog(Arguments("/dl/slow.sh", "nocheck"), &log_, [&](CDrivenDialog& d) {
    d.Wait([&] { return server_.ConnectionCount() > 0; });
    closed_at = std::chrono::steady_clock::now();
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_LT(std::chrono::steady_clock::now() - closed_at, std::chrono::seconds(5));
}

}  // namespace
}  // namespace updater


namespace updater {
namespace {

using albumservice::testing::AlbumServiceProcess;

// Against the reference album service, which serves installers from its data
// folder under /download/ and can break answers off.
class UpdaterServiceTest : public UpdaterDialogTest {
 protected:
  void SetUp() override {
    UpdaterDialogTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(service_.data_dir() / "installers");
    recorded_ = (work_ / "arguments.txt").string();
    installer_ = "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + recorded_ + "'\n";
    std::ofstream(service_.data_dir() / "installers" / "Marlin-2.2.sh") << installer_;
  }
  UpdaterArguments ServiceArguments(const std::string& md5) {
    UpdaterArguments arguments;
    arguments.url = service_.base_url() + "/download/Marlin-2.2.sh";
    arguments.md5 = md5;
    arguments.arg = "/S /D=\"/opt/jq marlin\"";
    return arguments;
  }

  AlbumServiceProcess service_;
  std::string recorded_;
};

TEST_F(UpdaterServiceTest, TheDownloadedInstallerRunsWithTheProcessIdAndItsArguments) {
  CDrivenDialog dialog(ServiceArguments(common::Md5Hex(installer_)), &log_, [&](CDrivenDialog& d) {
    EXPECT_TRUE(d.Wait([&] { return d.LastResult() == kResultDone; }));
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(testsupport::ReadFileBytes(recorded_), "[/ProcIdSkip:" + std::to_string(platform::CurrentProcessId()) +
                                                      "]\n[/S]\n[/D=/opt/jq marlin]\n");
  EXPECT_TRUE(dialog.started.empty());  // the box was not ticked
}

TEST_F(UpdaterServiceTest, AnAnswerBrokenOffHalfWayFailsTheDownloadAndAsksAgain) {
  // Only part of the installer comes, then the connection ends.
  const std::string fault = service_.base_url() + "/_test/fault?path=/download/&close_after=10&times=1";
  {
    // The fault is set through the service's own test endpoint.
    platform::ProcessHandle curl;
    ASSERT_TRUE(platform::StartProcess("curl", {"-s", "-o", "/dev/null", fault}, &curl));
    curl.Wait(10000);
  }
  int questions = 0;
  SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
    ++questions;
    PostMessage(box, WM_COMMAND, MAKEWPARAM(IDNO, 0), 0);
  });
  CDrivenDialog dialog(ServiceArguments("nocheck"), &log_, [&](CDrivenDialog& d) {
    d.Wait([&] { return questions > 0; });
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(dialog.LastResult(), kResultDownloadFailed);
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "下载安装文件失败.");
  EXPECT_FALSE(std::filesystem::exists(recorded_));
}

}  // namespace
}  // namespace updater
