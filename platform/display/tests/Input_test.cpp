// Mouse and keyboard input on the screen: double clicks by class, capture
// across the window's edge, leave and hover tracking, keys and characters,
// and a modal loop that disables its owner and takes Enter and Esc as
// commands.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/ClickTracker.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/DialogKeys.h"
#include "platform/window/Messaging.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::RECT;
using screentest::ScreenWnd;
using testsupport::InjectButton;
using testsupport::InjectMotion;
using testsupport::PumpUntil;

class InputTest : public screentest::ScreenTest {};

// Keeps every message numbered from WM_LBUTTONDOWN to WM_MBUTTONDBLCLK, so mouse moves in the log
// do not disturb the button sequences compared below.
bool IsMouseButton(UINT m) { return m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK; }

// Filters the window's message log and keeps its order.
std::vector<UINT> ButtonMessages(const ScreenWnd& w) {
  std::vector<UINT> out;
  std::copy_if(w.log.begin(), w.log.end(), std::back_inserter(out), IsMouseButton);
  return out;
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndWithinTimeAndDistance) {
  struct Case {
    const char* what;
    UINT classStyle;
    std::uint32_t gapMs;
    int moveX;
    UINT secondPress;
  };
  // Each case differs from the first in one thing only: the class style, a 900 ms gap instead of
  // 150, or a second press 20 pixels away. Only the first turns the second press into a double
  // click.
  const Case cases[] = {
      {"class asks, quick, same place", CS_DBLCLKS, 150, 0, WM_LBUTTONDBLCLK},
      {"class does not ask", 0, 150, 0, WM_LBUTTONDOWN},
      {"too slow", CS_DBLCLKS, 900, 0, WM_LBUTTONDOWN},
      {"moved too far", CS_DBLCLKS, 150, 20, WM_LBUTTONDOWN},
  };
  std::uint32_t time = 1000;
  for (const Case& c : cases) {
    windowtest::Watchdog watchdog;
    ScreenWnd w;
    ASSERT_TRUE(w.Create(nullptr, RECT{100, 100, 300, 250}, 0, c.classStyle));
    ASSERT_TRUE(testsupport::ShowAndWait(w.m_hWnd));
    // Each case starts 5000 ms after the one before, in a window of its own, so no press of an
    // earlier case can pair with this one's. The first case presses at 6000 and again at 6150.
    time += 5000;
    InjectButton(w.m_hWnd, 50, 50, 1, true, time);
    InjectButton(w.m_hWnd, 50, 50, 1, false, time + 50);
    InjectButton(w.m_hWnd, 50 + c.moveX, 50, 1, true, time + c.gapMs);
    InjectButton(w.m_hWnd, 50 + c.moveX, 50, 1, false, time + c.gapMs + 50);
    // Injected events arrive through the loop, so the test waits for all four button messages
    // before comparing.
    ASSERT_TRUE(PumpUntil([&] { return ButtonMessages(w).size() == 4; })) << c.what;
    EXPECT_EQ(ButtonMessages(w),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.secondPress, WM_LBUTTONUP}))
        << c.what;
  }
}

TEST(ClickTracker, AThirdQuickPressStartsAgainAndTheClockMayWrap) {
  platform::ClickTracker clicks(400, 4);
  HWND hwnd = reinterpret_cast<HWND>(1);
  // nearWrap is 256 ms before the 32-bit clock wraps. nearWrap + 300 wraps to 44, and 44 -
  // nearWrap taken modulo 2^32 is 300, so the gap counts as quick only if it is measured across
  // the wrap.
  std::uint32_t nearWrap = 0xFFFFFF00u;
  EXPECT_FALSE(clicks.Press(hwnd, true, 1, 5, 5, nearWrap));
  EXPECT_TRUE(clicks.Press(hwnd, true, 1, 5, 5, nearWrap + 300)) << "the time wrapped past zero";
  // 50 ms after the double click, yet a plain press: once a pair is made, the next press starts
  // counting again.
  EXPECT_FALSE(clicks.Press(hwnd, true, 1, 5, 5, nearWrap + 350)) << "a triple click is a double and a press";
  // Button 3 differs from the button before it, so it cannot pair even 10 ms later.
  EXPECT_FALSE(clicks.Press(hwnd, true, 3, 5, 5, nearWrap + 360)) << "another button";
}

