// The interface thread's message wait on GLib's main context: waiting for a
// message runs one iteration of the context, so GTK's events, redraws and
// sources are served while the thread is idle, and a GTK loop that runs
// instead of ours (a file chooser, a drag) still delivers our messages.
#pragma once

#include <glib.h>

#include <atomic>

#include "platform/window/MessageWait.h"

namespace platform::gtk {

class GlibMessageWait final : public IMessageWait {
 public:
  // Attaches a source to the calling thread's default main context and
  // installs itself as the calling thread's message wait.
  GlibMessageWait();
  // Restores the plain wait and removes the source.
  ~GlibMessageWait() override;
  GlibMessageWait(const GlibMessageWait&) = delete;
  GlibMessageWait& operator=(const GlibMessageWait&) = delete;

  void Wake() override;
  bool WaitOnce() override;
  void RunPending() override;

 private:
  struct Source;
  static gboolean Prepare(GSource* source, gint* timeout);
  static gboolean Check(GSource* source);
  static gboolean Dispatch(GSource* source, GSourceFunc, gpointer);
  // Runs one iteration of the context as our own wait; true when a source
  // was dispatched.
  bool Iterate(bool mayBlock);
  // Reads the eventfd and allows the next wake-up to write it again.
  void DrainWakeUps();
  // Handles our waiting messages inside a GTK loop that is not ours.
  static void DeliverWaitingMessages();

  int eventFd_ = -1;
  // Set by the first poster after a drain, so posters write once per wake-up.
  std::atomic<bool> wakePending_{false};
  // The dispatch depth of our own iterations (0: none running). NOTE: during
  // dispatch g_main_depth() is one higher than during prepare and check, so
  // this is recorded as the depth the dispatch will see.
  int ownDispatchDepth_ = 0;
  Source* source_ = nullptr;
  gpointer tag_ = nullptr;
};

}  // namespace platform::gtk
