// Per-thread message queues and the registry that finds them by thread id.
#include "platform/window/detail/ThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>

#include "platform/window/Messaging.h"
#include "platform/window/TickClock.h"
#include "platform/window/Window.h"
#include "platform/window/detail/WindowTable.h"

namespace platform::detail {
namespace {

constexpr std::uint64_t kNoTimer = std::numeric_limits<std::uint64_t>::max();
// How long GetMessage may hand out messages before the installed wait gets a
// turn: short enough that a display keeps redrawing under a flood of posts.
constexpr std::int64_t kSliceNs = 8'000'000;

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

struct Registry {
  std::mutex mutex;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

// NOTE: never destroyed, so threads that end after main returns still find it.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

// Ends the thread's queue when the thread ends, for threads that never ended it themselves.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (queue) ShutdownCurrentQueue();
  }
};

thread_local QueueHolder t_holder;

}  // namespace

bool ThreadQueue::Post(const MSG& msg, const std::atomic<bool>* refuse) {
  {
    std::lock_guard lock(mutex_);
    if (!alive_ || (refuse && refuse->load(std::memory_order_relaxed))) return false;
    posted_.push_back(msg);
  }
  Notify();
  return true;
}

void ThreadQueue::RefusePosts(std::atomic<bool>& destroying) {
  std::lock_guard lock(mutex_);
  destroying.store(true, std::memory_order_relaxed);
}

bool ThreadQueue::EnqueueSend(const std::shared_ptr<SendRecord>& record) {
  {
    std::lock_guard lock(mutex_);
    if (!alive_) return false;
    sends_.push_back(record);
  }
  Notify();
  return true;
}

void ThreadQueue::CompleteSend(SendRecord& record, LRESULT result) {
  {
    std::lock_guard lock(mutex_);
    record.result = result;
    record.done = true;
  }
  wake_.notify_one();
}

void ThreadQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    wakeRequested_ = true;
  }
  Notify();
}

void ThreadQueue::Notify() {
  wake_.notify_one();
  if (IMessageWait* external = wait_.load(std::memory_order_acquire)) external->Wake();
}

void ThreadQueue::SetWait(IMessageWait* wait) { wait_.store(wait, std::memory_order_release); }

QueueState ThreadQueue::State() {
  std::lock_guard lock(mutex_);
  QueueState state;
  // NOTE: a pending quit does not count: only a loop of ours takes it, and a
  // display loop running meanwhile would otherwise spin until it ends.
  // FIXME: a posted message that a filtered GetMessage skips counts as ready,
  // so such a wait spins; nothing here waits with filters.
  state.ready = !sends_.empty() || !posted_.empty();
  std::uint64_t due = NextTimerDue();
  if (due != kNoTimer) {
    std::uint64_t now = GetTickCount64();
    state.ready = state.ready || due <= now;
    state.msUntilTimer = due <= now ? 0 : static_cast<std::int64_t>(due - now);
  }
  return state;
}

void ThreadQueue::GiveSliceIfDue(IMessageWait& external) {
  std::int64_t now = SteadyNs();
  if (now - lastSliceNs_ < kSliceNs) return;
  lastSliceNs_ = now;
  external.RunPending();
}

std::shared_ptr<SendRecord> ThreadQueue::PopSend() {
  if (sends_.empty()) return nullptr;
  std::shared_ptr<SendRecord> record = std::move(sends_.front());
  sends_.pop_front();
  return record;
}

bool ThreadQueue::TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    if (!InRange(it->message, filterMin, filterMax)) continue;
    *msg = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

bool ThreadQueue::TakeTimer(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove,
                            std::uint64_t now) {
  if (!InRange(WM_TIMER, filterMin, filterMax)) return false;
  for (Timer& timer : timers_) {
    if (timer.dueTick > now || (hwnd && timer.hwnd != hwnd)) continue;
    *msg = MSG{timer.hwnd, WM_TIMER, timer.id, 0, now};
    // A late timer fires once, not once for every interval it missed.
    if (remove) timer.dueTick = now + timer.intervalMs;
    return true;
  }
  return false;
}

std::uint64_t ThreadQueue::NextTimerDue() const {
  std::uint64_t due = kNoTimer;
  for (const Timer& timer : timers_) due = std::min(due, timer.dueTick);
  return due;
}

