// Window classes, creation, destruction and attributes.
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

#include "platform/window/Cursor.h"
#include "platform/window/Messaging.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowState.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowTable.h"

namespace platform {
namespace {

using detail::FindWindow;
using detail::WindowRecord;

// Unlinks a window from its parent and frees its handle, once its last message has gone.
void ForgetWindow(WindowRecord& record) {
  HWND parent;
  {
    // The parent link is read under the table's read lock; erasing from the parent's children
    // needs the write lock.
    auto lock = detail::ReadLockTable();
    parent = record.parent;
  }
  if (std::shared_ptr<WindowRecord> parentRecord = FindWindow(parent)) {
    auto lock = detail::LockTable();
    std::erase(parentRecord->children, record.handle);
  }
  detail::RemoveWindow(record.handle);
  // Queued messages for the freed handle are dropped so that none reaches a later lookup of it.
  record.owner->DropMessagesOf(record.handle);
}

// Threads are compared by their queues.
bool OwnedByCallingThread(const WindowRecord& record) { return record.owner == detail::CurrentQueueIfAny(); }

// WM_SYSCOMMAND: close, minimise, maximise and restore (the low four bits are the system's).
LRESULT DefaultSysCommand(HWND hwnd, WPARAM command) {
  // The mask ignores the low four bits, so SC_CLOSE | 3 still counts as a close.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      // WM_CLOSE goes through the window's procedure; with DefWindowProc it ends in DestroyWindow.
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    default:
      break;
  }
  return 0;
}

// The cursor over a part of a window: sizing arrows over its edges.
int CursorForHitTest(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return IDC_ARROW;
  }
}

// WM_SETCURSOR: a parent that sets the cursor wins; otherwise the arrow.
LRESULT DefaultSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(hwnd);
  // A nonzero answer from the parent means it set the cursor, so the child's default is skipped.
  if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return 1;
  // The hit-test code is the low word of lParam, read as a signed short.
  SetCursor(LoadCursor(nullptr, CursorForHitTest(static_cast<short>(LOWORD(static_cast<WPARAM>(lParam))))));
  return 1;
}

}  // namespace

bool RegisterClass(const WNDCLASS& windowClass) { return detail::AddClass(windowClass); }

bool UnregisterClass(const char* className) { return className && detail::RemoveClass(className); }

