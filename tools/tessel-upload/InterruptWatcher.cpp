/*
 * Takes the termination signals on one thread: BlockSignals masks SIGINT, SIGTERM and SIGUSR2 so
 * that the thread begun by Start receives them through sigwait. A first signal is posted to the
 * window set by PostTo. A repeat signal, a signal with no window or while exitImmediately_ is set,
 * or a failed post runs the cleanup and exits with 128 plus the signal.
 */
#include "tools/tessel-upload/InterruptWatcher.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/window/Messaging.h"

namespace tessel_upload {
namespace {

// SIGUSR2 only wakes the watcher when it is to end.
sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGUSR2);
  return set;
}

}  // namespace

// For example, SIGINT (2) gives 130.
int ExitStatusForSignal(int signal) { return 128 + signal; }

void CInterruptWatcher::BlockSignals() {
  sigset_t set = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

CInterruptWatcher::~CInterruptWatcher() {
  if (!thread_.joinable()) return;
  // SIGUSR2 is in the waited set, so sigwait returns it, Watch returns and join can finish.
  pthread_kill(thread_.native_handle(), SIGUSR2);
  thread_.join();
}

void CInterruptWatcher::Start() {
  thread_ = std::thread([this] { Watch(); });
}

void CInterruptWatcher::PostTo(HWND target, UINT message) {
  message_ = message;
  target_ = target;
}

void CInterruptWatcher::ExitNow(int signal) {
  if (cleanup_) cleanup_();
  constexpr char kText[] = "\ntessel-upload: interrupted\n";
  ssize_t ignored = write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)ignored;
  // _exit ends the process without running atexit handlers or static destructors.
  _exit(ExitStatusForSignal(signal));
}

void CInterruptWatcher::Watch() {
  sigset_t set = WatchedSignals();
  bool signalled = false;
  for (;;) {
    int signal = 0;
    // A failed sigwait is retried rather than ending the watch.
    if (sigwait(&set, &signal) != 0) continue;
    if (signal == SIGUSR2) return;
    // Read once so that the null check and the post use the same window.
    HWND target = target_;
    if (signalled || exitImmediately_ || target == nullptr) ExitNow(signal);
    signalled = true;
    if (!platform::PostMessage(target, message_, static_cast<WPARAM>(signal))) ExitNow(signal);
  }
}

}  // namespace tessel_upload
