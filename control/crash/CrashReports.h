// Tessel's crash reports: what the fault handler writes where, which reporter
// it starts, and where it signals the crash. Installed when the library is
// loaded, before anything else of Tessel runs.
#pragma once

#include "platform/crash/FaultHandler.h"

namespace tessel {

// The reporter's file name, in the folder of the control library.
inline constexpr const char* kCrashReporterName = "VoroCrashReport";
// The program that sends the crash signal, in the same folder.
inline constexpr const char* kCrashSignalProgramName = "tessel-crash-signal";
// The crash signal's path on the web host.
inline constexpr const char* kCrashSignalPath = "/apis/client/fail.gif";

// The settings for this process: the dump folder "JQMarlin/Dump" in the
// user's state folder ($XDG_STATE_HOME, else ~/.local/state), the reporter and
// the signal program beside the control library, the signal address on the
// built-in web host.
platform::crash::FaultHandlerSettings DefaultCrashReportSettings();

// Installs the fault handler with these settings. False when it cannot be
// installed, and always in sanitizer builds (kFaultHandlerAvailable).
bool InstallCrashReports(const platform::crash::FaultHandlerSettings& settings);

}  // namespace tessel

extern "C" {
// Flags of TesselReinstallCrashReports.
enum : int { kTesselCrashWithReporter = 1, kTesselCrashFaultInsideHandler = 2 };

// Installs the crash reports again from the current environment, for programs
// that change it after the library was loaded (test programs point HOME and
// the XDG folders elsewhere in main). `signal_url`: null for the built-in
// address, "" for no crash signal. Returns 1 when installed.
int TesselReinstallCrashReports(const char* signal_url, int flags);

// Causes a fault on purpose, so that the whole crash path can be checked:
// "null-write", "null-read", "abort", "divide", "stack-overflow",
// "worker-stack-overflow". Returns only for an unknown kind.
void TesselCauseTestFault(const char* kind);
}
