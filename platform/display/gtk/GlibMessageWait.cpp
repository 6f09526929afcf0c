// The interface thread's message wait on GLib's main context.
#include "platform/display/gtk/GlibMessageWait.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "platform/window/Messaging.h"

namespace platform::gtk {

// Our GSource with a pointer back to its owner.
struct GlibMessageWait::Source {
  GSource base;
  GlibMessageWait* owner;
};

namespace {

// How many of our messages a foreign GTK loop delivers per turn, so that it
// still gets to its own events under a flood.
constexpr int kMessagesPerForeignTurn = 64;

GSourceFuncs g_funcs;

}  // namespace

GlibMessageWait::GlibMessageWait() : eventFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  g_funcs.prepare = &GlibMessageWait::Prepare;
  g_funcs.check = &GlibMessageWait::Check;
  g_funcs.dispatch = &GlibMessageWait::Dispatch;
  GSource* source = g_source_new(&g_funcs, sizeof(Source));
  source_ = reinterpret_cast<Source*>(source);
  source_->owner = this;
  g_source_set_name(source, "window messages");
  // Our messages carry input and painting requests of our own windows, so
  // they rank with GDK's events.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_can_recurse(source, TRUE);
  tag_ = g_source_add_unix_fd(source, eventFd_, G_IO_IN);
  g_source_attach(source, nullptr);
  SetMessageWait(this);
}

GlibMessageWait::~GlibMessageWait() {
  SetMessageWait(nullptr);
  g_source_destroy(&source_->base);
  g_source_unref(&source_->base);
  close(eventFd_);
}

void GlibMessageWait::Wake() {
  if (wakePending_.exchange(true, std::memory_order_acq_rel)) return;
  std::uint64_t one = 1;
  // NOTE: a full counter (never in practice) still leaves the fd readable.
  [[maybe_unused]] ssize_t written = write(eventFd_, &one, sizeof one);
}

void GlibMessageWait::DrainWakeUps() {
  std::uint64_t count;
  [[maybe_unused]] ssize_t got = read(eventFd_, &count, sizeof count);
  // NOTE: cleared after the read, never before: a poster that saw the flag
  // still set skipped its write, and its message is found by the queue check
  // that follows.
  wakePending_.store(false, std::memory_order_release);
}

bool GlibMessageWait::WaitOnce() { return Iterate(true); }

void GlibMessageWait::RunPending() { Iterate(false); }

bool GlibMessageWait::Iterate(bool mayBlock) {
  int saved = ownDispatchDepth_;
  ownDispatchDepth_ = g_main_depth() + 1;
  bool dispatched = g_main_context_iteration(nullptr, mayBlock ? TRUE : FALSE) != FALSE;
  ownDispatchDepth_ = saved;
  return dispatched;
}

gboolean GlibMessageWait::Prepare(GSource*, gint* timeout) {
  QueueState state = GetQueueState();
  if (state.ready) {
    *timeout = 0;
    return TRUE;
  }
  *timeout =
      state.msUntilTimer < 0 ? -1 : static_cast<gint>(std::min<std::int64_t>(state.msUntilTimer, INT_MAX));
  return FALSE;
}

gboolean GlibMessageWait::Check(GSource* base) {
  auto* source = reinterpret_cast<Source*>(base);
  GlibMessageWait* self = source->owner;
  if (g_source_query_unix_fd(base, self->tag_) & G_IO_IN) self->DrainWakeUps();
  return GetQueueState().ready;
}

gboolean GlibMessageWait::Dispatch(GSource* base, GSourceFunc, gpointer) {
  auto* source = reinterpret_cast<Source*>(base);
  // In our own wait GetMessage takes the message once the iteration returns.
  if (g_main_depth() != source->owner->ownDispatchDepth_) DeliverWaitingMessages();
  return G_SOURCE_CONTINUE;
}

void GlibMessageWait::DeliverWaitingMessages() {
  MSG msg;
  for (int i = 0; i < kMessagesPerForeignTurn; ++i) {
    // WM_QUIT stays in the queue for the loop of ours that it is meant for.
    if (!PeekMessage(&msg, nullptr, 0, WM_QUIT - 1) && !PeekMessage(&msg, nullptr, WM_QUIT + 1, UINT_MAX))
      return;
    DispatchMessage(msg);
  }
}

}  // namespace platform::gtk
