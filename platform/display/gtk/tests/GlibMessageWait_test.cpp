// The interface thread's message wait on GLib: GLib sources run while the
// thread waits for a message, WaitMessage returns once they did work, our messages and timers are delivered inside
// GLib loops that are not ours, GLib keeps running under a flood of posts,
// and a pending cross-thread send waits without running GLib.
#include "platform/display/gtk/GlibMessageWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/window/Window.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using windowtest::LambdaWnd;
using windowtest::Watchdog;

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;

// A window on this thread that records the messages it handles.
struct Recorder {
  std::vector<UINT> seen;
  LambdaWnd window{[this](platform::CWnd&, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message >= WM_USER || message == WM_TIMER) {
      seen.push_back(message);
      return 0;
    }
    return std::nullopt;
  }};
  Recorder() { window.Create(); }
};

TEST(GlibMessageWait, GlibSourcesRunWhileGetMessageWaits) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  Recorder recorder;
  HWND hwnd = recorder.window.m_hWnd;
  // Only a GLib source can produce the message GetMessage waits for.
  g_timeout_add(
      20,
      +[](gpointer target) -> gboolean {
        platform::PostMessage(static_cast<HWND>(target), kPing);
        return G_SOURCE_REMOVE;
      },
      hwnd);
  platform::MSG msg;
  ASSERT_TRUE(platform::GetMessage(&msg));
  EXPECT_EQ(msg.message, kPing);
}

// A GLib source that does its work without posting anything, as the display
// does when it paints or delivers input; later a message, which is also the
// backstop that ends a wait which missed the work.
class SilentWorkThenMessage {
 public:
  SilentWorkThenMessage(HWND target, guint workMs, guint messageMs) : target_(target) {
    work_ = g_timeout_add(workMs, &SilentWorkThenMessage::Work, this);
    message_ = g_timeout_add(messageMs, &SilentWorkThenMessage::Message, this);
  }
  ~SilentWorkThenMessage() {
    if (work_) g_source_remove(work_);
    if (message_) g_source_remove(message_);
  }
  bool worked() const { return work_ == 0; }
  bool messageSent() const { return message_ == 0; }

 private:
  static gboolean Work(gpointer self) {
    static_cast<SilentWorkThenMessage*>(self)->work_ = 0;
    return G_SOURCE_REMOVE;
  }
  static gboolean Message(gpointer self) {
    auto* me = static_cast<SilentWorkThenMessage*>(self);
    me->message_ = 0;
    platform::PostMessage(me->target_, kPing);
    return G_SOURCE_REMOVE;
  }
  HWND target_;
  guint work_ = 0;
  guint message_ = 0;
};

TEST(GlibMessageWait, WaitMessageReturnsOnceGlibDidWorkButGetMessageWaitsForAMessage) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  Recorder recorder;
  HWND hwnd = recorder.window.m_hWnd;
  platform::MSG msg;
  {
    // A loop waiting for what the display changes (a first paint) must get to
    // look as soon as the change is made, not when the next message comes.
    SilentWorkThenMessage events(hwnd, 10, 3000);
    while (!events.worked() && !events.messageSent()) platform::WaitMessage();
    EXPECT_TRUE(events.worked());
    EXPECT_FALSE(events.messageSent()) << "WaitMessage slept through the work until the next message";
    EXPECT_FALSE(platform::PeekMessage(&msg)) << "nothing was posted: WaitMessage returned for the work alone";
  }
  {
    // GetMessage, on the other hand, hands out messages only.
    SilentWorkThenMessage events(hwnd, 10, 40);
    ASSERT_TRUE(platform::GetMessage(&msg));
    EXPECT_EQ(msg.message, kPing);
    EXPECT_TRUE(events.worked());
  }
}

TEST(GlibMessageWait, PostsFromAnotherThreadAndTimersWakeTheWait) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  Recorder recorder;
  HWND hwnd = recorder.window.m_hWnd;
  recorder.window.SetTimer(1, 30);
  std::thread poster([hwnd] {
    for (int i = 0; i < 1000; ++i) platform::PostMessage(hwnd, kPing);
  });
  platform::MSG msg;
  int pings = 0;
  bool timerSeen = false;
  while ((pings < 1000 || !timerSeen) && platform::GetMessage(&msg)) {
    pings += msg.message == kPing;
    timerSeen = timerSeen || msg.message == WM_TIMER;
  }
  poster.join();
  EXPECT_EQ(pings, 1000);
  EXPECT_TRUE(timerSeen);
}

