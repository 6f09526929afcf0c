/*
 * Runs download jobs on a thread of its own: the window posts each job to the thread's hidden
 * window, which hands it to HandleJob, and that saves the installer into the temporary folder,
 * checks its digest, runs it with a time limit and reports each step back to the window.
 * Notifications whose records live on the thread's stack are sent and wait for the window; job
 * copies are posted. RequestEnd, called from the window's thread, breaks the work off through a
 * flag, a manual-reset event and a cancel of the open internet session, and Stop then ends the
 * thread.
 */
#include "updater/WorkThread.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/crypto/Md5.h"
#include "common/text/Hex.h"
#include "platform/net/InternetConstants.h"
#include "platform/system/Process.h"
#include "platform/system/SpecialFolders.h"
#include "platform/window/Messaging.h"
#include "platform/window/Wnd.h"
#include "updater/InstallerUrl.h"
#include "updater/UpdaterLog.h"

namespace updater {

namespace net = platform::net;

// The thread's hidden window: it receives the jobs and the quit request.
class CThreadWnd : public platform::CWnd {
 public:
  explicit CThreadWnd(CWorkThread* thread) : thread_(thread) {}
  ~CThreadWnd() override { DestroyWindow(); }
  bool Create() {
    return CreateEx(0, RegisterWndClass(0), "Voro_ThreadWnd", WS_OVERLAPPEDWINDOW, platform::RECT{}, nullptr, 0);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_UPDATER_JOB) {
      // Ownership of the job passes here from the pointer PostJob released; a null pointer is
      // ignored.
      std::unique_ptr<CDownloadJob> job(reinterpret_cast<CDownloadJob*>(lParam));
      if (job) thread_->HandleJob(std::move(job));
      return 0;
    }
    if (message == WM_UPDATER_QUIT) {
      platform::PostQuitMessage(0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  CWorkThread* thread_;
};

namespace {

// A steady clock, so a change of the wall clock does not move the installer's deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The file name the installer is saved under: the text after the last "/".
std::string TargetPath(const std::string& url) {
  // For an address ending in ".../download/Marlin-2.2.sh" and the temporary folder "/tmp", the
  // result is "/tmp/Marlin-2.2.sh"; an address without a slash is used whole.
  size_t slash = url.rfind('/');
  std::string folder = platform::TempFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + (slash == std::string::npos ? url : url.substr(slash + 1));
}

// Only text is folded to lower case, so word must be written in lower case; the lengths must match
// too, so "nocheckx" does not equal "nocheck".
bool EqualsIgnoringCase(const std::string& text, const char* word) {
  size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char a = text[i], b = word[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return i == text.size();
}

// The address a redirection answer points to; false for any other answer.
bool MovedTo(net::HINTERNET request, const InstallerUrl& from, std::string* moved) {
  uint32_t status = 0;
  uint32_t size = sizeof status;
  if (!net::HttpQueryInfo(request, net::HTTP_QUERY_STATUS_CODE | net::HTTP_QUERY_FLAG_NUMBER, &status, &size,
                          nullptr)) {
    return false;
  }
  // Only these redirection codes count; any other status, 200 included, is left for ReadBody.
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
  // For a custom query the buffer carries the header's name in and its value out.
  char location[2048] = "Location";
  size = sizeof location;
  if (!net::HttpQueryInfo(request, net::HTTP_QUERY_CUSTOM, location, &size, nullptr) || location[0] == '\0') {
    return false;
  }
  *moved = MovedInstallerUrl(from, location);
  return true;
}

bool FileMd5Hex(const std::string& path, std::string* hex) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  common::CMd5 md5;
  char block[1024];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) md5.Update(block, got);
  std::fclose(file);
  std::array<uint8_t, 16> digest = md5.Finish();
  *hex = common::BytesToHex(digest.data(), digest.size());
  return true;
}

}  // namespace

CWorkThread::CWorkThread(HWND window, IStatusText* status, CUpdaterLog* log)
    : window_(window), status_(status), log_(log) {}

CWorkThread::~CWorkThread() { Stop(); }

bool CWorkThread::InitInstance() {
  wnd_ = std::make_unique<CThreadWnd>(this);
  if (!wnd_->Create()) return false;
  // Published before ready_ is set, so a thread woken by the event finds the window's handle
  // through ThreadWnd.
  threadWnd_.store(wnd_->m_hWnd, std::memory_order_release);
  ready_.Set();
  return true;
}

int CWorkThread::ExitInstance(int exitCode) {
  threadWnd_.store(nullptr, std::memory_order_release);
  wnd_.reset();
  return exitCode;
}

bool CWorkThread::PostJob(std::unique_ptr<CDownloadJob> job) {
  // The job is released only once the post has succeeded; when it fails, the unique_ptr still owns
  // the job and deletes it.
  if (!platform::PostMessage(ThreadWnd(), WM_UPDATER_JOB, 0, reinterpret_cast<LPARAM>(job.get()))) return false;
  job.release();
  return true;
}

void CWorkThread::RequestEnd() {
  // Three signals for three stages: forceEnd_ stops jobs that have not begun, abort_ is checked
  // between downloaded blocks and while the installer is waited for, and cancelling the session
  // reaches a network call in progress.
  forceEnd_.store(true, std::memory_order_release);
  abort_.Set();
  // NOTE: the window's thread only cancels the session; the work thread
  // closes its own handles, so no handle is closed under a running call.
  std::lock_guard<std::mutex> hold(handleLock_);
  if (root_ != nullptr) net::InternetCancel(root_);
}

void CWorkThread::Stop() {
  if (ThreadId() == 0) return;
  platform::PostMessage(ThreadWnd(), WM_UPDATER_QUIT);
  while (!WaitForExit(50)) {
    Log("internal msg bump timeout.");
    // Wakes the thread, and answers what it sends this thread meanwhile.
    platform::SendMessage(ThreadWnd(), WM_NULL);
  }
  JoinThread();
}

void CWorkThread::Log(const std::string& message) {
  if (log_ != nullptr) log_->Log(message);
}

void CWorkThread::SetStatus(const std::string& text) {
  if (status_ != nullptr) status_->SetStatusText(text);
  // Sent rather than posted, so the window has handled the new text before the work goes on.
  Send(kNotifyStatusChanged, nullptr);
}

void CWorkThread::Send(WPARAM kind, const void* record) {
  platform::SendMessage(window_, WM_UPDATER_NOTIFY, kind, reinterpret_cast<LPARAM>(record));
}

void CWorkThread::PostCopy(WPARAM kind, const CDownloadJob& job) {
  // Once posted, the copy belongs to the window; when the post fails it is deleted here.
  auto* copy = new CDownloadJob(job);
  if (!platform::PostMessage(window_, WM_UPDATER_NOTIFY, kind, reinterpret_cast<LPARAM>(copy))) delete copy;
}

void CWorkThread::SetRootHandle(net::HINTERNET handle) {
  std::lock_guard<std::mutex> hold(handleLock_);
  // Guarded so that RequestEnd, on the window's thread, never reads the handle while it changes.
  root_ = handle;
}

void CWorkThread::HandleJob(std::unique_ptr<CDownloadJob> job) {
  // Holding jobLock_ makes jobs run one after another.
  std::lock_guard<std::mutex> hold(jobLock_);
  Log("处理下载安装事件*.");
  Log(FormatText("下载 %s", job->url.c_str()));
  // A job that arrives after RequestEnd is dropped without a result.
  if (forceEnd_.load(std::memory_order_acquire)) {
    Log(FormatText("立即返回(放弃下载 %s).", job->url.c_str()));
    return;
  }
  // An empty digest is treated as "nocheck", so the file is installed without verification.
  if (job->md5.empty()) job->md5 = "nocheck";
  Log("执行下载安装流程!");
  const std::string target = TargetPath(job->url);
  std::FILE* file = std::fopen(target.c_str(), "wb");
  if (file == nullptr) {
    Log("创建临时文件失败.");
    job->SetResult(kResultCannotCreateFile);
    // This result is posted as a copy, while the download failure below is sent; either way the
    // window receives the code.
    PostCopy(kNotifyJobResult, *job);
    return;
  }
  SetStatus("正准备下载，请稍候后...");
  received_ = 0;
  PostCopy(kNotifyJobStarted, *job);
  bool downloaded = Download(job->url, file);
  std::fclose(file);
  if (!downloaded) {
    Log("下载安装文件失败.");
    job->SetResult(kResultDownloadFailed);
    Send(kNotifyJobResult, job.get());
  } else {
    VerifyAndInstall(job.get(), target);
  }
  Log("处理下载安装事件-.");
}

bool CWorkThread::Download(const std::string& url, std::FILE* target) {
  InstallerUrl parts;
  if (!SplitInstallerUrl(url, &parts)) {
    Log(FormatText("InternetOpenUrl error(%ld url=%s).", static_cast<long>(net::ERROR_INTERNET_INVALID_URL),
                   url.c_str()));
    return false;
  }
  // A local server is reached directly; any other host goes through the system's preconfigured
  // proxy settings.
  const bool local = EqualsIgnoringCase(parts.host, "localhost") || parts.host == "127.0.0.1";
  net::HINTERNET root = net::InternetOpen("voro_nimboupdater",
                                          local ? net::INTERNET_OPEN_TYPE_DIRECT : net::INTERNET_OPEN_TYPE_PRECONFIG,
                                          nullptr, nullptr, 0);
  if (root == nullptr) return false;
  SetRootHandle(root);
  // The window may have closed before the handle was known to it.
  if (abort_.IsSignaled()) net::InternetCancel(root);
  bool ok = false;
  std::string address = url;
  // Each hop opens a new connection and request for the current parts and closes both before the
  // next. With kMaxRedirects at 10, hops 0 to 9 may follow a move and hop 10 reads whatever answer
  // comes, so a further redirection fails in ReadBody on its status.
  for (int hop = 0;; ++hop) {
    uint32_t flags = net::INTERNET_FLAG_RELOAD | net::INTERNET_FLAG_NO_CACHE_WRITE;
    if (parts.secure) flags |= net::INTERNET_FLAG_SECURE;
    net::HINTERNET connection =
        net::InternetConnect(root, parts.host.c_str(), parts.port, nullptr, nullptr, net::INTERNET_SERVICE_HTTP, 0);
    net::HINTERNET request =
        connection ? net::HttpOpenRequest(connection, "GET", parts.path.c_str(), nullptr, nullptr, nullptr, flags)
                   : nullptr;
    std::string moved;
    bool follow = false;
    if (request == nullptr || !net::HttpSendRequest(request, nullptr, 0, nullptr, 0)) {
      Log(FormatText("InternetOpenUrl error(%ld url=%s).", static_cast<long>(net::GetLastError()),
                     address.c_str()));
    } else if (hop < kMaxRedirects && MovedTo(request, parts, &moved) && SplitInstallerUrl(moved, &parts)) {
      // The system's internet client follows a moved installer (a download
      // address may lead to a mirror) before the status is read; ours is
      // handed each hop. Any other answer is read as it is.
      follow = true;
      address = moved;
    } else {
      ok = ReadBody(request, target);
    }
    if (request) net::InternetCloseHandle(request);
    if (connection) net::InternetCloseHandle(connection);
    if (!follow) break;
  }
  // The handle is withdrawn from RequestEnd before it is closed, so no cancel reaches a closed
  // handle.
  SetRootHandle(nullptr);
  net::InternetCloseHandle(root);
  return ok;
}

bool CWorkThread::ReadBody(net::HINTERNET request, std::FILE* target) {
  uint32_t status = 0;
  uint32_t size = sizeof status;
  if (!net::HttpQueryInfo(request, net::HTTP_QUERY_STATUS_CODE | net::HTTP_QUERY_FLAG_NUMBER, &status, &size,
                          nullptr)) {
    Log(FormatText("HttpQueryInfo error(%ld).", static_cast<long>(net::GetLastError())));
    return false;
  }
  if (status != 200) {
    Log(FormatText("server responese status code error(%ld).", static_cast<long>(status)));
    return false;
  }
  uint32_t length = 0;
  size = sizeof length;
  // Reset for each answer; -1 means no length is known, and it turns off the progress records.
  contentLength_ = -1;
  // NOTE: without a length the body is read to its end and the digest decides.
  if (net::HttpQueryInfo(request, net::HTTP_QUERY_CONTENT_LENGTH | net::HTTP_QUERY_FLAG_NUMBER, &length, &size,
                         nullptr)) {
    contentLength_ = length;
  } else {
    Log(FormatText("HttpQueryInfo error(%ld).", static_cast<long>(net::GetLastError())));
  }
  char buffer[kBlockSize];
  int64_t total = 0;
  for (;;) {
    uint32_t read = 0;
    if (!net::InternetReadFile(request, buffer, sizeof buffer, &read)) {
      Log(FormatText("InternetReadFile error(0x%x).", static_cast<unsigned>(net::GetLastError())));
      return false;
    }
    if (read == 0) break;
    total += read;
    if (!ProcessBuffer(buffer, read, target)) {
      Log("internal ProcessBuffer error.");
      return false;
    }
  }
  // A known length must match exactly: 102400 bytes of a stated 204800 fail as a broken-off
  // download.
  if (contentLength_ == -1 || contentLength_ == total) return true;
  Log("下载文件时,网络异常(为下载完整个文件).");
  return false;
}

bool CWorkThread::ProcessBuffer(const char* data, uint32_t size, std::FILE* target) {
  // Checked before each block is written, so after RequestEnd at most the block in hand is lost
  // and the partial file is reported as a failed download, not installed.
  if (abort_.IsSignaled()) {
    Log("ProcessBuffer return false(We notice user to force end).");
    return false;
  }
  size_t written = std::fwrite(data, 1, size, target);
  if (written != size) {
    Log(FormatText("ProcessBuffer return false.because of Writed(%lu) bytes not equal to %lu).",
                   static_cast<unsigned long>(written), static_cast<unsigned long>(size)));
    return false;
  }
  received_ += size;
  if (contentLength_ != -1) {
    DownloadProgressRecord record;
    // Truncated toward zero: 102400 of 204800 bytes gives 50, and a stated length of 0 gives 0.
    record.percent =
        contentLength_ > 0 ? static_cast<int32_t>(static_cast<double>(received_) / contentLength_ * 100.0) : 0;
    record.received = static_cast<int32_t>(received_);
    record.contentLength = static_cast<int32_t>(contentLength_);
    // The record lives on this stack; Send returns only after the window has read it.
    Send(kNotifyProgress, &record);
  }
  return true;
}

void CWorkThread::VerifyAndInstall(CDownloadJob* job, const std::string& file) {
  Log("下载安装文件成功,准备校验md5.");
  // Any letter case of "nocheck" skips the digest, since job->md5 is the folded side of the
  // comparison.
  if (!EqualsIgnoringCase(job->md5, "nocheck")) {
    std::string digest;
    // Letter case counts: a digest written in capitals does not match.
    if (!FileMd5Hex(file, &digest) || job->md5.size() < 32 || job->md5.compare(0, 32, digest) != 0) {
      Log("校验安装文件md5失败.");
      job->SetResult(kResultDigestMismatch);
      Send(kNotifyJobResult, job);
      return;
    }
  }
  Log("校验md5成功,准备安装.");
  // The window learns of the verified download before the installer starts, with whatever result
  // the job carries at this point.
  Send(kNotifyJobResult, job);
  std::string shown_name = job->productName.empty() || job->productName == "Unknown"
                               ? std::filesystem::path(file).filename().string()
                               : job->productName;
  Send(kNotifyInstalling, &shown_name);
  job->SetResult(RunInstaller(file, job->arg));
  Send(kNotifyInstalled, job);
}

int CWorkThread::RunInstaller(const std::string& file, const std::string& arg) {
  // The worker's own process id comes first, then the job's arguments, split by SplitCommandLine.
  const std::string parameters = FormatText("/ProcIdSkip:%lu ", static_cast<unsigned long>(platform::CurrentProcessId())) + arg;
  // The downloaded installer is a program of this machine from now on.
  std::error_code error;
  std::filesystem::permissions(std::filesystem::path(file), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  platform::ProcessHandle installer;
  if (!platform::StartProcess(file, platform::SplitCommandLine(parameters), &installer)) {
    Log(FormatText("CreateProcess error(%ld)\n", static_cast<long>(platform::LastProcessError())));
    return kResultCannotStart;
  }
  Log("启动安装文件成功,等待安装完成.");
  const int64_t deadline = NowMs() + installerWaitMs_;
  for (;;) {
    if (installer.Wait(50)) {
      Log("更新完成.");
      return kResultDone;
    }
    if (abort_.IsSignaled() || NowMs() >= deadline) {
      // When the abort and the deadline coincide, the forced end is what gets reported.
      const bool aborted = abort_.IsSignaled();
      installer.Terminate(1);
      installer.Wait(-1);
      Log(aborted ? "强制结束更新过程." : "安装超时.");
      return aborted ? kResultForcedEnd : kResultTimedOut;
    }
  }
}

}  // namespace updater