bool ThreadQueue::Take(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, Wait wait) {
  IMessageWait* external = wait != Wait::kNo ? wait_.load(std::memory_order_acquire) : nullptr;
  // NOTE: not for kAnyEvent: a slice handling the display's events before
  // the queue is found empty would leave its caller waiting for the next.
  if (external && wait == Wait::kMessage) GiveSliceIfDue(*external);
  std::unique_lock lock(mutex_);
  for (;;) {
    if (std::shared_ptr<SendRecord> send = PopSend()) {
      lock.unlock();
      send->sender->CompleteSend(*send, DeliverSent(*send));
      lock.lock();
      continue;
    }
    if (TakePosted(msg, hwnd, filterMin, filterMax, remove)) return true;
    // NOTE: unlike posted messages of other windows, the quit request honours
    // the filters too, so a window draining its own messages cannot swallow it.
    if (quitPosted_ && !hwnd && InRange(WM_QUIT, filterMin, filterMax)) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount64()};
      if (remove) quitPosted_ = false;
      return true;
    }
    std::uint64_t now = GetTickCount64();
    if (TakeTimer(msg, hwnd, filterMin, filterMax, remove, now)) return true;
    if (wait == Wait::kNo) return false;
    if (wakeRequested_) {
      wakeRequested_ = false;
      continue;
    }
    if (external) {
      lock.unlock();
      bool handled = external->WaitOnce();
      lastSliceNs_ = SteadyNs();
      // NOTE: the display's input and painting reach our windows during the
      // wait, not through the queue; a caller waiting for what they change
      // (a first paint) must get to look before the next message, which may
      // be long in coming.
      if (handled && wait == Wait::kAnyEvent) return false;
      lock.lock();
      continue;
    }
    std::uint64_t due = NextTimerDue();
    if (due == kNoTimer)
      wake_.wait(lock);
    else
      wake_.wait_for(lock, std::chrono::milliseconds(due > now ? due - now : 0));
  }
}

void ThreadQueue::WaitForAnswer(const SendRecord& record) {
  std::unique_lock lock(mutex_);
  while (!record.done) {
    if (std::shared_ptr<SendRecord> send = PopSend()) {
      lock.unlock();
      send->sender->CompleteSend(*send, DeliverSent(*send));
      lock.lock();
      continue;
    }
    wake_.wait(lock);
  }
}

void ThreadQueue::HandlePendingSends() {
  std::unique_lock lock(mutex_);
  while (std::shared_ptr<SendRecord> send = PopSend()) {
    lock.unlock();
    send->sender->CompleteSend(*send, DeliverSent(*send));
    lock.lock();
  }
}

bool ThreadQueue::HasPendingSends() {
  std::lock_guard lock(mutex_);
  return !sends_.empty();
}

void ThreadQueue::StartTimer(HWND hwnd, UINT_PTR id, std::uint64_t intervalMs) {
  std::uint64_t due = GetTickCount64() + intervalMs;
  std::lock_guard lock(mutex_);
  for (Timer& timer : timers_) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.intervalMs = intervalMs;
      timer.dueTick = due;
      return;
    }
  }
  timers_.push_back(Timer{hwnd, id, intervalMs, due});
}

bool ThreadQueue::StopTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void ThreadQueue::StopTimersOf(HWND hwnd) {
  std::lock_guard lock(mutex_);
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void ThreadQueue::DropMessagesOf(HWND hwnd) {
  std::lock_guard lock(mutex_);
  std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
}

void ThreadQueue::PostQuit(int code) {
  {
    std::lock_guard lock(mutex_);
    quitPosted_ = true;
    quitCode_ = code;
  }
  Notify();
}

void ThreadQueue::Shutdown() {
  std::deque<std::shared_ptr<SendRecord>> unanswered;
  {
    std::lock_guard lock(mutex_);
    alive_ = false;
    unanswered.swap(sends_);
    posted_.clear();
    timers_.clear();
  }
  for (const std::shared_ptr<SendRecord>& send : unanswered) send->sender->CompleteSend(*send, 0);
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_holder.queue) {
    DWORD id = platform::GetCurrentThreadId();
    t_holder.queue = std::make_shared<ThreadQueue>(id);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.queues[id] = t_holder.queue;
  }
  return t_holder.queue;
}

std::shared_ptr<ThreadQueue> CurrentQueueIfAny() { return t_holder.queue; }

std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.queues.find(threadId);
  return it == registry.queues.end() ? nullptr : it->second;
}

void ShutdownCurrentQueue() {
  std::shared_ptr<ThreadQueue> queue = t_holder.queue;
  if (!queue) return;
  // Windows left behind get their destruction messages on their own thread.
  for (HWND hwnd : WindowsOwnedBy(queue.get()))
    if (platform::IsWindow(hwnd)) platform::DestroyWindow(hwnd);
  queue->Shutdown();
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.queues.erase(queue->threadId);
  }
  t_holder.queue.reset();
}

void WakeAllQueues() {
  std::vector<std::shared_ptr<ThreadQueue>> queues;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto& [id, queue] : registry.queues) queues.push_back(queue);
  }
  for (const auto& queue : queues) queue->Wake();
}

}  // namespace platform::detail
