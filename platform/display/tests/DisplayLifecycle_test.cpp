// When GTK starts and for which windows: only a shown top-level window of
// the thread that runs the display reaches the screen; windows of other
// threads stay invisible message targets; the screen's measures.
#include <gtest/gtest.h>

#include <thread>

#include "platform/display/Display.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::RECT;
using screentest::ScreenWnd;

TEST(DisplayLifecycle, WindowsThatAreNeverShownNeverStartGtk) {
  // The check at the end needs a process in which no test has started the display yet, so the test
  // is skipped otherwise.
  if (platform::IsDisplayRunning()) GTEST_SKIP() << "an earlier test of this run started the display";
  platform::InstallDisplay();
  windowtest::WindowThread worker(
      [](platform::CWnd&, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // Answers WM_USER with its wParam plus one, so the 41 sent below must come back as 42:
        // messages between threads work without GTK.
        if (message == WM_USER) return static_cast<LRESULT>(w + 1);
        return std::nullopt;
      });
  // Creating, moving and invalidating a window that is never shown must all leave the display
  // stopped.
  ScreenWnd hidden;
  ASSERT_TRUE(hidden.Create(nullptr, RECT{0, 0, 50, 50}));
  platform::MoveWindow(hidden.m_hWnd, 10, 10, 60, 60);
  platform::InvalidateRect(hidden.m_hWnd, nullptr);
  EXPECT_EQ(platform::SendMessage(worker.hwnd(), WM_USER, 41), 42);
  EXPECT_FALSE(platform::IsDisplayRunning());
}

class DisplayLifecycleOnScreen : public screentest::ScreenTest {};

TEST_F(DisplayLifecycleOnScreen, OnlyTheDisplayThreadsTopLevelWindowsReachTheScreen) {
  windowtest::Watchdog watchdog;
  ScreenWnd mine;
  ASSERT_TRUE(mine.Create(nullptr, RECT{10, 10, 60, 60}));
  ASSERT_TRUE(testsupport::ShowAndWait(mine.m_hWnd));
  platform::gtk::GtkBackend* backend = platform::gtk::GtkBackend::Instance();
  EXPECT_NE(backend->Find(mine.m_hWnd), nullptr);

  HWND theirs = nullptr;
  // A window of another thread stays a message target only: showing it sets its visible state in
  // the window core, but the backend gets no top-level for it.
  std::thread worker([&] {
    ScreenWnd window;
    window.Create(nullptr, RECT{100, 10, 150, 60});
    theirs = window.m_hWnd;
    platform::ShowWindow(window.m_hWnd, SW_SHOW);
    EXPECT_TRUE(platform::IsWindowVisible(window.m_hWnd)) << "the window core still keeps its state";
  });
  worker.join();
  EXPECT_EQ(backend->Find(theirs), nullptr);
}

TEST_F(DisplayLifecycleOnScreen, ScreenMeasuresComeFromTheDisplay) {
  // The expected 1280 by 800 and scale 1 are the measures of the X server these tests run on.
  platform::SIZE screen = platform::GetScreenSize();
  EXPECT_EQ(screen.cx, 1280);
  EXPECT_EQ(screen.cy, 800);
  RECT work = platform::GetWorkArea();
  EXPECT_EQ(work.right - work.left, 1280) << "no panels on a bare X server";
  EXPECT_EQ(platform::GetDisplayScale(), 1);
}

}  // namespace
