// What the control's windows reach in the client view that owns them: its
// window, the shared session record, and the refresh of the tool bars after
// a change to the picture lists. The client view implements it; tests and
// developer tools stand in for it.
#pragma once

#include "platform/window/WindowTypes.h"

class CSessionState;

class IClientView {
 public:
  virtual ~IClientView() = default;

  // The client view's own window (the parent of its panes and tool bars).
  virtual HWND ClientViewWindow() const = 0;
  // The session record, the endpoint table and the state the windows share.
  virtual CSessionState& Session() = 0;
  // Lets every tool bar enable or disable its buttons for the current lists.
  virtual void UpdateToolBars() = 0;
};