TEST(GlibMessageWait, ForeignGlibLoopDeliversOurMessagesAndTimersButLeavesTheQuit) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::vector<UINT> seen;
  LambdaWnd wnd([&](platform::CWnd& self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) {
      seen.push_back(message);
      self.KillTimer(1);
      // Stands for a file chooser: a GLib loop of its own inside a handler.
      return 0;
    }
    if (message == kPing || message == kStop) {
      seen.push_back(message);
      if (message == kStop) g_main_loop_quit(loop);
      return 0;
    }
    return std::nullopt;
  });
  ASSERT_TRUE(wnd.Create());
  HWND hwnd = wnd.m_hWnd;
  wnd.SetTimer(1, 10);
  platform::PostQuitMessage(5);
  std::thread poster([hwnd] {
    platform::PostMessage(hwnd, kPing);
    platform::SendMessage(hwnd, kPing);
  });
  g_timeout_add(
      60,
      +[](gpointer target) -> gboolean {
        platform::PostMessage(static_cast<HWND>(target), kStop);
        return G_SOURCE_REMOVE;
      },
      hwnd);
  g_main_loop_run(loop);
  poster.join();
  g_main_loop_unref(loop);
  EXPECT_EQ(seen, (std::vector<UINT>{kPing, kPing, WM_TIMER, kStop}));
  platform::MSG msg;
  EXPECT_FALSE(platform::GetMessage(&msg)) << "the quit request must wait for our own loop";
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(GlibMessageWait, GlibKeepsRunningUnderAFloodOfPosts) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  Recorder recorder;
  HWND hwnd = recorder.window.m_hWnd;
  std::atomic<bool> flooding{true};
  std::thread poster([&] {
    while (flooding.load()) platform::PostMessage(hwnd, kPing);
    platform::PostMessage(hwnd, kStop);
  });
  std::atomic<int> ticks{0};
  guint source = g_timeout_add(
      10,
      +[](gpointer count) -> gboolean {
        ++*static_cast<std::atomic<int>*>(count);
        return G_SOURCE_CONTINUE;
      },
      &ticks);
  // The queue never runs dry during the flood, so only the slices GetMessage
  // hands to GLib let the ticks through.
  platform::MSG msg;
  long handled = 0;
  while (ticks.load() < 10 && platform::GetMessage(&msg)) ++handled;
  flooding = false;
  while (platform::GetMessage(&msg) && msg.message != kStop) {
  }
  poster.join();
  g_source_remove(source);
  EXPECT_GE(ticks.load(), 10);
  EXPECT_GT(handled, 0);
}

TEST(GlibMessageWait, CrossThreadSendWaitsWithoutRunningGlibButAnswersSendsToUs) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  std::atomic<bool> idleRan{false};
  LambdaWnd here([](platform::CWnd&, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (message == kPing) return static_cast<LRESULT>(w * 2);
    return std::nullopt;
  });
  ASSERT_TRUE(here.Create());
  HWND hereHwnd = here.m_hWnd;
  windowtest::WindowThread other(
      [&](platform::CWnd&, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != kPing) return std::nullopt;
        // A send back to the waiting thread is answered during its wait...
        LRESULT nested = platform::SendMessage(hereHwnd, kPing, 21);
        // ...while GLib sources of that thread do not run.
        return idleRan.load() ? -1 : nested;
      });
  g_idle_add(
      +[](gpointer flag) -> gboolean {
        static_cast<std::atomic<bool>*>(flag)->store(true);
        return G_SOURCE_REMOVE;
      },
      &idleRan);
  EXPECT_EQ(platform::SendMessage(other.hwnd(), kPing), 42);
  for (int i = 0; i < 10 && !idleRan.load(); ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(idleRan.load());
}

TEST(GlibMessageWait, ModalLoopInsideAGlibCallbackUnwindsInOrder) {
  Watchdog watchdog;
  platform::gtk::GlibMessageWait wait;
  std::vector<std::string> order;
  int stops = 0;
  LambdaWnd wnd([&](platform::CWnd& self, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (message == kPing) {
      order.push_back("inner modal start " + std::to_string(w));
      if (w == 1) {
        self.PostMessage(kPing, 2);
        self.PostMessage(kStop);
      }
      platform::RunModalLoop([&] { return stops < static_cast<int>(w); });
      order.push_back("inner modal end " + std::to_string(w));
      return 0;
    }
    if (message == kStop) {
      ++stops;
      if (stops == 1) self.PostMessage(kStop);
      return 0;
    }
    return std::nullopt;
  });
  ASSERT_TRUE(wnd.Create());
  g_idle_add(
      +[](gpointer target) -> gboolean {
        // A modal loop started from inside a GLib dispatch (a GTK signal).
        platform::SendMessage(static_cast<HWND>(target), kPing, 1);
        platform::PostQuitMessage(0);
        return G_SOURCE_REMOVE;
      },
      wnd.m_hWnd);
  EXPECT_EQ(platform::RunMessageLoop(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"inner modal start 1", "inner modal start 2",
                                             "inner modal end 2", "inner modal end 1"}));
}

}  // namespace
