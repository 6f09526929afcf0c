// Windows on the screen as the window core sees them: visibility, placement,
// z-order among siblings, enabling, capture and focus. The core keeps the
// state and sends the messages; the installed display backend is told of
// each change and mirrors it on the screen. Without a backend the state is
// kept all the same, so window logic runs and is tested without a display.
//
// Coordinates: a top-level window's rectangle is in screen coordinates, a
// child's in its parent's client coordinates. Windows have no frame of their
// own (skins draw everything), so the client area is the whole window.
#pragma once

#include <vector>

#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// Shows, hides, minimises, maximises or restores a window (SW_*); WM_SHOWWINDOW
// goes to it when its visibility changes. Answers whether it was visible before.
bool ShowWindow(HWND hwnd, int command);
// Whether the window and all its parents have WS_VISIBLE.
bool IsWindowVisible(HWND hwnd);

// Moves, sizes and reorders a window (SWP_* flags; `insertAfter` HWND_TOP or
// HWND_BOTTOM, or a sibling to go just above). WM_MOVE and WM_SIZE follow a
// change of position or size.
bool SetWindowPos(HWND hwnd, HWND insertAfter, LONG x, LONG y, LONG width, LONG height, UINT flags);
bool MoveWindow(HWND hwnd, LONG x, LONG y, LONG width, LONG height, bool repaint = true);
// The client area: (0, 0) to the window's size.
bool GetClientRect(HWND hwnd, RECT* rect);
// Converts between a window's client coordinates and the screen.
bool ClientToScreen(HWND hwnd, POINT* point);
bool ScreenToClient(HWND hwnd, POINT* point);
// The child windows from the bottom of the z-order to the top.
std::vector<HWND> GetChildWindows(HWND hwnd);
// The deepest visible descendant (or the window itself) under a point in the
// window's client coordinates; *local receives the point in its coordinates.
HWND ChildWindowFromPointDeep(HWND hwnd, POINT point, POINT* local = nullptr);

// Enables or disables a window (WM_ENABLE follows a change); disabled windows
// get no mouse or keyboard input. Answers whether it was disabled before.
bool EnableWindow(HWND hwnd, bool enable);
// Whether the window has no WS_DISABLED.
bool IsWindowEnabled(HWND hwnd);

// Mouse capture of the calling thread: every mouse message goes to the
// capture window until it is released. WM_CAPTURECHANGED goes to the window
// that loses it. Answers the previous capture window.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();

// Asks for WM_MOUSELEAVE when the pointer leaves the window and/or
// WM_MOUSEHOVER when it rests over it for the hover time (TME_* flags; each
// notification ends its tracking). TME_CANCEL stops tracking.
bool TrackMouseEvent(TRACKMOUSEEVENT* track);

// Keyboard focus of the calling thread; WM_KILLFOCUS goes to the old focus and
// WM_SETFOCUS to the new one. Answers the previous focus window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

}  // namespace platform
