// Window state kept by the core without a display: showing and the
// minimised and maximised styles, placement with WM_MOVE and WM_SIZE, z-order
// among siblings and hit tests, capture and focus messages, the default
// handling of system commands and caption double clicks, dialog keys.
#include "platform/window/WindowState.h"

#include <gtest/gtest.h>

#include "platform/window/Cursor.h"
#include "platform/window/DialogKeys.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::RECT;
using windowtest::LambdaWnd;

// A window that logs the messages it gets.
struct LoggedWnd {
  // Declared before `window`, so the log is built first and torn down last: the window's
  // destructor destroys it, and the messages that sends still land in a live vector.
  std::vector<std::pair<UINT, LPARAM>> log;
  // Captures `this`, so a LoggedWnd must stay where it was made; a copy's lambda would still point
  // at the original.
  LambdaWnd window{[this](platform::CWnd&, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    log.emplace_back(message, lParam);
    return std::nullopt;
  }};
  int Count(UINT message) const {
    int n = 0;
    for (auto& [m, l] : log) n += m == message;
    return n;
  }
  HWND hwnd() const { return window.m_hWnd; }
};

TEST(WindowState, ShowCommandsSetVisibilityAndTheMinimisedAndMaximisedStyles) {
  struct Case {
    int command;
    bool visible;
    DWORD states;
  };
  // The rows run in order on one window and its state carries over, so each row's expectation
  // depends on the rows before it.
  const Case cases[] = {
      {SW_SHOWMAXIMIZED, true, WS_MAXIMIZE},
      {SW_MINIMIZE, true, WS_MINIMIZE},
      {SW_RESTORE, true, 0},
      {SW_SHOWNA, true, 0},
      {SW_HIDE, false, 0},
  };
  LoggedWnd w;
  ASSERT_TRUE(w.window.Create());
  for (const Case& c : cases) {
    platform::ShowWindow(w.hwnd(), c.command);
    // Masking keeps only the two state bits; after SW_MINIMIZE only WS_MINIMIZE remains, so
    // WS_MAXIMIZE from the row before was cleared.
    DWORD style = static_cast<DWORD>(platform::GetWindowLong(w.hwnd(), GWL_STYLE));
    EXPECT_EQ(platform::IsWindowVisible(w.hwnd()), c.visible) << c.command;
    EXPECT_EQ(style & (WS_MINIMIZE | WS_MAXIMIZE), c.states) << c.command;
  }
  // WM_SHOWWINDOW only when the visibility changed: shown once, hidden once.
  EXPECT_EQ(w.Count(WM_SHOWWINDOW), 2);
}

TEST(WindowState, ChildrenAreVisibleOnlyWithTheirParent) {
  LambdaWnd parent, child;
  ASSERT_TRUE(parent.Create());
  ASSERT_TRUE(child.Create(parent.m_hWnd));
  // The child's own shown state is kept while the parent is hidden, so showing the parent alone
  // makes the child visible.
  platform::ShowWindow(child.m_hWnd, SW_SHOW);
  EXPECT_FALSE(platform::IsWindowVisible(child.m_hWnd));
  platform::ShowWindow(parent.m_hWnd, SW_SHOW);
  EXPECT_TRUE(platform::IsWindowVisible(child.m_hWnd));
}

TEST(WindowState, PlacementSendsMoveAndSizeOnlyForWhatChanged) {
  LoggedWnd w;
  ASSERT_TRUE(w.window.Create());
  platform::MoveWindow(w.hwnd(), 0, 0, 10, 10);  // as created
  EXPECT_EQ(w.Count(WM_MOVE) + w.Count(WM_SIZE), 0);
  // Only the position changes here, so WM_MOVE alone is sent; the next call changes only the size
  // and sends WM_SIZE alone.
  platform::MoveWindow(w.hwnd(), 5, 6, 10, 10);
  platform::SetWindowPos(w.hwnd(), nullptr, 0, 0, 30, 40, SWP_NOMOVE | SWP_NOZORDER);
  // The last two log entries must be exactly these, in this order: WM_MOVE with the new position
  // 5,6, then WM_SIZE with the new size 30 by 40.
  EXPECT_EQ(w.log[w.log.size() - 2], std::make_pair(UINT{WM_MOVE}, MAKELPARAM(5, 6)));
  EXPECT_EQ(w.log.back(), std::make_pair(UINT{WM_SIZE}, MAKELPARAM(30, 40)));
  RECT rect;
  platform::GetWindowRect(w.hwnd(), &rect);
  EXPECT_EQ(rect.left, 5);
  // MoveWindow takes a size, not edges: bottom is top 6 plus height 40.
  EXPECT_EQ(rect.bottom, 46);
}

