// Visibility, placement, z-order, enabling, capture and focus of windows.
#include "platform/window/WindowState.h"

#include <algorithm>

#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowTable.h"

namespace platform {
namespace {

using detail::FindWindow;
using detail::WindowRecord;

// Capture and focus are kept per thread and may still hold the handle of a destroyed window;
// GetCapture and GetFocus clear such a handle when they are next read.
thread_local HWND t_capture = nullptr;
thread_local HWND t_focus = nullptr;

// Sets or clears style bits; answers whether they were all set before.
bool ChangeStyle(WindowRecord& record, DWORD bits, bool set) {
  // The test and the update happen under one table lock, so the answer describes exactly the bits
  // this call replaced. For example, asking about WS_MINIMIZE | WS_MAXIMIZE when only WS_MAXIMIZE
  // is set answers false.
  auto lock = detail::LockTable();
  bool before = (record.style & bits) == bits;
  record.style = set ? (record.style | bits) : (record.style & ~bits);
  return before;
}

IWindowBackend* Backend() { return GetWindowBackend(); }

// Puts a window at its new place among its siblings.
void Reorder(const WindowRecord& record, HWND insertAfter) {
  // A window whose parent has no record keeps no sibling order here, so the call does nothing.
  std::shared_ptr<WindowRecord> parent = FindWindow(record.parent);
  if (!parent) return;
  auto lock = detail::LockTable();
  std::vector<HWND>& siblings = parent->children;
  // The window is removed first, so it is never listed twice and can be placed relative to the
  // siblings that remain.
  std::erase(siblings, record.handle);
  if (insertAfter == HWND_BOTTOM) {
    siblings.insert(siblings.begin(), record.handle);
    return;
  }
  // The window lands just below the named sibling: [A, B, C] with insertAfter B gives [A, X, B,
  // C]. HWND_TOP (null) or a handle that is not a sibling is not found, so the window goes to the
  // end, which is the top.
  auto above = std::find(siblings.begin(), siblings.end(), insertAfter);
  // NOTE: "after" in z-order means below; our vector runs bottom to top.
  siblings.insert(above == siblings.end() ? siblings.end() : above, record.handle);
}

// Records a new rectangle and sends WM_MOVE and WM_SIZE for what changed.
void ApplyRect(HWND hwnd, WindowRecord& record, const RECT& rect) {
  RECT old;
  {
    // The lock is dropped before any message is sent, so handlers run without it held.
    auto lock = detail::LockTable();
    old = record.rect;
    record.rect = rect;
  }
  // For example, old {0,0,100,50} and new {10,0,110,50} send only WM_MOVE (10,0). MAKELPARAM keeps
  // 16 bits, and GET_X_LPARAM sign-extends them again, so an x of -5 travels as 0xFFFB and comes
  // back as -5.
  if (old.left != rect.left || old.top != rect.top)
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (old.right - old.left != width || old.bottom - old.top != height)
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

// Keeps WS_MINIMIZE and WS_MAXIMIZE in step with the commands that change them.
void ApplyShowState(WindowRecord& record, int command) {
  switch (command) {
    // Minimising clears WS_MAXIMIZE first and maximising clears WS_MINIMIZE first, so the style
    // never holds both. SW_SHOW, SW_SHOWNA and SW_HIDE leave both bits as they are.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      ChangeStyle(record, WS_MAXIMIZE, false);
      ChangeStyle(record, WS_MINIMIZE, true);
      break;
    case SW_SHOWMAXIMIZED:
      ChangeStyle(record, WS_MINIMIZE, false);
      ChangeStyle(record, WS_MAXIMIZE, true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      ChangeStyle(record, WS_MINIMIZE | WS_MAXIMIZE, false);
      break;
    default:
      break;
  }
}

// Only the thread whose queue owns a window may change it; calls from any other thread are refused
// with false.
bool OwnedHere(const WindowRecord& record) { return record.owner.get() == detail::CurrentQueueIfAny().get(); }

}  // namespace

void NotifyWindowPlaced(HWND hwnd, const RECT& rect) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  // This changes only the rectangle: there is no z-order change and no backend call, because the
  // display already made the change.
  if (record && OwnedHere(*record) && !record->destroying) ApplyRect(hwnd, *record, rect);
}

bool ShowWindow(HWND hwnd, int command) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record || !OwnedHere(*record) || record->destroying) return false;
  // Every command except SW_HIDE sets WS_VISIBLE, so SW_MINIMIZE keeps a window visible.
  bool show = command != SW_HIDE;
  bool wasVisible = ChangeStyle(*record, WS_VISIBLE, show);
  ApplyShowState(*record, command);
  if (wasVisible != show) SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  // Hiding a window releases the capture when this window or, by IsChildOrSelf, one below it holds
  // the capture.
  if (!show && IsChildOrSelf(hwnd, t_capture)) ReleaseCapture();
  if (IWindowBackend* backend = Backend()) backend->OnWindowShown(hwnd, command);
  // The answer is the earlier visibility, not whether the call succeeded.
  return wasVisible;
}