TEST_F(InputTest, CaptureGetsTheMouseBeyondTheWindowsEdge) {
  windowtest::Watchdog watchdog;
  ScreenWnd top;
  std::vector<std::pair<UINT, LPARAM>> childMouse;
  ScreenWnd child(screentest::kBlue,
                  [&](HWND self, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                    // The child takes the capture on its own press and gives it up on its release.
                    if (message == WM_LBUTTONDOWN) platform::SetCapture(self);
                    if (message == WM_LBUTTONUP) platform::ReleaseCapture();
                    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
                      childMouse.emplace_back(message, lParam);
                    return std::nullopt;
                  });
  ASSERT_TRUE(top.Create(nullptr, RECT{100, 100, 300, 250}));
  ASSERT_TRUE(child.Create(top.m_hWnd, RECT{10, 10, 60, 60}));
  ASSERT_TRUE(testsupport::ShowAndWait(top.m_hWnd));

  // (20, 20) in the top-level lies inside the child at (10, 10)-(60, 60), so the press goes to the
  // child and starts the capture.
  InjectButton(top.m_hWnd, 20, 20, 1, true, 100);
  ASSERT_TRUE(PumpUntil([&] { return platform::GetCapture() == child.m_hWnd; }));
  // Over the parent, then outside the top-level altogether.
  InjectMotion(top.m_hWnd, 150, 100, GDK_BUTTON1_MASK);
  // Outside the top-level altogether, yet still sent to the child because it holds the capture.
  InjectMotion(top.m_hWnd, -30, -40, GDK_BUTTON1_MASK);
  InjectButton(top.m_hWnd, -30, -40, 1, false, 200, GDK_BUTTON1_MASK);
  // The press, two moves and the release.
  ASSERT_TRUE(PumpUntil([&] { return childMouse.size() == 4; }));
  // Positions reach the child relative to its own origin: (150, 100) in the top-level becomes
  // (140, 90), and (-30, -40) becomes (-40, -50), negative beyond the edge.
  EXPECT_EQ(childMouse[1], std::make_pair(UINT{WM_MOUSEMOVE}, MAKELPARAM(140, 90)));
  EXPECT_EQ(childMouse[2], std::make_pair(UINT{WM_MOUSEMOVE}, MAKELPARAM(-40, -50)));
  EXPECT_EQ(childMouse[3], std::make_pair(UINT{WM_LBUTTONUP}, MAKELPARAM(-40, -50)));
  // ReleaseCapture in the child's WM_LBUTTONUP must give exactly one WM_CAPTURECHANGED.
  EXPECT_EQ(child.Count(WM_CAPTURECHANGED), 1);
  EXPECT_EQ(top.Count(WM_MOUSEMOVE), 0) << "nothing reached the window under the pointer during capture";

  // Without capture the window under the pointer gets it again.
  InjectMotion(top.m_hWnd, 150, 100);
  ASSERT_TRUE(PumpUntil([&] { return top.Count(WM_MOUSEMOVE) == 1; }));
}

TEST_F(InputTest, LeaveAndHoverArriveOnceEachAfterTracking) {
  windowtest::Watchdog watchdog;
  ScreenWnd top, other;
  // Asks for tracking again on every move, so that each entry into the window can give its own
  // leave and hover.
  auto tracker = [](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_MOUSEMOVE) {
      platform::TRACKMOUSEEVENT track;
      track.dwFlags = TME_LEAVE | TME_HOVER;
      track.hwndTrack = self;
      track.dwHoverTime = 30;
      platform::TrackMouseEvent(&track);
    }
    return std::nullopt;
  };
  ScreenWnd tracked(screentest::kBlue, tracker);
  ASSERT_TRUE(top.Create(nullptr, RECT{100, 100, 300, 250}));
  ASSERT_TRUE(tracked.Create(top.m_hWnd, RECT{10, 10, 60, 60}));
  ASSERT_TRUE(other.Create(top.m_hWnd, RECT{100, 10, 150, 60}));
  ASSERT_TRUE(testsupport::ShowAndWait(top.m_hWnd));

  // (20, 20) lies inside tracked. The pointer then stays still, so the 30 ms hover time runs out.
  InjectMotion(top.m_hWnd, 20, 20);
  ASSERT_TRUE(PumpUntil([&] { return tracked.Count(WM_MOUSEHOVER) == 1; }));
  EXPECT_EQ(tracked.Count(WM_MOUSELEAVE), 0);
  // (110, 20) lies inside the sibling `other`, so tracked gets a leave although the pointer never
  // left the top-level.
  InjectMotion(top.m_hWnd, 110, 20);
  ASSERT_TRUE(PumpUntil([&] { return tracked.Count(WM_MOUSELEAVE) == 1; }));

  // Back in, then out of the top-level window altogether.
  InjectMotion(top.m_hWnd, 20, 20);
  // The second move also asks for tracking again before the leave from the top-level is injected.
  ASSERT_TRUE(PumpUntil([&] { return tracked.Count(WM_MOUSEMOVE) == 2; }));
  testsupport::InjectLeave(top.m_hWnd);
  ASSERT_TRUE(PumpUntil([&] { return tracked.Count(WM_MOUSELEAVE) == 2; }));
  // The sibling never asked for tracking, so it gets no leave.
  EXPECT_EQ(other.Count(WM_MOUSELEAVE), 0);
}

