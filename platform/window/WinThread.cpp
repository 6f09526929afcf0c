// The framework's thread object.
#include "platform/window/WinThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

#include "platform/crash/FaultHandler.h"
#include "platform/window/Messaging.h"
#include "platform/window/detail/ThreadQueue.h"

namespace platform {
namespace {

// Set by ThreadMain for the thread it runs; null on other threads and after the thread ends.
thread_local CWinThread* t_current = nullptr;

// Maps a THREAD_PRIORITY_* value onto the calling thread's nice value.
// Raising needs privileges that an ordinary user lacks; the refusal is ignored.
void ApplyPriority(int priority) {
  if (priority == THREAD_PRIORITY_NORMAL) return;
  // Between the two bounds the nice value is -5 times the priority, so a priority of 2 gives -10
  // and -2 gives 10.
  int nice = 0;
  if (priority <= THREAD_PRIORITY_IDLE)
    nice = 19;
  else if (priority >= THREAD_PRIORITY_TIME_CRITICAL)
    nice = -20;
  else
    nice = -5 * priority;
  // The gettid target limits the change to this thread; a refused call is ignored.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

}  // namespace

CWinThread::CWinThread() = default;

CWinThread::~CWinThread() { JoinThread(); }

bool CWinThread::CreateThread(int priority) {
  // A thread that is still joinable is already running, so a second start fails.
  if (thread_.joinable()) return false;
  try {
    // std::thread throws system_error when no thread can be made.
    thread_ = std::thread(&CWinThread::ThreadMain, this, priority);
  } catch (const std::system_error&) {
    return false;
  }
  // Once this returns the thread has its id and its queue, so posts to it work.
  started_.Wait();
  return true;
}

void CWinThread::ThreadMain(int priority) {
  crash::ThreadFaultStack fault_stack;
  t_current = this;
  ApplyPriority(priority);
  // The queue is made before the id is published and started_ is set, so CreateThread only returns
  // once posts to this thread can succeed.
  detail::CurrentQueue();
  threadId_.store(GetCurrentThreadId(), std::memory_order_release);
  started_.Set();
  bool initialized = InitInstance();
  initSucceeded_.store(initialized, std::memory_order_release);
  // initDone_ is set whatever InitInstance answered, so WaitForInit wakes in both cases.
  initDone_.Set();
  // After a failed init, Run is skipped and ExitInstance gets -1.
  int code = ExitInstance(initialized ? Run() : -1);
  // The code is stored before exited_ is set, so anyone woken by WaitForExit reads the final
  // value.
  exitCode_.store(code, std::memory_order_release);
  detail::ShutdownCurrentQueue();
  t_current = nullptr;
  exited_.Set();
}

bool CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // ThreadId answers 0 until the thread has started, and such posts fail.
  DWORD id = ThreadId();
  return id != 0 && platform::PostThreadMessage(id, message, wParam, lParam);
}

bool CWinThread::WaitForInit(DWORD timeoutMs) {
  // No thread and no exit means the thread was never created, so there is no init to wait for.
  if (!thread_.joinable() && !exited_.IsSignaled()) return false;
  // An exit also ends the wait, so a thread that died during init does not block its waiter until
  // the timeout.
  if (WaitForMultipleObjects({&initDone_, &exited_}, false, timeoutMs) == WAIT_TIMEOUT) return false;
  return initSucceeded_.load(std::memory_order_acquire);
}

bool CWinThread::WaitForExit(DWORD timeoutMs) { return exited_.Wait(timeoutMs); }

CWinThread* CWinThread::GetCurrent() { return t_current; }

bool CWinThread::InitInstance() { return true; }

int CWinThread::Run() {
  MessageLoopHooks hooks;
  hooks.preTranslate = [this](MSG& msg) {
    // Thread messages go to OnThreadMessage and are always consumed, so they are never dispatched.
    if (!msg.hwnd) {
      OnThreadMessage(msg);
      return true;
    }
    return PreTranslateMessage(msg);
  };
  hooks.onIdle = [this](long count) { return OnIdle(count); };
  return RunMessageLoop(hooks);
}

int CWinThread::ExitInstance(int exitCode) { return exitCode; }

bool CWinThread::PreTranslateMessage(MSG&) { return false; }

bool CWinThread::OnIdle(long) { return false; }

void CWinThread::OnThreadMessage(const MSG&) {}

void CWinThread::JoinThread() {
  if (!thread_.joinable()) return;
  // Joining from the thread itself would deadlock (std::thread reports
  // resource_deadlock_would_occur), so the thread is detached when its own thread destroys the
  // object.
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

}  // namespace platform
