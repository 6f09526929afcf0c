// Spindle's work thread against the loopback test server: the installer is
// downloaded, verified, started with its command line and waited for; every
// failure comes back with its code, and the log holds the steps in order.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/crypto/Md5.h"
#include "platform/system/Process.h"
#include "platform/window/Messaging.h"
#include "platform/window/Wnd.h"
#include "tools/http-testserver/HttpTestServer.h"
#include "tools/testsupport/TempDir.h"
#include "updater/DownloadJob.h"
#include "updater/UpdaterLog.h"
#include "updater/WorkThread.h"

namespace updater {
namespace {

using testserver::HttpTestServer;
using testserver::RecordedRequest;
using testserver::Reply;

constexpr UINT_PTR kWatchdogTimer = 5;

// Stands for Spindle's window: records every notification and ends its loop
// when a job has finished (a failure or the installer's end).
class CWindowStandIn : public platform::CWnd, public IStatusText {
 public:
  CWindowStandIn() {
    platform::RECT rect;
    CreateEx(0, RegisterWndClass(0), "NimboUpdater", 0, rect, nullptr, 0);
  }
  ~CWindowStandIn() override { DestroyWindow(); }

  // Returns whether a job ended. The watchdog breaks the modal loop after timeout_ms, and
  // timedOut_ is reset first so that an earlier timeout cannot end this wait at once.
  bool WaitForEnd(UINT timeout_ms = 20000) {
    timedOut_ = false;
    SetTimer(kWatchdogTimer, timeout_ms);
    platform::RunModalLoop([this] { return !ended && !timedOut_; });
    KillTimer(kWatchdogTimer);
    return ended;
  }
  void SetStatusText(const std::string& text) override {
    // The lock serializes appends to statusTexts.
    std::lock_guard<std::mutex> hold(lock_);
    statusTexts.push_back(text);
  }

  // kinds keeps every notification's wParam in arrival order; codes keeps the result code of each
  // result or installed notification.
  std::vector<WPARAM> kinds;
  std::vector<int> codes;
  std::vector<std::string> statusTexts;
  int lastPercent = -1;
  bool ended = false;
  // When set, the installing notification starts timer 6, and 300 ms later RequestEnd is called on
  // this thread.
  CWorkThread* endDuringInstall = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_UPDATER_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
    kinds.push_back(wParam);
    if (wParam == kNotifyProgress) {
      // For progress, lParam points at a DownloadProgressRecord, and only its percent is kept.
      lastPercent = reinterpret_cast<const DownloadProgressRecord*>(lParam)->percent;
    } else if (wParam == kNotifyJobStarted) {
      delete reinterpret_cast<CDownloadJob*>(lParam);  // posted: ours
    } else if (wParam == kNotifyJobResult || wParam == kNotifyInstalled) {
      const auto* job = reinterpret_cast<const CDownloadJob*>(lParam);
      codes.push_back(job->resultCode);
      // A failure code ends the wait at once. A successful result ends it only with the installed
      // notification, so the loop keeps running through installation.
      if (job->resultCode != kResultDone || wParam == kNotifyInstalled) {
        ended = true;
        // A sent notification does not end a loop iteration; a posted one does.
        platform::PostMessage(m_hWnd, WM_NULL);
      }
      // The window owns what was posted (only the file-creation failure).
      if (wParam == kNotifyJobResult && job->resultCode == kResultCannotCreateFile) delete job;
    } else if (wParam == kNotifyInstalling && endDuringInstall != nullptr) {
      platform::SetTimer(m_hWnd, 6, 300);
    }
    return 0;
  }
  // Timer 6 is killed before RequestEnd, so the end is requested only once.
  void OnTimer(UINT_PTR id) override {
    if (id == kWatchdogTimer) timedOut_ = true;
    if (id == 6) {
      KillTimer(6);
      endDuringInstall->RequestEnd();
    }
  }

