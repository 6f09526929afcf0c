// Spindle's work thread: it takes download jobs from the window, saves the
// installer into the temporary folder over HTTP, verifies its MD5 digest,
// starts it and waits for it, and reports every step to the window with
// WM_UPDATER_NOTIFY.
//
// Records of notifications that are sent stay owned by the work thread (the
// window reads them during the send); records of posted ones belong to the
// window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/net/Internet.h"
#include "platform/window/Event.h"
#include "platform/window/WinThread.h"
#include "updater/DownloadJob.h"

namespace updater {

class CUpdaterLog;
class CThreadWnd;

// Where the worker writes the status text (the progress bar in the product).
class IStatusText {
 public:
  virtual ~IStatusText() = default;
  // Called on the work thread.
  virtual void SetStatusText(const std::string& text) = 0;
};

class CWorkThread : public platform::CWinThread {
 public:
  static constexpr int kInstallerWaitMs = 120000;
  static constexpr uint32_t kBlockSize = 4096;
  // Redirections followed before the answer is taken as it is.
  static constexpr int kMaxRedirects = 10;

  // window: receives the notifications; status and log must outlive the thread.
  CWorkThread(HWND window, IStatusText* status, CUpdaterLog* log);
  ~CWorkThread() override;

  // Auto-reset; set once the hidden window exists.
  platform::CEvent& ReadyEvent() { return ready_; }
  HWND ThreadWnd() const { return threadWnd_.load(std::memory_order_acquire); }
  // Hands a job to the thread; false (and the job is dropped) when it has no window.
  bool PostJob(std::unique_ptr<CDownloadJob> job);
  // The window is closing: no new job runs, a download breaks off and an
  // installer being waited for is ended.
  void RequestEnd();
  // Ends the thread and waits for it, answering what it sends meanwhile.
  void Stop();
  // Shortens the installer's time limit (tests only; the product keeps 120 s).
  void SetInstallerWaitLimitForTesting(int ms) { installerWaitMs_ = ms; }

 protected:
  bool InitInstance() override;
  int ExitInstance(int exitCode) override;

 private:
  friend class CThreadWnd;
  void HandleJob(std::unique_ptr<CDownloadJob> job);
  bool Download(const std::string& url, std::FILE* target);
  bool ReadBody(platform::net::HINTERNET request, std::FILE* target);
  bool ProcessBuffer(const char* data, uint32_t size, std::FILE* target);
  void VerifyAndInstall(CDownloadJob* job, const std::string& file);
  int RunInstaller(const std::string& file, const std::string& arg);
  void SetStatus(const std::string& text);
  void Send(WPARAM kind, const void* record);
  void PostCopy(WPARAM kind, const CDownloadJob& job);
  void Log(const std::string& message);
  void SetRootHandle(platform::net::HINTERNET handle);

  HWND window_;
  IStatusText* status_;
  CUpdaterLog* log_;
  platform::CEvent ready_{platform::EventReset::kAuto};
  platform::CEvent abort_{platform::EventReset::kManual};
  std::atomic<bool> forceEnd_{false};
  std::unique_ptr<CThreadWnd> wnd_;
  std::atomic<HWND> threadWnd_{nullptr};
  std::mutex jobLock_;
  std::mutex handleLock_;
  platform::net::HINTERNET root_ = nullptr;
  int64_t contentLength_ = -1;
  uint32_t received_ = 0;
  int installerWaitMs_ = kInstallerWaitMs;
};

}  // namespace updater
