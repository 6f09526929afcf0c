// A seam that lets another event source share a thread's message wait. The
// display backend installs one on the interface thread so that waiting for a
// message also serves the display, and the display's own loops serve our
// messages. Threads without one wait on their queue alone.
#pragma once

#include <cstdint>

namespace platform {

// How the owning thread waits when its queue has nothing to take.
class IMessageWait {
 public:
  virtual ~IMessageWait() = default;
  // Any thread: something arrived for the owning thread. Called after the
  // queue's lock is released; must not block.
  virtual void Wake() = 0;
  // Owning thread: blocks until Wake, until the thread's next timer is due
  // (GetQueueState tells when) or until an event of the other source came,
  // handling that source's events meanwhile. True when something was handled
  // (the other source's events, or a wake-up), false when it only timed out.
  virtual bool WaitOnce() = 0;
  // Owning thread: handles the other source's waiting events without blocking.
  // GetMessage calls it every few milliseconds under a flood of messages so
  // that the other source is never starved.
  virtual void RunPending() = 0;
};

// Installs a wait on the calling thread's queue (null: the plain wait). The
// object must live until it is replaced or the thread ends.
void SetMessageWait(IMessageWait* wait);

// What the calling thread's queue holds right now.
struct QueueState {
  // A sent or posted message, a quit request or a due timer is waiting.
  bool ready = false;
  // Milliseconds until the next timer is due; -1 without timers.
  std::int64_t msUntilTimer = -1;
};
QueueState GetQueueState();

}  // namespace platform