TEST(WindowState, ZOrderDecidesWhichOverlappingChildIsHit) {
  LambdaWnd parent, lower, upper, inner;
  ASSERT_TRUE(parent.Create());
  platform::MoveWindow(parent.m_hWnd, 100, 100, 200, 200);
  ASSERT_TRUE(lower.Create(parent.m_hWnd));
  ASSERT_TRUE(upper.Create(parent.m_hWnd));
  ASSERT_TRUE(inner.Create(upper.m_hWnd));
  for (auto* w : {&lower, &upper, &inner}) platform::ShowWindow(w->m_hWnd, SW_SHOW);
  // In parent coordinates lower covers 10..60, upper 30..80, and inner, placed inside upper,
  // 35..45.
  platform::MoveWindow(lower.m_hWnd, 10, 10, 50, 50);
  platform::MoveWindow(upper.m_hWnd, 30, 30, 50, 50);
  platform::MoveWindow(inner.m_hWnd, 5, 5, 10, 10);
  platform::POINT local;
  // Created later is higher; the deepest window gets the point in its coordinates.
  EXPECT_EQ(platform::ChildWindowFromPointDeep(parent.m_hWnd, {40, 40}, &local), inner.m_hWnd);
  // 40 − 30 − 5 = 5: the point minus upper's and inner's offsets.
  EXPECT_EQ(local.x, 5);
  // 32,32 lies in lower and upper but outside inner's 35..45, so upper, the higher sibling, is
  // hit.
  EXPECT_EQ(platform::ChildWindowFromPointDeep(parent.m_hWnd, {32, 32}), upper.m_hWnd);
  // Raising lower above upper makes it win at 40,40; lower has no children, so it is also the
  // deepest hit.
  platform::SetWindowPos(lower.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(platform::ChildWindowFromPointDeep(parent.m_hWnd, {40, 40}), lower.m_hWnd);
  platform::ShowWindow(lower.m_hWnd, SW_HIDE);
  EXPECT_EQ(platform::ChildWindowFromPointDeep(parent.m_hWnd, {40, 40}), inner.m_hWnd)
      << "hidden windows are not hit";
  platform::POINT p{1, 2};
  platform::ClientToScreen(inner.m_hWnd, &p);
  // 100 + 30 + 5 + 1: the point is shifted by inner's, upper's and the parent's origins in turn,
  // with no frame offset between them.
  EXPECT_EQ(p.x, 100 + 30 + 5 + 1);
}

TEST(WindowState, CaptureAndFocusTellTheWindowsThatLoseThem) {
  LoggedWnd a, b;
  ASSERT_TRUE(a.window.Create());
  ASSERT_TRUE(b.window.Create());
  platform::SetCapture(a.hwnd());
  platform::SetCapture(b.hwnd());
  // The window losing the capture is told so with the new capture's handle in lParam.
  EXPECT_EQ(a.log.back(), std::make_pair(UINT{WM_CAPTURECHANGED}, reinterpret_cast<LPARAM>(b.hwnd())));
  platform::EnableWindow(b.hwnd(), false);
  EXPECT_EQ(platform::GetCapture(), nullptr) << "a disabled window loses the capture";

  platform::SetFocus(a.hwnd());
  platform::SetFocus(b.hwnd());
  EXPECT_EQ(a.Count(WM_KILLFOCUS), 1);
  EXPECT_EQ(b.Count(WM_SETFOCUS), 1);
  // Destroying the focus window leaves no focus behind.
  b.window.DestroyWindow();
  EXPECT_EQ(platform::GetFocus(), nullptr);
}

TEST(WindowState, DefaultSystemCommandsAndCaptionDoubleClicks) {
  LoggedWnd w;
  ASSERT_TRUE(w.window.Create());
  HWND hwnd = w.hwnd();
  platform::ShowWindow(hwnd, SW_SHOW);
  // A double click on the caption toggles maximising: the first sets WS_MAXIMIZE, the second
  // clears it.
  platform::SendMessage(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(platform::GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE);
  platform::SendMessage(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_FALSE(platform::GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE);
  platform::SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(platform::GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE);
  EXPECT_EQ(platform::SendMessage(hwnd, WM_NCHITTEST, 0, 0), HTCLIENT);
  // The low four bits belong to the system; close still closes.
  platform::SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE | 0x2, 0);
  EXPECT_FALSE(platform::IsWindow(hwnd));
}

// Tab and Shift+Tab through a dialog whose tab stops are a, d and f (b takes
// no tab, c is disabled, e hidden); Shift counts as its key messages are
// taken from the queue, as a dialog's loop takes them.
TEST(DialogKeys, TabAndShiftTabMoveThroughTabStopsAndWrap) {
  struct Case {
    char from;
    bool shift;
    char to;
  };
  // Forward from a skips b (no tab stop) and c (disabled) to reach d, then skips hidden e to reach
  // f.
  const Case cases[] = {
      {'a', false, 'd'}, {'d', false, 'f'}, {'f', false, 'a'},  // forwards, wrapping at the end
      {'a', true, 'f'},  {'f', true, 'd'},  {'d', true, 'a'},   // backwards, wrapping at the start
      {'b', false, 'a'}, {'b', true, 'f'},                      // from a window that is no tab stop
  };
  LambdaWnd dialog;
  ASSERT_TRUE(dialog.Create());
  const DWORD styles[] = {WS_TABSTOP, 0, WS_TABSTOP | WS_DISABLED, WS_TABSTOP, WS_TABSTOP, WS_TABSTOP};
  LambdaWnd children[6];
  for (int i = 0; i < 6; ++i) {
    // Child i is letter 'a' + i with id i + 1; only e (index 4) is created without WS_VISIBLE.
    DWORD visible = i == 4 ? 0 : WS_VISIBLE;
    ASSERT_TRUE(children[i].CreateEx(0, platform::CWnd::RegisterWndClass(0), "", WS_CHILD | visible | styles[i],
                                     RECT{0, 0, 5, 5}, dialog.m_hWnd, static_cast<UINT_PTR>(i + 1)));
  }
  auto child = [&](char name) { return children[name - 'a'].m_hWnd; };
  auto name = [&](HWND hwnd) {
    for (int i = 0; i < 6; ++i)
      if (children[i].m_hWnd == hwnd) return static_cast<char>('a' + i);
    return '?';
  };
  // Posts a key message to the focus and takes it as a dialog's loop does.
  auto key = [&](UINT message, WPARAM vk) {
    platform::PostMessage(platform::GetFocus(), message, vk, 1);
    platform::MSG msg;
    // ASSERT_TRUE inside the lambda returns only from the lambda, so the loop goes on after a
    // failure.
    ASSERT_TRUE(platform::PeekMessage(&msg));
    // Messages the dialog does not claim go to the focus window's procedure, as in a dialog's
    // loop.
    if (!platform::IsDialogMessage(dialog.m_hWnd, msg)) platform::DispatchMessage(msg);
  };
  for (const Case& c : cases) {
    platform::SetFocus(child(c.from));
    if (c.shift) key(WM_KEYDOWN, VK_SHIFT);
    // A negative key state means down; it must match whether Shift was pressed in this row.
    EXPECT_EQ(platform::GetKeyState(VK_SHIFT) < 0, c.shift);
    key(WM_KEYDOWN, VK_TAB);
    // Releasing Shift after each row keeps the next row from seeing it held.
    if (c.shift) key(WM_KEYUP, VK_SHIFT);
    EXPECT_EQ(name(platform::GetFocus()), c.to) << "from " << c.from << (c.shift ? " with Shift" : "");
  }
  EXPECT_GE(platform::GetKeyState(VK_SHIFT), 0) << "Shift was let go";
}

TEST(DialogKeys, EnterEscAndTabAreTheDialogsOwn) {
  std::vector<WPARAM> commands;
  LambdaWnd dialog([&](platform::CWnd&, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) commands.push_back(w);
    return std::nullopt;
  });
  ASSERT_TRUE(dialog.Create());
  LambdaWnd first, outsider;
  ASSERT_TRUE(first.Create(dialog.m_hWnd));
  ASSERT_TRUE(outsider.Create());
  // Tab stops come from the style the controls are created with; `first` is none.
  LambdaWnd stop;
  ASSERT_TRUE(stop.CreateEx(0, platform::CWnd::RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                            RECT{0, 0, 5, 5}, dialog.m_hWnd, 7));
  LambdaWnd stop2;
  ASSERT_TRUE(stop2.CreateEx(0, platform::CWnd::RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                             RECT{0, 0, 5, 5}, dialog.m_hWnd, 8));
  using platform::MSG;
  // Enter on a child becomes an IDOK command to the dialog and Esc an IDCANCEL one; both are
  // claimed.
  EXPECT_TRUE(platform::IsDialogMessage(dialog.m_hWnd, MSG{first.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0}));
  EXPECT_TRUE(platform::IsDialogMessage(dialog.m_hWnd, MSG{dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0}));
  // The '\r' character is claimed too, yet adds no third command, as the final check shows.
  EXPECT_TRUE(platform::IsDialogMessage(dialog.m_hWnd, MSG{first.m_hWnd, WM_CHAR, '\r', 0, 0}));
  // Ordinary characters, and keys for a window outside the dialog, are left to normal dispatch.
  EXPECT_FALSE(platform::IsDialogMessage(dialog.m_hWnd, MSG{first.m_hWnd, WM_CHAR, 'a', 0, 0}));
  EXPECT_FALSE(platform::IsDialogMessage(dialog.m_hWnd, MSG{outsider.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0}));
  EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK, IDCANCEL}));

  // Tab goes from stop to stop2 and back; `first` is skipped because Create gave it no WS_TABSTOP.
  platform::SetFocus(stop.m_hWnd);
  platform::IsDialogMessage(dialog.m_hWnd, MSG{stop.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0});
  EXPECT_EQ(platform::GetFocus(), stop2.m_hWnd);
  platform::IsDialogMessage(dialog.m_hWnd, MSG{stop2.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0});
  EXPECT_EQ(platform::GetFocus(), stop.m_hWnd) << "Tab wraps around";
}

}  // namespace

