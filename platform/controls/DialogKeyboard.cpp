/*
 * Turns key messages bound for a dialog or any of its descendants into dialog actions before they
 * are dispatched. HandleDialogKeys asks the focused control for its WM_GETDLGCODE bits to decide
 * whether that control keeps a key. Otherwise it moves the focus through the tab stops, presses a
 * button, or sends command 2 to the dialog. The helpers walk the window tree depth first on each
 * call, so the order follows GetChildWindows and nothing is cached between keys.
 */
#include "platform/controls/DialogKeyboard.h"

#include <algorithm>
#include <vector>

#include "platform/controls/ControlMessages.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

// Walks depth first, a parent before its own children. A hidden or disabled window is skipped
// together with everything under it, since the continue comes before the recursion.
void CollectTabStops(HWND hwnd, std::vector<HWND>* stops) {
  for (HWND child : GetChildWindows(hwnd)) {
    DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
    if (style & WS_TABSTOP) stops->push_back(child);
    CollectTabStops(child, stops);
  }
}

void CollectButtons(HWND hwnd, std::vector<HWND>* buttons) {
  for (HWND child : GetChildWindows(hwnd)) {
    if (SendMessage(child, WM_GETDLGCODE) & DLGC_BUTTON) buttons->push_back(child);
    CollectButtons(child, buttons);
  }
}

void MoveFocus(HWND dialog, bool backward) {
  std::vector<HWND> stops;
  CollectTabStops(dialog, &stops);
  if (stops.empty()) return;
  auto current = std::find(stops.begin(), stops.end(), GetFocus());
  size_t count = stops.size();
  size_t next = 0;
  if (current != stops.end()) {
    size_t at = static_cast<size_t>(current - stops.begin());
    // Wraps at both ends: with 3 stops and the focus on the first (at 0), Shift+Tab gives
    // (0+3-1)%3 = 2, the last. When the focus is outside the stops, Tab starts at the first stop
    // and Shift+Tab at the last.
    next = backward ? (at + count - 1) % count : (at + 1) % count;
  } else if (backward) {
    next = count - 1;
  }
  SetFocus(stops[next]);
}

// The command Enter gives: the focused push button's, else the default button's, else 1.
void PressDefault(HWND dialog) {
  HWND focus = GetFocus();
  LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE) : 0;
  if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
    SendMessage(focus, BM_CLICK);
    return;
  }
  std::vector<HWND> buttons;
  CollectButtons(dialog, &buttons);
  for (HWND button : buttons) {
    // The first default button found decides: when it is disabled, Enter does nothing and no
    // command 1 is sent.
    if (SendMessage(button, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON) {
      if (IsWindowEnabled(button)) SendMessage(button, BM_CLICK);
      return;
    }
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

unsigned Upper(unsigned c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

HWND FindMnemonicButton(HWND dialog, unsigned key) {
  std::vector<HWND> buttons;
  CollectButtons(dialog, &buttons);
  for (HWND button : buttons) {
    const std::string text = GetWindowText(button);
    // A doubled '&' is a literal and is stepped over, so in "A&&B&C" the check lands on C. Only
    // the first single '&' of a text counts, and a trailing '&' is never read; Upper folds only
    // ASCII letters.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '&') continue;
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      if (Upper(static_cast<unsigned char>(text[i + 1])) == Upper(key)) return button;
      break;
    }
  }
  return nullptr;
}

bool HandleDialogKeys(HWND dialog, const MSG& msg) {
  if (!dialog || !IsChildOrSelf(dialog, msg.hwnd)) return false;
  HWND focus = GetFocus();
  const LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE) : 0;
  if (msg.message == WM_SYSKEYDOWN) {
    HWND button = FindMnemonicButton(dialog, static_cast<unsigned>(msg.wParam));
    if (!button || !IsWindowEnabled(button)) return false;
    SetFocus(button);
    SendMessage(button, BM_CLICK);
    return true;
  }
  if (msg.message == WM_KEYDOWN) {
    // A control that wants all keys, such as an edit box with ES_WANTRETURN, keeps Tab, Enter and
    // Esc as well.
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg.wParam) {
      case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        MoveFocus(dialog, GetKeyState(VK_SHIFT) < 0);
        return true;
      case VK_RETURN:
        PressDefault(dialog);
        return true;
      case VK_ESCAPE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
      default:
        return false;
    }
  }
  if (msg.message == WM_CHAR) {
    // The characters of Enter, Esc and Tab are consumed here and never dispatched, whatever
    // happened to their key-down.
    if (msg.wParam == '\r' || msg.wParam == 0x1B || msg.wParam == '\t') return true;
    // A bare mnemonic letter counts where the focus takes no characters.
    if (code & DLGC_WANTCHARS) return false;
    HWND button = FindMnemonicButton(dialog, static_cast<unsigned>(msg.wParam));
    if (!button || !IsWindowEnabled(button)) return false;
    SetFocus(button);
    SendMessage(button, BM_CLICK);
    return true;
  }
  return false;
}

}  // namespace platform