 private:
  std::mutex lock_;
  bool timedOut_ = false;
};

class WorkThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TMPDIR points at temp_ so the downloaded installer lands where the permission check looks
    // for it.
    setenv("TMPDIR", temp_.path().c_str(), 1);
    server_.SetHandler([this](const RecordedRequest& request) { return Answer(request); });
    thread_ = std::make_unique<CWorkThread>(window_.m_hWnd, &window_, &log_);
    // The thread must signal ready before any test posts a job to it.
    ASSERT_TRUE(thread_->CreateThread());
    ASSERT_TRUE(thread_->ReadyEvent().Wait(10000));
  }
  void TearDown() override {
    // RequestEnd comes before Stop, so a job still running is asked to end first.
    thread_->RequestEnd();
    thread_->Stop();
    unsetenv("TMPDIR");
  }

  Reply Answer(const RecordedRequest& request) {
    Reply reply;
    if (request.target == "/dl/setup.sh") {
      reply.body = installer_;
    } else if (request.target == "/dl/short.sh") {
      reply.body = installer_;
      reply.dropAfter = 120;  // headers and a little of the body
    } else if (request.target == "/dl/slow.sh") {
      reply.body = installer_;
      // The 20-second delay outlasts the 5-second bound in the closing test, so only RequestEnd
      // can finish that download in time.
      reply.delay = std::chrono::milliseconds(20000);
    } else {
      reply.status = 404;
      reply.reason = "Not Found";
    }
    return reply;
  }

  // An installer that writes its arguments, one a line, into a file.
  void InstallerRecordingArguments() {
    // The script writes each argument bracketed on its own line, so the recorded file shows how
    // arguments were split and unquoted; its path is single-quoted.
    installer_ = "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + Recorded() + "'\n";
  }
  std::string Recorded() const { return (work_ / "arguments.txt").string(); }
  std::string Md5() const { return common::Md5Hex(installer_); }

  // Posts one job and waits for its end, returning the last code, or -1 when no result arrived.
  // Callers that reuse the window must reset ended and codes first.
  int Run(const std::string& path, const std::string& md5, const std::string& arg = "") {
    auto job = std::make_unique<CDownloadJob>();
    job->url = server_.Url(path);
    job->md5 = md5;
    job->arg = arg;
    EXPECT_TRUE(thread_->PostJob(std::move(job)));
    EXPECT_TRUE(window_.WaitForEnd());
    return window_.codes.empty() ? -1 : window_.codes.back();
  }

  std::string LogText() const {
    std::string bytes = testsupport::ReadFileBytes(work_ / "spindle.log");
    std::string text;
    // The test's lines are ASCII or the product's Chinese; turn UTF-16LE back into UTF-8.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      unsigned unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
      if (unit < 0x80) {
        text.push_back(static_cast<char>(unit));
      } else if (unit < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
      } else {
        text.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        text.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
      }
    }
    return text;
  }

  testsupport::TempDir temp_{"updater-temp"};
  testsupport::TempDir work_{"updater-work"};
  HttpTestServer server_;
  CWindowStandIn window_;
  // log_ is declared after work_ because its path lies inside that folder.
  CUpdaterLog log_{(work_ / "spindle.log").string()};
  std::unique_ptr<CWorkThread> thread_;
  // The default installer just exits with status 0.
  std::string installer_ = "#!/bin/sh\nexit 0\n";
};