bool GetClassInfo(const char* className, WNDCLASS* windowClass) {
  return className && detail::FindClass(className, windowClass);
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, LONG x, LONG y,
                    LONG width, LONG height, HWND parent, UINT_PTR id, void* createParams) {
  WNDCLASS windowClass;
  if (!className || !detail::FindClass(className, &windowClass)) return nullptr;
  // Makes the calling thread's queue on first use, so the new window belongs to this thread.
  std::shared_ptr<detail::ThreadQueue> queue = detail::CurrentQueue();
  std::shared_ptr<WindowRecord> parentRecord = FindWindow(parent);
  // A given parent must exist, belong to this thread and not be in destruction. A null parent
  // skips these checks.
  if (parent && (!parentRecord || parentRecord->owner != queue || parentRecord->destroying)) return nullptr;

  auto record = std::make_shared<WindowRecord>();
  record->className = windowClass.lpszClassName;
  record->classStyle = windowClass.style;
  record->proc = windowClass.lpfnWndProc;
  record->style = style;
  record->exStyle = exStyle;
  record->id = id;
  // Position and size become edges: x 10 and width 100 give left 10 and right 110.
  record->rect = RECT{x, y, x + width, y + height};
  // A window without WS_CHILD is a top-level window; the window named as its
  // parent owns it instead (a dialog and the window it belongs to).
  bool owned = parent && !(style & WS_CHILD);
  record->parent = owned ? nullptr : parent;
  record->ownerWindow = owned ? parent : nullptr;
  record->text = windowName ? windowName : "";
  record->classIcon = windowClass.hIcon;
  record->classIconSmall = windowClass.hIconSm;
  record->owner = queue;
  // The table may refuse the record, and creation then fails before any message is sent.
  HWND hwnd = detail::AddWindow(record);
  if (!hwnd) return nullptr;
  // Only children are linked into the parent; owned windows are found later through ownerWindow.
  if (parentRecord && !owned) {
    auto lock = detail::LockTable();
    parentRecord->children.push_back(hwnd);
  }

  // The name and class strings point into the record, so they stay valid while the procedure
  // handles both creation messages.
  CREATESTRUCT create{.lpCreateParams = createParams,
                      .hwndParent = parent,
                      .id = id,
                      .x = x,
                      .y = y,
                      .cx = width,
                      .cy = height,
                      .style = style,
                      .exStyle = exStyle,
                      .lpszName = record->text.c_str(),
                      .lpszClass = record->className.c_str()};
  // After a refused WM_NCCREATE, posts are refused and WM_NCDESTROY is still sent so the procedure
  // can undo its setup. WM_DESTROY is not sent, and the backend never learns of the window.
  if (!record->proc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    queue->RefusePosts(record->destroying);
    record->proc(hwnd, WM_NCDESTROY, 0, 0);
    ForgetWindow(*record);
    return nullptr;
  }
  if (record->proc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (IWindowBackend* backend = GetWindowBackend()) backend->OnWindowCreated(hwnd, create);
  return hwnd;
}

bool DestroyWindow(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record || !OwnedByCallingThread(*record)) return false;
  if (record->destroying) return true;  // already on its way (a handler destroyed it again)
  // From here on PostMessage to this window answers false.
  record->owner->RefusePosts(record->destroying);
  // Windows it owns go first, as they cannot outlive their owner.
  for (HWND owned : detail::WindowsOwnedBy(record->owner.get()))
    if (GetWindowOwner(owned) == hwnd) DestroyWindow(owned);
  record->proc(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    auto lock = detail::ReadLockTable();
    // A copy is taken because each child's destruction erases it from this vector through
    // ForgetWindow.
    children = record->children;
  }
  for (HWND child : children) DestroyWindow(child);
  // Timers stop after the children are gone and before WM_NCDESTROY, so no WM_TIMER is queued for
  // the freed handle.
  record->owner->StopTimersOf(hwnd);
  record->proc(hwnd, WM_NCDESTROY, 0, 0);
  // The backend hears of the destruction while the handle is still in the table.
  if (IWindowBackend* backend = GetWindowBackend()) backend->OnWindowDestroyed(hwnd);
  ForgetWindow(*record);
  return true;
}

bool IsWindow(HWND hwnd) { return FindWindow(hwnd) != nullptr; }

HWND GetParent(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return nullptr;
  auto lock = detail::ReadLockTable();
  return record->parent;
}

HWND GetWindowOwner(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  return record ? record->ownerWindow : nullptr;
}

HWND GetTopLevelWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  // Climbs the parent chain: a child C of B, where B is a child of top-level A, gives A.
  for (HWND parent = GetParent(hwnd); parent; parent = GetParent(hwnd)) hwnd = parent;
  return hwnd;
}

bool IsChildOrSelf(HWND ancestor, HWND hwnd) {
  if (!ancestor) return false;
  for (; hwnd; hwnd = GetParent(hwnd))
    if (hwnd == ancestor) return IsWindow(ancestor);
  return false;
}

bool SetWindowText(HWND hwnd, const std::string& text) {
  // The text goes through the window's procedure, which may refuse it. DefWindowProc stores it and
  // answers 1.
  return IsWindow(hwnd) && SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string GetWindowText(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return {};
  auto lock = detail::ReadLockTable();
  return record->text;
}

LONG GetWindowLong(HWND hwnd, int index) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return 0;
  auto lock = detail::ReadLockTable();
  // An unknown index answers 0, the same as a real value of 0.
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(record->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(record->exStyle);
    case GWL_ID:
      return static_cast<LONG>(record->id);
    default:
      return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return 0;
  // The write lock keeps readers from seeing half an update; an unknown index changes nothing and
  // answers 0.
  auto lock = detail::LockTable();
  LONG previous = 0;
  switch (index) {
    case GWL_STYLE:
      previous = static_cast<LONG>(record->style);
      record->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      break;
    case GWL_ID:
      previous = static_cast<LONG>(record->id);
      record->id = static_cast<decltype(record->id)>(value);
      break;
    default:
      break;
  }
  return previous;
}

UINT GetClassStyle(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  return record ? record->classStyle : 0;
}

std::string GetClassName(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  return record ? record->className : std::string();
}

HICON GetWindowIcon(HWND hwnd, WPARAM kind) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return nullptr;
  auto lock = detail::ReadLockTable();
  // The window's own icon wins. When WM_SETICON never set a big icon, the class hIcon is used.
  if (kind == ICON_BIG) return record->bigIcon ? record->bigIcon : record->classIcon;
  return record->smallIcon ? record->smallIcon : record->classIconSmall;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record || !rect) return false;
  auto lock = detail::ReadLockTable();
  *rect = record->rect;
  return true;
}

