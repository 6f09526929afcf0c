// Turns Ctrl-C (SIGINT) and SIGTERM into a message to the uploader's window,
// so that the interface thread cancels the transfer as the progress window's
// Cancel button does and ends with a summary. A second signal ends the
// program at once, after the cleanup it was given.
//
// The signals are blocked in every thread and taken by one watcher thread with
// sigwait, so no handler runs inside the message loop's locks.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/window/WindowTypes.h"

namespace tessel_upload {

// The exit status after a signal, as shells report it: 128 + its number.
int ExitStatusForSignal(int signal);

class CInterruptWatcher {
 public:
  // Blocks the signals in the calling thread and every thread it starts
  // later; call it before any other thread exists.
  static void BlockSignals();

  // `cleanup` runs on the watcher thread before the program ends at once
  // (it removes the run's private files and gives the terminal its echo back).
  explicit CInterruptWatcher(std::function<void()> cleanup) : cleanup_(std::move(cleanup)) {}
  // Ends the watcher thread.
  ~CInterruptWatcher();
  CInterruptWatcher(const CInterruptWatcher&) = delete;
  CInterruptWatcher& operator=(const CInterruptWatcher&) = delete;

  // Starts watching with no window: every signal ends the program at once.
  void Start();
  // From now on, a first signal posts `message` to `target` with the signal
  // number as wParam.
  void PostTo(HWND target, UINT message);
  // While set, a signal ends the program at once (nothing is in flight, the
  // main thread waits for the terminal).
  void SetExitImmediately(bool immediately) { exitImmediately_ = immediately; }

 private:
  void Watch();
  [[noreturn]] void ExitNow(int signal);

  std::function<void()> cleanup_;
  std::thread thread_;
  std::atomic<HWND> target_{nullptr};
  std::atomic<UINT> message_{0};
  std::atomic<bool> exitImmediately_{false};
};

}  // namespace tessel_upload