TEST_F(InputTest, KeysReachTheFocusAsVirtualKeysAndCharacters) {
  windowtest::Watchdog watchdog;
  ScreenWnd top, field;
  std::vector<std::pair<UINT, WPARAM>> keys;
  ScreenWnd focus(screentest::kBlue, [&](HWND, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) keys.emplace_back(message, w);
    return std::nullopt;
  });
  ASSERT_TRUE(top.Create(nullptr, RECT{100, 100, 300, 250}));
  ASSERT_TRUE(focus.Create(top.m_hWnd, RECT{10, 10, 60, 60}));
  ASSERT_TRUE(testsupport::ShowAndWait(top.m_hWnd));
  // Keys are injected into the top-level's GDK window but must reach this focused child.
  platform::SetFocus(focus.m_hWnd);

  testsupport::InjectKey(top.m_hWnd, GDK_KEY_a, true);
  testsupport::InjectKey(top.m_hWnd, GDK_KEY_a, false);
  testsupport::InjectKey(top.m_hWnd, GDK_KEY_Left, true);
  // A Chinese character as an input method commits it.
  testsupport::InjectKey(top.m_hWnd, gdk_unicode_to_keyval(0x4E2D), true);
  ASSERT_TRUE(PumpUntil([&] { return keys.size() == 5; }));
  using K = std::pair<UINT, WPARAM>;
  // A letter comes as its upper-case virtual key, with the typed character in WM_CHAR between down
  // and up. Left gives no character. The committed character comes only as WM_CHAR with its code
  // point.
  EXPECT_EQ(keys, (std::vector<K>{K{WM_KEYDOWN, 'A'}, K{WM_CHAR, 'a'}, K{WM_KEYUP, 'A'},
                                  K{WM_KEYDOWN, VK_LEFT}, K{WM_CHAR, 0x4E2D}}));
  EXPECT_EQ(top.Count(WM_KEYDOWN), 0);
}

// Tab and Shift+Tab typed on the X server's keyboard move the focus through
// a dialog's tab stops (children 0, 2 and 3; 1 takes no tab) both ways and
// around the ends; a Shift let go is let go for the next Tab.
TEST_F(InputTest, TabAndShiftTabFromTheKeyboardMoveTheFocusBothWays) {
  struct Case {
    const char* keys;
    int keyUps;  // how many keys are let go, to know when all have come
    int from, to;
  };
  // keyUps counts every key let go: "shift+Tab" lets go two. Trace of "shift+Tab shift+Tab" from
  // 3: back over 2 to 0, with 1 skipped. "Tab" from 3 wraps round to 0.
  const Case cases[] = {
      {"Tab", 1, 0, 2},           {"Tab", 1, 3, 0},           {"shift+Tab", 2, 2, 0},
      {"shift+Tab", 2, 0, 3},     {"Tab Tab", 2, 1, 2},       {"shift+Tab Tab", 3, 2, 2},
      {"shift+Tab shift+Tab", 4, 3, 0},
  };
  // A limit of its own, since each case runs xdotool and may wait up to 3000 ms.
  windowtest::Watchdog watchdog(30000);
  ScreenWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, RECT{200, 200, 400, 300}));
  ScreenWnd children[4];
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(children[i].Create(dialog.m_hWnd, RECT{10 + 40 * i, 10, 40 + 40 * i, 40}, i == 1 ? 0 : WS_TABSTOP));
  ASSERT_TRUE(testsupport::ShowAndWait(dialog.m_hWnd));
  // The keyboard goes where the pointer is on a server without a window manager.
  ASSERT_TRUE(testsupport::RunXdotool("mousemove --sync 300 280"));
  auto index = [&](HWND hwnd) {
    for (int i = 0; i < 4; ++i)
      if (children[i].m_hWnd == hwnd) return i;
    return -1;
  };
  // Given to PumpUntil so that each message first passes through IsDialogMessage, which turns Tab
  // into a focus move.
  auto dialogKeys = [&](platform::MSG& msg) { return platform::IsDialogMessage(dialog.m_hWnd, msg); };
  for (const Case& c : cases) {
    platform::SetFocus(children[c.from].m_hWnd);
    auto releases = [&] {
      int count = 0;
      for (const ScreenWnd& child : children) count += child.Count(WM_KEYUP);
      return count;
    };
    // Releases are counted over all children, against the count before the keys. This tells when
    // xdotool's whole sequence has come, wherever the focus moved meanwhile.
    int releasesBefore = releases();
    ASSERT_TRUE(testsupport::RunXdotool(std::string("key ") + c.keys));
    EXPECT_TRUE(PumpUntil([&] { return releases() - releasesBefore >= c.keyUps; }, 3000, dialogKeys)) << c.keys;
    EXPECT_EQ(index(platform::GetFocus()), c.to) << c.keys << " from " << c.from;
  }
  for (const ScreenWnd& child : children) EXPECT_EQ(child.Count(WM_CHAR), 0) << "Tab's character went with it";
}