DWORD GetWindowThreadId(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  return record ? record->owner->threadId : 0;
}

void* GetWindowUserData(HWND hwnd) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  // Acquire pairs with the release store in SetWindowUserData, so a reader on another thread sees
  // the object as it was when published.
  return record ? record->userData.load(std::memory_order_acquire) : nullptr;
}

bool SetWindowUserData(HWND hwnd, void* data) {
  std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
  if (!record) return false;
  record->userData.store(data, std::memory_order_release);
  return true;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return 1;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
      if (!record) return 0;
      const char* text = reinterpret_cast<const char*>(lParam);
      // The copy is made before locking, so the backend gets exactly the stored text without the
      // table lock held.
      std::string copy = text ? text : "";
      {
        auto lock = detail::LockTable();
        record->text = copy;
      }
      if (IWindowBackend* backend = GetWindowBackend()) backend->OnWindowTextChanged(hwnd, copy);
      return 1;
    }
    case WM_GETTEXT: {
      // wParam is the buffer size including the terminator; answers the characters copied.
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      std::string text = GetWindowText(hwnd);
      // Worked example: a buffer of size 4 and text "Hello" get "Hel" plus the terminator, and the
      // answer is 3.
      size_t count = std::min<size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_SETICON: {
      // Answers the icon of that kind the window had; the caller keeps
      // owning both.
      std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
      if (!record || (wParam != ICON_BIG && wParam != ICON_SMALL)) return 0;
      HICON previous;
      {
        auto lock = detail::LockTable();
        // The slot is chosen under the lock, and its old value is kept to be answered.
        HICON& slot = wParam == ICON_BIG ? record->bigIcon : record->smallIcon;
        previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
      }
      if (IWindowBackend* backend = GetWindowBackend()) backend->OnWindowIconChanged(hwnd);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
      std::shared_ptr<WindowRecord> record = FindWindow(hwnd);
      if (!record) return 0;
      auto lock = detail::ReadLockTable();
      HICON icon = wParam == ICON_BIG ? record->bigIcon : record->smallIcon;
      // ICON_SMALL2: the small icon, else the big one the small is made from.
      if (wParam == ICON_SMALL2) icon = record->smallIcon ? record->smallIcon : record->bigIcon;
      return reinterpret_cast<LRESULT>(icon);
    }
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCLBUTTONDOWN:
      // A press on any part outside the client area hands the hit-test code to the backend, which
      // runs the move or resize.
      if (wParam != static_cast<WPARAM>(HTCLIENT))
        if (IWindowBackend* backend = GetWindowBackend())
          backend->OnBeginMoveOrSize(hwnd, static_cast<LRESULT>(wParam));
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double-click on the caption toggles maximised by sending WM_SYSCOMMAND, so the window's
      // procedure can intercept it.
      if (wParam == static_cast<WPARAM>(HTCAPTION))
        SendMessage(hwnd, WM_SYSCOMMAND,
                    (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
      return 0;
    case WM_SYSCOMMAND:
      return DefaultSysCommand(hwnd, wParam);
    case WM_SETCURSOR:
      return DefaultSetCursor(hwnd, wParam, lParam);
    default:
      // Unhandled messages answer 0.
      return 0;
  }
}

}  // namespace platform