TEST_F(WorkThreadTest, AVerifiedInstallerIsStartedWithItsCommandLineAndWaitedFor) {
  InstallerRecordingArguments();
  // The digest passes even with text after it, so only its first 32 characters are compared.
  ASSERT_EQ(Run("/dl/setup.sh", Md5() + "trailing text", "/S /D=\"a b\""), kResultDone);

  // The installer's first argument is /ProcIdSkip: with this process's id. The job's arguments
  // follow, split at spaces outside quotes and with the quotes removed.
  EXPECT_EQ(testsupport::ReadFileBytes(Recorded()),
            "[/ProcIdSkip:" + std::to_string(platform::CurrentProcessId()) + "]\n[/S]\n[/D=a b]\n");
  const std::vector<WPARAM> expected = {kNotifyStatusChanged, kNotifyJobStarted, kNotifyProgress,
                                        kNotifyJobResult,     kNotifyInstalling, kNotifyInstalled};
  EXPECT_EQ(window_.kinds, expected);
  // Two kResultDone codes arrive: one from the download result and one from the installed
  // notification.
  EXPECT_EQ(window_.codes, (std::vector<int>{kResultDone, kResultDone}));
  EXPECT_EQ(window_.lastPercent, 100);
  EXPECT_EQ(window_.statusTexts, std::vector<std::string>{"正准备下载，请稍候后..."});
  // The downloaded file is left with only owner read, write and execute.
  EXPECT_EQ(std::filesystem::status(temp_ / "setup.sh").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  thread_->Stop();  // the job's last log line follows its last notification
  const std::string log = LogText();
  const char* steps[] = {"处理下载安装事件*.", "下载 http://",     "执行下载安装流程!",
                         "下载安装文件成功,准备校验md5.", "校验md5成功,准备安装.", "启动安装文件成功,等待安装完成.",
                         "更新完成.",          "处理下载安装事件-."};
  // Each step is searched from where the previous one was found, so the steps must appear in this
  // order.
  size_t at = 0;
  for (const char* step : steps) {
    size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << "\n" << log;
    at = found;
  }
}

TEST_F(WorkThreadTest, DigestsAreComparedOnTheirFirst32LowerCaseDigits) {
  struct Case {
    std::string md5;
    int code;
  };
  const std::string digest = Md5();
  std::string capitals = digest;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Upper-case digits and a 31-digit prefix both fail, while NOCHECK, an empty digest and the
  // exact digest pass.
  const Case cases[] = {{capitals, kResultDigestMismatch},
                        {digest.substr(0, 31), kResultDigestMismatch},
                        {"NOCHECK", kResultDone},
                        {"", kResultDone},  // no digest: not verified
                        {digest, kResultDone}};
  for (const Case& c : cases) {
    // Resetting ended and codes lets each Run wait for, and read, only its own result.
    window_.ended = false;
    window_.codes.clear();
    EXPECT_EQ(Run("/dl/setup.sh", c.md5), c.code) << c.md5;
  }
  EXPECT_NE(LogText().find("校验安装文件md5失败."), std::string::npos);
}

TEST_F(WorkThreadTest, FailedDownloadsReportCodeThreeOrTwo) {
  // A 404 answer fails the download, and the log records the status code.
  EXPECT_EQ(Run("/dl/missing.sh", "nocheck"), kResultDownloadFailed);
  EXPECT_NE(LogText().find("server responese status code error(404)."), std::string::npos);

  window_.ended = false;
  // A body of about 5000 bytes far exceeds the 120 bytes the server sends before dropping the
  // connection.
  installer_ = "#!/bin/sh\n" + std::string(5000, '#') + "\n";
  EXPECT_EQ(Run("/dl/short.sh", "nocheck"), kResultDownloadFailed);
  // The cut shows either as a failed read or as an end before the announced length.
  const std::string log = LogText();
  EXPECT_TRUE(log.find("下载文件时,网络异常(为下载完整个文件).") != std::string::npos ||
              log.find("InternetReadFile error(") != std::string::npos)
      << log;

  window_.ended = false;
  EXPECT_EQ(Run("/dl/", "nocheck"), kResultCannotCreateFile);  // the name is empty: the folder itself
}

TEST_F(WorkThreadTest, AnInstallerThatOutlivesTheLimitIsEnded) {
  installer_ = "#!/bin/sh\nexec sleep 30\n";
  // With a 300 ms limit, the 30-second sleep is cut short, and the whole run must stay under 10 s.
  thread_->SetInstallerWaitLimitForTesting(300);
  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("/dl/setup.sh", "nocheck"), kResultTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  EXPECT_NE(LogText().find("安装超时."), std::string::npos);
}

TEST_F(WorkThreadTest, ClosingTheWindowEndsTheInstallerOrTheDownload) {
  installer_ = "#!/bin/sh\nexec sleep 30\n";
  window_.endDuringInstall = thread_.get();
  EXPECT_EQ(Run("/dl/setup.sh", "nocheck"), kResultForcedEnd);
  EXPECT_NE(LogText().find("强制结束更新过程."), std::string::npos);
}

TEST_F(WorkThreadTest, ClosingDuringADownloadBreaksItOff) {
  auto job = std::make_unique<CDownloadJob>();
  job->url = server_.Url("/dl/slow.sh");
  ASSERT_TRUE(thread_->PostJob(std::move(job)));
  // The server has taken the connection and keeps the answer back.
  for (int i = 0; i < 1000 && server_.ConnectionCount() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::MSG msg;
    platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // answers the thread's status notification
  }
  ASSERT_EQ(server_.ConnectionCount(), 1);
  auto before = std::chrono::steady_clock::now();
  // RequestEnd must break the held download well within 5 s, far short of the server's 20 s delay,
  // and the job reports a download failure.
  thread_->RequestEnd();
  EXPECT_TRUE(window_.WaitForEnd());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_EQ(window_.codes.back(), kResultDownloadFailed);
}

}  // namespace
}  // namespace updater
