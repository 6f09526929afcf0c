// GDK input events of a top-level window as our mouse and keyboard messages:
// the window under the pointer by our own hit test (WM_NCHITTEST, child
// windows), capture, double clicks, leave and hover tracking, keys as
// virtual-key codes. Input messages are posted, as the original platform
// queues them, so that message loops can look at them before dispatch.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/display/ClickTracker.h"
#include "platform/window/WindowMessages.h"

namespace platform::gtk {

class TopLevelWindow;

class InputRouter {
 public:
  InputRouter();
  ~InputRouter();

  bool OnButton(TopLevelWindow& top, const GdkEventButton& event);
  bool OnMotion(TopLevelWindow& top, const GdkEventMotion& event);
  bool OnScroll(TopLevelWindow& top, const GdkEventScroll& event);
  bool OnLeave(TopLevelWindow& top, const GdkEventCrossing& event);
  bool OnKey(TopLevelWindow& top, const GdkEventKey& event);
  // Text the input method produced: one WM_CHAR per character.
  void OnText(TopLevelWindow& top, const char* utf8);

  bool Track(const TRACKMOUSEEVENT& track);
  // Hands the press that is going on to the window manager's move or resize.
  void BeginMoveOrSize(TopLevelWindow& top, LRESULT hitTest);
  // Forgets everything about a window that is going away.
  void Forget(HWND hwnd);

 private:
  // The window that gets a mouse event at screen (x, y) over `top`, with the
  // point in its client coordinates.
  HWND Target(TopLevelWindow& top, POINT screen, POINT* local) const;
  // The window that gets the keys of `top`: the focus when it is inside.
  static HWND KeyTarget(TopLevelWindow& top);
  // After the pointer moved over `hwnd`: leave and hover tracking.
  void UpdateTracking(HWND hwnd, POINT screen, WPARAM keys);
  void SendLeave();
  void RestartHover(POINT screen);
  static gboolean HoverDue(gpointer self);
  // Posts the Shift and Control presses and releases that `event`'s
  // modifier state shows were missed, before the key itself (`vk`).
  void FollowModifiers(HWND target, const GdkEventKey& event, UINT vk);

  ClickTracker clicks_;
  // The press a caption or border drag would start from.
  struct Press {
    guint button = 0;
    guint32 time = 0;
    double rootX = 0;
    double rootY = 0;
  } lastPress_;
  HWND leaveTrack_ = nullptr;
  HWND hoverTrack_ = nullptr;
  DWORD hoverTimeMs_ = 400;
  POINT hoverAnchor_;
  POINT lastPointer_;
  WPARAM lastKeys_ = 0;
  guint hoverSource_ = 0;
  // Shift and Control as last reported in key messages.
  bool modifiersDown_[2] = {false, false};
};

// MK_* flags from a GDK modifier state.
WPARAM MouseKeysOf(guint state);

}  // namespace platform::gtk
