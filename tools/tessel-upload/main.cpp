// tessel-upload: uploads pictures from a terminal, a script or a server into
// an album of the album service, through the control's own session, protocol,
// dispatcher and upload code.
#include <cstdio>

#include "BuildConfig.h"
#include "control/credentials/IUFunction.h"
#include "control/upload/ConversionFolder.h"
#include "tools/tessel-upload/EventOutput.h"
#include "tools/tessel-upload/GuiUpload.h"
#include "tools/tessel-upload/InterruptWatcher.h"
#include "tools/tessel-upload/SecretCredentials.h"
#include "tools/tessel-upload/Terminal.h"
#include "tools/tessel-upload/Texts.h"
#include "tools/tessel-upload/UploadOptions.h"
#include "tools/tessel-upload/UploadRun.h"

namespace {

using namespace tessel_upload;

int UsageError(const std::string& error) {
  std::fprintf(stderr, Tr("tessel-upload: %s (see tessel-upload --help)\n"), error.c_str());
  return kExitRefused;
}

CEventOutput::Form OutputForm(const UploadOptions& options) {
  if (options.output == OutputMode::kJson) return CEventOutput::Form::kJson;
  if (options.output == OutputMode::kAuto && CanRewriteLine(stderr)) return CEventOutput::Form::kLive;
  return CEventOutput::Form::kLines;
}

// Removes the stored password (keyring and settings) and turns automatic
// login off; the name stays for the login window.
int Forget(const std::string& user) {
  std::string name;
  IUFunction::GetUserInfo(&name, nullptr, nullptr);
  bool cleared = ClearSecretPassword(name) && (user.empty() || ClearSecretPassword(user));
  if (!cleared || IUFunction::SaveUserInfo(name, std::string(), 0) != 1) {
    std::fprintf(stderr, "tessel-upload: %s\n", Tr("the stored credentials could not be removed"));
    return kExitSomeFailed;
  }
  std::fprintf(stderr, "%s\n", Tr("The stored password was removed."));
  return kExitUploaded;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread inherits the mask.
  CInterruptWatcher::BlockSignals();
  InitTexts();

  UploadOptions defaults, options;
  std::string error;
  if (!LoadSettingsFile(SettingsFilePath(), &defaults, &error)) return UsageError(error);
  if (!ParseOptions(argc, argv, defaults, &options, &error)) return UsageError(error);
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return kExitUploaded;
  }
  if (options.version) {
    std::printf("tessel-upload %s\n", buildconfig::kProductVersion);
    return kExitUploaded;
  }
  if (options.forget) return Forget(options.user);

  // Conversions of this run only, so that another run at the same time never
  // sends (or replaces) one of ours; removed however the run ends.
  upload::CConversionFolder conversions;
  if (!conversions.IsValid()) {
    std::fprintf(stderr, "tessel-upload: %s\n", Tr("cannot make a private folder for the conversions"));
    return kExitSomeFailed;
  }
  if (options.gui) return RunGuiUpload(options, conversions.Path());
  CInterruptWatcher watcher([&conversions] {
    RestoreTerminal();
    conversions.Remove();
  });
  watcher.Start();
  CEventOutput output(OutputForm(options), options.verbosity, stdout, stderr);
  return CUploadRun(std::move(options), output, &watcher, conversions.Path()).Run();
}