// A Shift pressed or let go while another program had the keyboard reaches
// no window of ours; the modifier state GDK gives with the next key still
// decides which way Tab goes.
TEST_F(InputTest, ShiftHeldOutsideTheWindowStillTurnsTabBack) {
  windowtest::Watchdog watchdog;
  ScreenWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, RECT{200, 200, 400, 300}));
  ScreenWnd first, second, third;
  // All three stops share one rectangle, so only their order decides where Tab goes.
  for (ScreenWnd* stop : {&first, &second, &third})
    ASSERT_TRUE(stop->Create(dialog.m_hWnd, RECT{10, 10, 40, 40}, WS_TABSTOP));
  ASSERT_TRUE(testsupport::ShowAndWait(dialog.m_hWnd));
  auto dialogKeys = [&](platform::MSG& msg) { return platform::IsDialogMessage(dialog.m_hWnd, msg); };
  platform::SetFocus(second.m_hWnd);
  // Only the Tab arrives, with Shift already down.
  testsupport::InjectKey(dialog.m_hWnd, GDK_KEY_ISO_Left_Tab, true, GDK_SHIFT_MASK);
  EXPECT_TRUE(PumpUntil([&] { return platform::GetFocus() == first.m_hWnd; }, 2000, dialogKeys));
  // Shift was let go elsewhere: the next Tab goes forwards again.
  testsupport::InjectKey(dialog.m_hWnd, GDK_KEY_Tab, true, 0);
  EXPECT_TRUE(PumpUntil([&] { return platform::GetFocus() == second.m_hWnd; }, 2000, dialogKeys));
  // GetKeyState is negative while a key is down. Here it must follow the mask of the last event,
  // not a Shift that never came.
  EXPECT_GE(platform::GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, ModalLoopDisablesItsOwnerAndTakesEnterAndEscAsCommands) {
  struct Case {
    unsigned keyval;
    int result;
  };
  // Return must end the dialog with IDOK and Escape with IDCANCEL, each through the WM_COMMAND
  // that IsDialogMessage sends.
  for (const Case& c : {Case{GDK_KEY_Return, IDOK}, Case{GDK_KEY_Escape, IDCANCEL}}) {
    windowtest::Watchdog watchdog;
    ScreenWnd owner;
    int result = -1;
    ScreenWnd dialog(screentest::kGrey, [&](HWND, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_COMMAND) result = static_cast<int>(LOWORD(w));
      return std::nullopt;
    });
    ASSERT_TRUE(owner.Create(nullptr, RECT{50, 50, 450, 350}));
    ASSERT_TRUE(testsupport::ShowAndWait(owner.m_hWnd));
    ASSERT_TRUE(dialog.CreateEx(WS_EX_TOOLWINDOW, platform::CWnd::RegisterWndClass(0), "dialog", WS_POPUP,
                                RECT{150, 150, 300, 250}, owner.m_hWnd, 0));
    // The owner is disabled before the dialog shows, and the lost click below rests on it.
    platform::EnableWindow(owner.m_hWnd, false);
    ASSERT_TRUE(testsupport::ShowAndWait(dialog.m_hWnd));
    // The owner is the dialog's transient parent: it stays above it.
    auto* backend = platform::gtk::GtkBackend::Instance();
    EXPECT_EQ(gtk_window_get_transient_for(backend->Find(dialog.m_hWnd)->window()),
              backend->Find(owner.m_hWnd)->window());

    // A click on the owner while the dialog runs is lost; the key ends the dialog.
    InjectButton(owner.m_hWnd, 10, 10, 1, true, 10);
    InjectButton(owner.m_hWnd, 10, 10, 1, false, 20);
    testsupport::InjectKey(dialog.m_hWnd, c.keyval, true);
    platform::MessageLoopHooks hooks;
    hooks.preTranslate = [&](platform::MSG& msg) { return platform::IsDialogMessage(dialog.m_hWnd, msg); };
    // The loop goes on while its condition holds, so it ends once the key's WM_COMMAND has set
    // result.
    EXPECT_TRUE(platform::RunModalLoop([&] { return result == -1; }, hooks));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(owner.Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(dialog.Count(WM_CHAR), 0) << "the key's character went with the command";

    // With the owner enabled again and the dialog gone, a fresh press must reach the owner: only
    // the disabled state stopped the earlier click.
    platform::EnableWindow(owner.m_hWnd, true);
    dialog.DestroyWindow();
    InjectButton(owner.m_hWnd, 10, 10, 1, true, 30);
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_LBUTTONDOWN) == 1; }));
  }
}

}  // namespace