bool IsWindowVisible(HWND hwnd) {
  if (!hwnd) return false;
  for (; hwnd; hwnd = GetParent(hwnd))
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE)) return false;
  return true;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, LONG x, LONG y, LONG width, LONG height, UINT flags) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record || !OwnedHere(*record) || record->destroying) return false;
  RECT rect;
  GetWindowRect(hwnd, &rect);
  if (!(flags & SWP_NOMOVE)) {
    // A move keeps the current size: {10,10,110,60} moved to (0,0) becomes {0,0,100,50}.
    rect = RECT{x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
  }
  if (!(flags & SWP_NOSIZE)) {
    // A negative width or height is clamped to 0, which gives an empty rectangle.
    rect.right = rect.left + std::max<LONG>(width, 0);
    rect.bottom = rect.top + std::max<LONG>(height, 0);
  }
  // SWP_NOREDRAW and SWP_NOACTIVATE affect nothing here; they reach only the backend through the
  // flags.
  if (!(flags & SWP_NOZORDER)) Reorder(*record, insertAfter);
  ApplyRect(hwnd, *record, rect);
  if (IWindowBackend* backend = Backend()) backend->OnWindowPlaced(hwnd, rect, flags);
  // Showing comes after placement, so WM_SHOWWINDOW follows WM_MOVE and WM_SIZE. If both flags are
  // given, the window is shown and then hidden.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return true;
}

bool MoveWindow(HWND hwnd, LONG x, LONG y, LONG width, LONG height, bool repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  RECT window;
  if (!rect || !GetWindowRect(hwnd, &window)) return false;
  *rect = RECT{0, 0, window.right - window.left, window.bottom - window.top};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
  if (!point || !IsWindow(hwnd)) return false;
  // The offset of each ancestor is added in turn. A client point (1,1) in a child at (5,5) of a
  // top-level window at (100,200) becomes (106,206).
  for (; hwnd; hwnd = GetParent(hwnd)) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    point->x += rect.left;
    point->y += rect.top;
  }
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* point) {
  POINT origin;
  // The result subtracts the window's client origin on the screen, which is the offset that
  // ClientToScreen adds.
  if (!point || !ClientToScreen(hwnd, &origin)) return false;
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

std::vector<HWND> GetChildWindows(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return {};
  // The list is copied under the read lock, so later reorders do not change what the caller holds.
  auto lock = detail::ReadLockTable();
  return record->children;
}

HWND ChildWindowFromPointDeep(HWND hwnd, POINT point, POINT* local) {
  if (!IsWindow(hwnd)) return nullptr;
  for (;;) {
    std::vector<HWND> children = GetChildWindows(hwnd);
    HWND hit = nullptr;
    // Children are scanned from top to bottom, so the topmost visible hit wins. A hidden child
    // hides its whole subtree. Disabled children are not skipped.
    for (auto it = children.rbegin(); it != children.rend() && !hit; ++it) {
      RECT rect;
      if (!(GetWindowLong(*it, GWL_STYLE) & WS_VISIBLE) || !GetWindowRect(*it, &rect)) continue;
      if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
        hit = *it;
        // The point moves into the hit child's coordinates: (30,30) over a child at {20,20,60,60}
        // becomes (10,10).
        point.x -= rect.left;
        point.y -= rect.top;
      }
    }
    if (!hit) break;
    hwnd = hit;
  }
  if (local) *local = point;
  return hwnd;
}

bool EnableWindow(HWND hwnd, bool enable) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record || !OwnedHere(*record)) return false;
  bool wasDisabled = ChangeStyle(*record, WS_DISABLED, !enable);
  if (wasDisabled != !enable) {
    // Focus and capture are taken from a window before WM_ENABLE tells it that it is disabled.
    if (!enable && IsChildOrSelf(hwnd, t_focus)) SetFocus(nullptr);
    if (!enable && IsChildOrSelf(hwnd, t_capture)) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    if (IWindowBackend* backend = Backend()) backend->OnWindowEnabled(hwnd, enable);
  }
  return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) { return IsWindow(hwnd) && !(GetWindowLong(hwnd, GWL_STYLE) & WS_DISABLED); }

HWND SetCapture(HWND hwnd) {
  HWND previous = t_capture;
  // Only a window of the calling thread can take the capture. A refused call returns the current
  // holder and leaves it unchanged.
  if (hwnd && (!IsWindow(hwnd) || GetWindowThreadId(hwnd) != GetCurrentThreadId())) return previous;
  if (previous == hwnd) return previous;
  // The new holder is stored before WM_CAPTURECHANGED is sent, so a handler that calls GetCapture
  // sees it. The lParam of that message names the new holder.
  t_capture = hwnd;
  if (IsWindow(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  if (IWindowBackend* backend = Backend()) backend->OnCaptureChanged(hwnd);
  return previous;
}

bool ReleaseCapture() {
  SetCapture(nullptr);
  return true;
}

HWND GetCapture() {
  if (t_capture && !IsWindow(t_capture)) t_capture = nullptr;
  return t_capture;
}

HWND SetFocus(HWND hwnd) {
  // GetFocus is used so that a destroyed focus window counts as none and gets no WM_KILLFOCUS.
  HWND previous = GetFocus();
  if (hwnd && (!IsWindow(hwnd) || GetWindowThreadId(hwnd) != GetCurrentThreadId())) return previous;
  if (previous == hwnd) return previous;
  t_focus = hwnd;
  if (previous) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A handler of WM_KILLFOCUS may have moved the focus on; then that stands.
  if (t_focus != hwnd) return previous;
  // The new focus is told which window lost the focus through wParam.
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  if (IWindowBackend* backend = Backend()) backend->OnFocusChanged(hwnd);
  return previous;
}

bool TrackMouseEvent(TRACKMOUSEEVENT* track) {
  // A cancel request needs no valid window. Without a backend, every request counts as accepted.
  if (!track || (!(track->dwFlags & TME_CANCEL) && !IsWindow(track->hwndTrack))) return false;
  IWindowBackend* backend = Backend();
  return !backend || backend->OnTrackMouse(*track);
}

HWND GetFocus() {
  if (t_focus && !IsWindow(t_focus)) t_focus = nullptr;
  return t_focus;
}

}  // namespace platform
