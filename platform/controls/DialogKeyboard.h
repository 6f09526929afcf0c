// The keyboard of dialogs made of our controls: Tab and Shift+Tab move the
// focus through the WS_TABSTOP controls in creation order, Enter presses the
// focused push button or else the default one (command 1 when there is none),
// Esc is command 2, arrow keys stay with radio groups, and a mnemonic ("是(&Y)")
// presses its button with Alt, or without when the focus takes no characters.
#pragma once

#include "platform/window/WindowTypes.h"

namespace platform {

// Handles `msg` when it is a dialog key for `dialog` or one of its controls;
// true when it was used and must not be dispatched.
bool HandleDialogKeys(HWND dialog, const MSG& msg);

// The button of `dialog` whose text holds "&" + `key` (letter case ignored), or null.
HWND FindMnemonicButton(HWND dialog, unsigned key);

}  // namespace platform
