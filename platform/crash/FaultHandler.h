// The process-wide fault handler: on SIGSEGV, SIGBUS, SIGILL, SIGFPE or
// SIGABRT it writes "ERRORLOG.TXT" and "CRASH.DMP" into the dump folder,
// starts the crash-signal program, starts the crash reporter, waits for it and
// ends the process with exit status 255.
//
// Everything that needs memory, locks or the environment is done when the
// handler is installed; the handler itself uses only async-signal-safe calls
// and runs on an alternate stack, so that a stack overflow is reported too.
// It runs once per process: a later fault, or a fault inside the handler, goes
// to the handling that was in place before.
#pragma once

#include <string>

namespace platform::crash {

// Whether this build can have the handler. NOTE: sanitizer builds cannot: the
// sanitizers own the fault signals and their alternate stacks (AddressSanitizer
// reports a fault with a better diagnosis of its own, and ThreadSanitizer
// delays signal handlers to points where a fault handler cannot run).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kFaultHandlerAvailable = false;
#elif defined(__has_feature)
inline constexpr bool kFaultHandlerAvailable =
    !(__has_feature(address_sanitizer) || __has_feature(thread_sanitizer));
#else
inline constexpr bool kFaultHandlerAvailable = true;
#endif

struct FaultHandlerSettings {
  // Folder of the report files; created with its parents at the fault.
  std::string dump_folder;
  // The crash reporter, started as: reporter "executable" "dump folder".
  // Empty: no reporter (the fault is then passed on after the reports).
  std::string reporter;
  // A program started with `signal_url` as its only argument to tell the
  // service about the crash; empty: none.
  std::string signal_program;
  std::string signal_url;
  // NOTE: for tests of the handler only: fault again inside the handler.
  bool fault_inside_handler = false;
};

// Installs the handler (replacing the settings of an earlier install, keeping
// the handlers that were there before the first). False when the settings do
// not fit the handler's fixed buffers, the signals cannot be handled, or the
// build has no handler (kFaultHandlerAvailable).
bool InstallFaultHandler(const FaultHandlerSettings& settings);

// Puts back the handlers that were installed before; nothing if not installed.
void RestoreFaultHandler();

// Whether the handler is installed.
bool FaultHandlerInstalled();

// An alternate signal stack for the calling thread while the object lives,
// so that the fault handler can report a stack overflow on that thread too.
// Threads started by the window framework have one. Nothing in builds without
// the handler.
class ThreadFaultStack {
 public:
  ThreadFaultStack();
  ~ThreadFaultStack();
  ThreadFaultStack(const ThreadFaultStack&) = delete;
  ThreadFaultStack& operator=(const ThreadFaultStack&) = delete;

 private:
  void* memory_ = nullptr;
};

// The reporter's command line as the reporter receives it (for traces and tests):
// reporter "executable" "dump folder".
std::string ReporterCommandLine();

}  // namespace platform::crash
