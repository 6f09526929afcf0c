// Spindle's window: the plain dialog with the check box "自动重启", OK and
// Cancel, and the progress bar over which the work thread's status shows. It
// hands the download job to the work thread, shows what comes back, asks
// whether to try again after a failure, and starts Quillon again at most
// once when the box is ticked.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/controls/Dialog.h"
#include "updater/UpdaterCommandLine.h"
#include "updater/UpdaterProgressBar.h"

namespace updater {

class CUpdaterLog;
class CWorkThread;

class CUpdaterDialog : public platform::CDialog {
 public:
  static constexpr UINT kAutoRestartId = 1001;

  // The window of template 129.
  static platform::DialogTemplate Template();

  CUpdaterDialog(UpdaterArguments arguments, std::string mainProgram, CUpdaterLog* log);
  ~CUpdaterDialog() override;

  // Tests: the installer's time limit, and who starts the main program.
  void SetInstallerWaitLimitForTesting(int ms) { installerWaitMs_ = ms; }
  void SetProgramStarter(std::function<bool(const std::string&)> starter) { starter_ = std::move(starter); }

  CUpdaterProgressBar& ProgressBar() { return bar_; }
  bool Restarted() const { return restarted_; }
  int LastResult() const { return lastResult_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PostJob();
  void OnNotify(WPARAM kind, LPARAM record);
  void ShowResult(const std::string& text);
  void AskRetry();
  void RestartMainProgram();
  void Close(int command);
  LRESULT SendMessageToItem(UINT id, UINT message);

  UpdaterArguments arguments_;
  std::string mainProgram_;
  CUpdaterLog* log_;
  CUpdaterProgressBar bar_;
  std::unique_ptr<CWorkThread> worker_;
  std::function<bool(const std::string&)> starter_;
  int installerWaitMs_ = 0;
  bool closing_ = false;
  bool restarted_ = false;
  int lastResult_ = -1;
};

// The main program Spindle starts again: "Install_Dir" of the machine settings
// + "/Quillon"; empty when the setting is missing.
std::string ReadMainProgramPath();

}  // namespace updater
