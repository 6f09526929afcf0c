// Posting, sending and taking messages; timers; message loops.
#include "platform/window/Messaging.h"

#include <algorithm>
#include <atomic>
#include <bitset>

#include "platform/window/TickClock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowTable.h"

namespace platform {
namespace {

// Process-wide counter for thread ids; it starts at 1 so that 0 in t_threadId can mean that the
// thread has no id yet.
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

}  // namespace

namespace detail {

// Runs a cross-thread send on the receiving thread. The handle is looked up again because the
// window may have been destroyed while the record waited in the queue, and the answer is then 0.
LRESULT DeliverSent(const SendRecord& record) {
  std::shared_ptr<WindowRecord> window = FindWindow(record.hwnd);
  if (!window) return 0;
  return window->proc(record.hwnd, record.message, record.wParam, record.lParam);
}

}  // namespace detail

DWORD GetCurrentThreadId() {
  // Ids are handed out on first use: the first thread to ask gets 1, the next gets 2. Relaxed
  // ordering is enough because only distinct values matter.
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
  return t_threadId;
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<detail::WindowRecord> record = detail::FindWindow(hwnd);
  if (!record) return false;
  // The window's destroying flag goes along so the owner's queue can refuse the post once
  // destruction has begun.
  return record->owner->Post(MSG{hwnd, message, wParam, lParam, GetTickCount64()}, &record->destroying);
}

bool PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<detail::ThreadQueue> queue = detail::FindQueue(threadId);
  // A null hwnd marks a thread message, which DispatchMessage answers with 0.
  return queue && queue->Post(MSG{nullptr, message, wParam, lParam, GetTickCount64()});
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<detail::WindowRecord> record = detail::FindWindow(hwnd);
  if (!record) return 0;
  std::shared_ptr<detail::ThreadQueue> self = detail::CurrentQueue();
  // A send on the owner's own thread calls the procedure directly, because waiting on its own
  // queue would never be answered.
  if (record->owner == self) return record->proc(hwnd, message, wParam, lParam);
  // The record is shared because both the sender and the owner's queue hold it until the answer is
  // written.
  auto send = std::make_shared<detail::SendRecord>();
  send->hwnd = hwnd;
  send->message = message;
  send->wParam = wParam;
  send->lParam = lParam;
  send->sender = self;
  // When the owner's queue takes no sends, the caller gets 0 without waiting.
  if (!record->owner->EnqueueSend(send)) return 0;
  record.reset();  // the window may go while we wait; the answer is then 0
  self->WaitForAnswer(*send);
  return send->result;
}

void PostQuitMessage(int exitCode) { detail::CurrentQueue()->PostQuit(exitCode); }

namespace {

// The keys that are down as of the key messages the thread has taken.
thread_local std::bitset<256> t_keysDown;

// Codes outside 0..255 are ignored. For example, WM_KEYDOWN with wParam 0x41 sets bit 65, and a
// later WM_KEYUP for 0x41 clears it.
void FollowKeys(const MSG& msg) {
  if (msg.wParam >= t_keysDown.size()) return;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) t_keysDown.set(msg.wParam);
  if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) t_keysDown.reset(msg.wParam);
}

}  // namespace

bool GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  detail::CurrentQueue()->Take(msg, hwnd, filterMin, filterMax, true, detail::ThreadQueue::Wait::kMessage);
  FollowKeys(*msg);
  // WM_QUIT still fills *msg, and the loops read the quit code from its wParam.
  return msg->message != WM_QUIT;
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  bool removing = (remove & PM_REMOVE) != 0;
  bool found =
      detail::CurrentQueue()->Take(msg, hwnd, filterMin, filterMax, removing, detail::ThreadQueue::Wait::kNo);
  // Only messages that leave the queue update the key state, so it never runs ahead of what the
  // thread has taken.
  if (found && removing) FollowKeys(*msg);
  return found;
}

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= static_cast<int>(t_keysDown.size())) return 0;
  // The 0x8000 bit makes the short negative when the key is down; no toggle state is kept.
  return t_keysDown.test(static_cast<size_t>(virtualKey)) ? static_cast<short>(0x8000) : 0;
}

void WaitMessage() {
  MSG msg;
  // With remove false nothing leaves the queue; the filter 0, 0 matches any message.
  detail::CurrentQueue()->Take(&msg, nullptr, 0, 0, false, detail::ThreadQueue::Wait::kAnyEvent);
}

LRESULT DispatchMessage(const MSG& msg) {
  if (!msg.hwnd) return 0;
  std::shared_ptr<detail::WindowRecord> record = detail::FindWindow(msg.hwnd);
  if (!record) return 0;
  return record->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  std::shared_ptr<detail::WindowRecord> record = detail::FindWindow(hwnd);
  if (!record || record->owner != detail::CurrentQueueIfAny() || record->destroying) return 0;
  // Worked example: 0 is raised to USER_TIMER_MINIMUM, and anything above 0x7FFFFFFF is capped
  // there.
  elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, 0x7FFFFFFF);
  record->owner->StartTimer(hwnd, id, elapseMs);
  return id == 0 ? 1 : id;
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<detail::WindowRecord> record = detail::FindWindow(hwnd);
  // Short-circuiting means StopTimer runs only on the owner's thread.
  return record && record->owner == detail::CurrentQueueIfAny() && record->owner->StopTimer(hwnd, id);
}

namespace {

// Lets the idle hook run until it is satisfied or a message is waiting.
void RunIdle(const MessageLoopHooks& hooks) {
  if (!hooks.onIdle) return;
  MSG peeked;
  // The count rises with each call. If onIdle answers true twice and then false, it is called with
  // 0, 1 and 2. A waiting message also ends the loop.
  for (long count = 0; !PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE);)
    if (!hooks.onIdle(count++)) break;
}

void Deliver(MSG& msg, const MessageLoopHooks& hooks) {
  if (hooks.preTranslate && hooks.preTranslate(msg)) return;
  DispatchMessage(msg);
}

}  // namespace

int RunMessageLoop(const MessageLoopHooks& hooks) {
  MSG msg;
  for (;;) {
    RunIdle(hooks);
    // A false result means WM_QUIT, whose wParam carries the code from PostQuitMessage.
    if (!GetMessage(&msg)) return static_cast<int>(msg.wParam);
    Deliver(msg, hooks);
  }
}

bool RunModalLoop(const std::function<bool()>& keepRunning, const MessageLoopHooks& hooks) {
  MSG msg;
  // keepRunning is also checked before the first message, so a false answer at the start returns
  // true at once.
  while (keepRunning()) {
    RunIdle(hooks);
    if (!GetMessage(&msg)) {
      // The outer loop must end too, so the quit goes back for it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    Deliver(msg, hooks);
  }
  return true;
}

}  // namespace platform
