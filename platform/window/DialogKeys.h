// The keyboard of dialogs: Enter and Esc become the commands IDOK and
// IDCANCEL of the dialog, Tab moves the focus on to the next of its child
// windows with WS_TABSTOP and Shift+Tab back to the previous one, both
// wrapping around. A dialog's message loop offers each message here before
// dispatching it; Shift counts as its key messages were taken (GetKeyState).
#pragma once

#include "platform/window/WindowTypes.h"

namespace platform {

// Handles `msg` when it is a dialog key for `dialog` (or one of its child
// windows); true when it was used and must not be dispatched.
bool IsDialogMessage(HWND dialog, const MSG& msg);

}  // namespace platform
