/*
 * Runs the updater dialog: a progress bar and a work thread created at init, and a download job
 * built from the command-line arguments. The worker reports back through WM_UPDATER_NOTIFY,
 * handled by OnNotify. Progress updates the bar; a failed result shows its text and offers a retry
 * with a fresh job. A finished install can start the main program once if auto-restart is checked.
 * Closing sets closing_ so later notifications are ignored, and WM_DESTROY asks the worker to end
 * and stops it.
 */
#include "updater/UpdaterDialog.h"

#include "platform/controls/Button.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "updater/DownloadJob.h"
#include "updater/UpdaterLog.h"
#include "updater/WorkThread.h"

namespace updater {

using namespace platform;

namespace {

constexpr const char* kInstallKey = "SoftWare\\Voro\\Marlin";
constexpr size_t kSettingBuffer = 512;
constexpr const char* kInstallingText = "正在执行更新，请稍候...";

}  // namespace

// An unreadable setting gives an empty path, and RestartMainProgram then starts nothing.
std::string ReadMainProgramPath() {
  std::string folder;
  SettingsStore machine = SettingsStore::ForHive(SettingsHive::kLocalMachine);
  if (machine.ReadString(kInstallKey, "Install_Dir", &folder, kSettingBuffer) != SettingsStatus::kOk) return {};
  return folder + "/Quillon";
}

DialogTemplate CUpdaterDialog::Template() {
  DialogTemplate window;
  window.title = "NimboUpdater";
  window.width = 343;
  window.height = 42;
  window.items = {
      // NOTE: 52 units wide rather than 43: four Chinese characters of our
      // fonts need more room than the 8-point face the layout was made for.
      {DialogControl::kButton, "自动重启", kAutoRestartId, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 25, 52, 13},
      {DialogControl::kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 24, 50, 14},
      {DialogControl::kButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 175, 24, 50, 14},
  };
  return window;
}

CUpdaterDialog::CUpdaterDialog(UpdaterArguments arguments, std::string mainProgram, CUpdaterLog* log)
    : CDialog(Template(), nullptr), arguments_(std::move(arguments)), mainProgram_(std::move(mainProgram)), log_(log) {
  // The default starter opens the program by path; RestartMainProgram calls it only when it is
  // set.
  starter_ = [](const std::string& program) { return ShellOpen(program, "", true, nullptr); };
}

// The window is destroyed first, so WM_DESTROY ends and stops the worker while worker_ still
// exists; only then is the worker freed.
CUpdaterDialog::~CUpdaterDialog() {
  DestroyWindow();
  worker_.reset();
}

bool CUpdaterDialog::OnInitDialog() {
  RECT client;
  GetClientRect(m_hWnd, &client);
  // The client area below the title bar, less 5 pixels at the top and 35 at the bottom.
  RECT bar{0, kTitleHeight + 5, client.right, client.bottom - 35};
  bar_.Create(WS_VISIBLE, bar, m_hWnd, CUpdaterProgressBar::kId);
  // The range 0..100 matches the percent carried by progress records, which is passed straight to
  // SetPos.
  bar_.SetRange(0, 100);
  bar_.SetStep(1);
  worker_ = std::make_unique<CWorkThread>(m_hWnd, &bar_, log_);
  // Only a positive value replaces the worker's installer wait limit.
  if (installerWaitMs_ > 0) worker_->SetInstallerWaitLimitForTesting(installerWaitMs_);
  // If the thread cannot be created or never signals ready, no job is posted and the dialog stays
  // open with nothing running. The job is posted only after the ready signal.
  if (!worker_->CreateThread(THREAD_PRIORITY_HIGHEST) || !worker_->ReadyEvent().Wait(INFINITE)) return true;
  if (log_) log_->Log(FormatText("创建工作线程(%lu)完毕(run it)!", static_cast<unsigned long>(worker_->ThreadId())));
  PostJob();
  return true;
}

void CUpdaterDialog::PostJob() {
  auto job = std::make_unique<CDownloadJob>();
  job->url = arguments_.url;
  job->md5 = arguments_.md5;
  job->arg = arguments_.arg;
  if (log_) {
    log_->Log(FormatText("需要下载 %s", job->productName.c_str()));
    log_->Log(FormatText("url=%s", job->url.c_str()));
  }
  worker_->PostJob(std::move(job));
}

void CUpdaterDialog::ShowResult(const std::string& text) {
  bar_.SetStatusText(text);
  InvalidateRect(bar_.m_hWnd, nullptr, false);
  UpdateWindow(bar_.m_hWnd);
}

void CUpdaterDialog::AskRetry() {
  // Any answer but Yes posts an IDCANCEL command, so the dialog closes after the current
  // notification has returned.
  if (MessageBox(m_hWnd, "是否重新尝试更新?", "状态信息", MB_ICONINFORMATION | MB_YESNO) != IDYES) {
    PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    return;
  }
  if (log_) {
    log_->Log(FormatText("尝试重新下载 %s", kProductName));
    log_->Log(FormatText("url=%s", arguments_.url.c_str()));
  }
  bar_.SetPos(0);  // the text stays until the next one
  // A retry sends a new job built from the same arguments as the first one.
  auto job = std::make_unique<CDownloadJob>();
  job->url = arguments_.url;
  job->md5 = arguments_.md5;
  job->arg = arguments_.arg;
  worker_->PostJob(std::move(job));
}

void CUpdaterDialog::RestartMainProgram() {
  // OnOK and a successful kNotifyInstalled can both get here; only the first call starts the
  // program.
  if (restarted_) return;
  restarted_ = true;
  // A failed start is not reported; without an install folder nothing starts.
  if (!mainProgram_.empty() && starter_) starter_(mainProgram_);
}

void CUpdaterDialog::OnNotify(WPARAM kind, LPARAM record) {
  auto* job = reinterpret_cast<CDownloadJob*>(record);
  // Posted records are the window's to free, whatever it does with them.
  const bool posted = kind == kNotifyJobStarted || (kind == kNotifyJobResult && job && job->resultCode == kResultCannotCreateFile);
  std::unique_ptr<CDownloadJob> owned(posted ? job : nullptr);
  if (closing_) return;
  switch (kind) {
    case kNotifyStatusChanged:
      InvalidateRect(bar_.m_hWnd, nullptr, false);
      break;
    case kNotifyJobResult:
      // A successful job result does nothing here; success is handled when kNotifyInstalled
      // arrives.
      if (job && job->resultCode != kResultDone) {
        lastResult_ = job->resultCode;
        ShowResult(job->resultText);
        AskRetry();
      }
      break;
    case kNotifyProgress: {
      // For this kind, lParam is a DownloadProgressRecord rather than a job.
      const auto* progress = reinterpret_cast<const DownloadProgressRecord*>(record);
      bar_.SetStatusText(DownloadProgressText(static_cast<uint32_t>(progress->received), progress->percent));
      bar_.SetPos(progress->percent);
      InvalidateRect(bar_.m_hWnd, nullptr, false);
      break;
    }
    case kNotifyInstalling:
      ShowResult(kInstallingText);
      break;
    case kNotifyInstalled:
      if (!job) break;
      lastResult_ = job->resultCode;
      ShowResult(job->resultText);
      if (job->resultCode != kResultDone) {
        AskRetry();
      } else if (SendMessageToItem(kAutoRestartId, BM_GETCHECK) == BST_CHECKED) {
        RestartMainProgram();
      }
      break;
    default:
      break;
  }
}

LRESULT CUpdaterDialog::SendMessageToItem(UINT id, UINT message) {
  return platform::SendMessage(GetDlgItem(id), message);
}

bool CUpdaterDialog::OnCommand(UINT, UINT, HWND) { return false; }

void CUpdaterDialog::OnOK() {
  if (SendMessageToItem(kAutoRestartId, BM_GETCHECK) == BST_CHECKED) RestartMainProgram();
  Close(IDOK);
}

void CUpdaterDialog::OnCancel() { Close(IDCANCEL); }

void CUpdaterDialog::Close(int command) {
  // closing_ is set before EndDialog, so notifications that arrive while the dialog closes are
  // dropped.
  closing_ = true;
  EndDialog(command);
}

LRESULT CUpdaterDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_UPDATER_NOTIFY) {
    OnNotify(wParam, lParam);
    return 0;
  }
  if (message == WM_DESTROY && worker_) {
    closing_ = true;
    if (log_) log_->Log("Destorying WorkThread.");
    // The worker is asked to end and then stopped before the default destroy handling runs.
    worker_->RequestEnd();
    worker_->Stop();
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace updater