namespace {

TEST(Cursors, DefaultHandlingShowsSizingArrowsOverEdgesAndLetsParentsDecide) {
  struct Case {
    LRESULT hit;
    bool parentSetsHand;
    int expected;
  };
  // The client area gives the arrow and edges or corners the sizing arrow of their direction; the
  // last row lets the parent choose.
  const Case cases[] = {
      {HTCLIENT, false, IDC_ARROW},      {HTBOTTOMRIGHT, false, IDC_SIZENWSE}, {HTLEFT, false, IDC_SIZEWE},
      {HTTOPRIGHT, false, IDC_SIZENESW}, {HTCLIENT, true, IDC_HAND},
  };
  for (const Case& c : cases) {
    LambdaWnd parent([&](platform::CWnd&, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_SETCURSOR || !c.parentSetsHand) return std::nullopt;
      platform::SetCursor(platform::LoadCursor(nullptr, IDC_HAND));
      // Answering 1 tells the child's default handling that the parent set the cursor, so the
      // child makes no choice of its own.
      return 1;
    });
    LambdaWnd child;
    ASSERT_TRUE(parent.Create());
    ASSERT_TRUE(child.Create(parent.m_hWnd));
    // Clears the cursor so the check below sees only what this row set.
    platform::SetCursor(nullptr);
    // lParam packs the hit-test code in its low word and the mouse message in its high word; the
    // message goes to the child, which lets its parent decide first.
    platform::SendMessage(child.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(child.m_hWnd),
                          MAKELPARAM(static_cast<int>(c.hit), WM_MOUSEMOVE));
    EXPECT_EQ(platform::CursorId(platform::GetCursor()), c.expected) << c.hit;
  }
  EXPECT_EQ(platform::LoadCursor(nullptr, 12345), nullptr);
}

}  // namespace

