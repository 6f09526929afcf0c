/*
 * Implements the modal run of a skinned dialog. RunModal disables the owner, creates the window,
 * centres it and pumps a nested message loop until ended_ is set or the window is gone. It then
 * hides the window, enables the owner again, hands focus back and destroys the window. EndModal,
 * OnClose and OnDestroy only record a result and set ended_, which the loop checks. WM_COMMAND is
 * handled here, and unhandled application-range commands go on to the parent or main window.
 */
#include "skin/host/VellHostDialog.h"

#include <algorithm>

#include "platform/controls/DialogKeyboard.h"
#include "platform/display/Display.h"
#include "platform/window/Messaging.h"
#include "platform/window/WinThread.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace VELL {
namespace {

// Commands from 0x8000 to 0xEFFF belong to the application's windows: what
// the dialog does not handle goes on to them.
constexpr UINT kFirstAppCommand = 0x8000;
constexpr UINT kLastAppCommand = 0xEFFF;

// Null when the thread has no main window object, or when that object has no handle yet.
HWND MainWindow() {
  platform::CWinThread* thread = platform::CWinThread::GetCurrent();
  return thread != nullptr && thread->m_pMainWnd != nullptr ? thread->m_pMainWnd->m_hWnd : nullptr;
}

// A window's rectangle on the screen (a child's is kept in its parent's coordinates).
platform::RECT ScreenRect(HWND hwnd) {
  platform::RECT rect;
  platform::GetWindowRect(hwnd, &rect);
  HWND parent = platform::GetParent(hwnd);
  if (parent == nullptr) return rect;
  platform::POINT origin{rect.left, rect.top};
  platform::ClientToScreen(parent, &origin);
  // Example: a child at (10,20)-(110,70) whose parent's client origin is at screen (300,200)
  // becomes (310,220)-(410,270).
  return platform::RECT{origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top};
}

}  // namespace

VellHostDialog::VellHostDialog(HWND parent, std::string location)
    : HostWindow(std::move(location)), parent_(parent) {}

VellHostDialog::~VellHostDialog() { DestroyWindow(); }

// Never gives back the dialog's own window, so the dialog never disables itself.
HWND VellHostDialog::FindOwner() const {
  HWND owner = parent_ != nullptr ? platform::GetTopLevelWindow(parent_) : MainWindow();
  return owner != m_hWnd ? owner : nullptr;
}

int VellHostDialog::RunModal() {
  result_ = kNoResult;
  ended_ = false;
  HWND owner = FindOwner();
  // Only an owner that was enabled is disabled, and only that owner is enabled again, so an owner
  // some other dialog had already disabled stays disabled.
  const bool disabled_owner = owner != nullptr && platform::IsWindowEnabled(owner);
  if (disabled_owner) platform::EnableWindow(owner, false);
  running_ = true;
  if (!Create(Location(), WS_EX_TOOLWINDOW, CreationStyle(), parent_)) {
    running_ = false;
    if (disabled_owner) platform::EnableWindow(owner, true);
    return kNoResult;
  }
  CentreOnParent();
  // The loop is skipped when the dialog was already ended during its creation.
  if (!ended_) {
    HWND self = m_hWnd;
    bool shown = false;
    platform::MessageLoopHooks hooks;
    hooks.preTranslate = [this](platform::MSG& msg) { return PreTranslateMessage(msg); };
    // The window is created without WS_VISIBLE and is shown at the first idle moment, after the
    // messages queued by creation have been handled; `shown` stops further calls.
    hooks.onIdle = [self, &shown](long) {
      if (!shown && platform::IsWindow(self)) platform::ShowWindow(self, SW_SHOW);
      shown = true;
      return false;
    };
    // Stops when EndModal has set ended_ or when the window has been destroyed from elsewhere.
    platform::RunModalLoop([this] { return !ended_ && IsWindow(); }, hooks);
  }
  // Focus is checked before hiding, because hiding a focused window moves the focus away; the
  // owner gets focus back only when the dialog had it.
  const bool was_active = IsWindow() && platform::IsChildOrSelf(m_hWnd, platform::GetFocus());
  if (IsWindow())
    platform::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  // The owner is enabled before the dialog is destroyed, so the system can activate the owner
  // rather than another application's window.
  if (disabled_owner) platform::EnableWindow(owner, true);
  if (was_active && owner != nullptr && platform::IsWindow(owner)) platform::SetFocus(owner);
  DestroyWindow();
  running_ = false;
  return result_;
}

// Example: a 200×100 dialog over a parent at (100,100)-(500,400) is placed at (200,200). The clamp
// then keeps it within the work area where it fits.
void VellHostDialog::CentreOnParent() {
  platform::RECT own;
  platform::GetWindowRect(m_hWnd, &own);
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  // Empty without a display: there is no screen to stay on then.
  const platform::RECT area = platform::GetWorkArea();
  const bool has_area = area.right > area.left && area.bottom > area.top;
  const platform::RECT over = parent_ != nullptr && platform::IsWindow(parent_) ? ScreenRect(parent_) : area;
  LONG left = over.left + (over.right - over.left - width) / 2;
  LONG top = over.top + (over.bottom - over.top - height) / 2;
  if (has_area) {
    // NOTE: a dialog larger than the work area keeps its top-left corner on it.
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
  }
  platform::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the result is recorded here; RunModal destroys the window after its loop ends.
void VellHostDialog::EndModal(int code) {
  result_ = code;
  ended_ = true;
  // Wakes the modal loop so that it looks at its condition.
  PostMessage(WM_NULL);
}

bool VellHostDialog::PreTranslateMessage(platform::MSG& msg) {
  return IsWindow() && platform::HandleDialogKeys(m_hWnd, msg);
}

void VellHostDialog::OnConfirm() { EndModal(1); }

void VellHostDialog::OnDismiss() { EndModal(2); }

bool VellHostDialog::OnCommand(UINT id, UINT, HWND) {
  if (id == IDOK) {
    OnConfirm();
    return true;
  }
  if (id == IDCANCEL) {
    OnDismiss();
    return true;
  }
  return false;
}

void VellHostDialog::OfferCommand(WPARAM wParam, LPARAM lParam) {
  HWND target = parent_ != nullptr && platform::IsWindow(parent_) ? parent_ : MainWindow();
  if (target != nullptr && target != m_hWnd) platform::SendMessage(target, WM_COMMAND, wParam, lParam);
}

// Outside RunModal, closing is left to the default handling.
void VellHostDialog::OnClose() {
  if (running_) {
    EndModal(kNoResult);
  } else {
    HostWindow::OnClose();
  }
}

// A window destroyed while the loop still runs ends it with -1, but a result that EndModal set
// earlier is kept.
void VellHostDialog::OnDestroy() {
  if (running_ && !ended_) {
    result_ = kNoResult;
    ended_ = true;
  }
  HostWindow::OnDestroy();
}

// Every WM_COMMAND stops here. Unhandled IDs from 0x8000 to 0xEFFF are offered onwards, and the
// others are dropped without reaching HostWindow.
LRESULT VellHostDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    if (!OnCommand(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam)) && id >= kFirstAppCommand &&
        id <= kLastAppCommand)
      OfferCommand(wParam, lParam);
    return 0;
  }
  return HostWindow::WindowProc(message, wParam, lParam);
}

}  // namespace VELL
