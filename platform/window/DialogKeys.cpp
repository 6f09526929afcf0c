// The keyboard of dialogs.
#include "platform/window/DialogKeys.h"

#include <algorithm>
#include <vector>

#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

// The dialog's descendants that take the focus by Tab, in creation order.
void CollectTabStops(HWND hwnd, std::vector<HWND>* stops) {
  for (HWND child : GetChildWindows(hwnd)) {
    DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
    if (style & WS_TABSTOP) stops->push_back(child);
    CollectTabStops(child, stops);
  }
}

// Moves the focus to the next tab stop, or the previous one, wrapping
// around; from outside the tab stops to the first, or backwards the last.
void MoveFocus(HWND dialog, bool backward) {
  std::vector<HWND> stops;
  CollectTabStops(dialog, &stops);
  if (stops.empty()) return;
  size_t count = stops.size();
  auto current = std::find(stops.begin(), stops.end(), GetFocus());
  size_t next = backward ? count - 1 : 0;
  if (current != stops.end()) {
    size_t at = static_cast<size_t>(current - stops.begin());
    next = backward ? (at + count - 1) % count : (at + 1) % count;
  }
  SetFocus(stops[next]);
}

}  // namespace

bool IsDialogMessage(HWND dialog, const MSG& msg) {
  if (!dialog || !IsChildOrSelf(dialog, msg.hwnd)) return false;
  if (msg.message == WM_KEYDOWN) {
    switch (msg.wParam) {
      case VK_RETURN:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        return true;
      case VK_ESCAPE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
      case VK_TAB:
        MoveFocus(dialog, GetKeyState(VK_SHIFT) < 0);
        return true;
      default:
        return false;
    }
  }
  // The characters of the keys above were used with their key.
  if (msg.message == WM_CHAR) return msg.wParam == '\r' || msg.wParam == 0x1B || msg.wParam == '\t';
  return false;
}

}  // namespace platform