namespace {

TEST(OwnedWindows, APopupWithAParentIsATopLevelWindowThatGoesFirst) {
  std::vector<std::string> destroyed;
  auto logger = [&](const char* name) {
    return [&destroyed, name](platform::CWnd&, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_DESTROY) destroyed.push_back(name);
      return std::nullopt;
    };
  };
  LambdaWnd owner(logger("owner")), dialog(logger("dialog"));
  ASSERT_TRUE(owner.Create());
  // WS_POPUP with a parent handle makes `owner` the owner, not the parent, as the checks below
  // show.
  ASSERT_TRUE(dialog.CreateEx(WS_EX_TOOLWINDOW, platform::CWnd::RegisterWndClass(0), "dialog", WS_POPUP,
                              RECT{0, 0, 50, 50}, owner.m_hWnd, 0));
  EXPECT_EQ(platform::GetParent(dialog.m_hWnd), nullptr);
  EXPECT_EQ(platform::GetWindowOwner(dialog.m_hWnd), owner.m_hWnd);
  EXPECT_EQ(platform::GetTopLevelWindow(dialog.m_hWnd), dialog.m_hWnd);
  EXPECT_TRUE(platform::GetChildWindows(owner.m_hWnd).empty());
  HWND dialogHandle = dialog.m_hWnd;
  // Destroying the owner also destroys the owned popup, which gets WM_DESTROY before the owner
  // does.
  owner.DestroyWindow();
  EXPECT_FALSE(platform::IsWindow(dialogHandle));
  EXPECT_EQ(destroyed, (std::vector<std::string>{"dialog", "owner"}));
}

}  // namespace
