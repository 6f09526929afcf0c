#include "control/crash/CrashReports.h"

#include <string>

#include "BuildConfig.h"
#include "control/crash/TestFault.h"
#include "platform/system/Environment.h"
#include "platform/system/Library.h"
#include "platform/system/SpecialFolders.h"

namespace tessel {
namespace {

// Crash reports are state, not configuration or cache.
std::string StateFolder() {
  std::string state = platform::GetEnv("XDG_STATE_HOME");
  if (!state.empty() && state[0] == '/') return state;
  std::string home = platform::HomeFolder();
  return home.empty() ? std::string() : home + "/.local/state";
}

std::string ControlLibraryFolder() {
  static const int kAnchor = 0;
  std::string path = platform::Library::PathOfAddress(&kAnchor);
  size_t slash = path.rfind('/');
  // NOTE: without our own path the reporter is looked for beside the program.
  return slash == std::string::npos ? platform::ExecutableFolder() : path.substr(0, slash);
}

}  // namespace

platform::crash::FaultHandlerSettings DefaultCrashReportSettings() {
  platform::crash::FaultHandlerSettings settings;
  std::string state = StateFolder();
  if (!state.empty()) settings.dump_folder = state + "/JQMarlin/Dump";
  std::string folder = ControlLibraryFolder();
  settings.reporter = folder + "/" + kCrashReporterName;
  settings.signal_program = folder + "/" + kCrashSignalProgramName;
  settings.signal_url = std::string(buildconfig::kWebHost) + kCrashSignalPath;
  return settings;
}

bool InstallCrashReports(const platform::crash::FaultHandlerSettings& settings) {
  // Sanitizer builds have no handler (see kFaultHandlerAvailable).
  return platform::crash::InstallFaultHandler(settings);
}

}  // namespace tessel

int TesselReinstallCrashReports(const char* signal_url, int flags) {
  platform::crash::FaultHandlerSettings settings = tessel::DefaultCrashReportSettings();
  if (signal_url) settings.signal_url = signal_url;
  if (settings.signal_url.empty()) settings.signal_program.clear();
  if (!(flags & kTesselCrashWithReporter)) settings.reporter.clear();
  settings.fault_inside_handler = (flags & kTesselCrashFaultInsideHandler) != 0;
  return tessel::InstallCrashReports(settings) ? 1 : 0;
}

void TesselCauseTestFault(const char* kind) {
  if (kind) tessel::CauseTestFault(kind);
}

namespace {

// The library's start: the handler goes in before anything else of Tessel
// runs. TESSEL_TEST_FAULT names a fault to cause right afterwards, so that a
// user or a test can check the whole crash path of any program that loads us.
[[gnu::constructor]] void StartCrashReports() {
  tessel::InstallCrashReports(tessel::DefaultCrashReportSettings());
  std::string fault = platform::GetEnv("TESSEL_TEST_FAULT");
  if (!fault.empty()) tessel::CauseTestFault(fault);
}

}  // namespace
