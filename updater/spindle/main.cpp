// Spindle, the updater: downloads the installer named on its command line,
// verifies it, runs it and waits for it, in a small window with a progress bar.
#include <string>
#include <vector>

#include "platform/controls/MessageBox.h"
#include "platform/display/Display.h"
#include "updater/UpdaterCommandLine.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterLog.h"

int main(int argc, char** argv) {
  platform::InstallDisplay();
  if (argc < 2) {
    if (platform::StartDisplay()) platform::MessageBox(nullptr, "参数错误.", "NimboUpdater", platform::MB_ICONERROR);
    return -1;
  }
  updater::UpdaterArguments arguments =
      updater::ParseUpdaterArguments(std::vector<std::string>(argv + 1, argv + argc));
  updater::CUpdaterLog log(updater::ReadLogSetting());
  if (!platform::StartDisplay()) return 0;  // the window cannot be made
  updater::CUpdaterDialog window(arguments, updater::ReadMainProgramPath(), &log);
  platform::INT_PTR result = window.DoModal();
  return result < 0 ? 0 : static_cast<int>(result);
}
