// GDK input events as our mouse and keyboard messages.
#include "platform/display/gtk/InputRouter.h"

#include <gdk/gdkkeysyms.h>

#include <cstdlib>
#include <iterator>

#include "platform/display/gtk/KeyCodes.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform::gtk {
namespace {

// Half the side of the square the pointer may wander in while hovering.
constexpr int kHoverSlack = 2;

// Disabled windows, and windows inside a disabled one, get no input.
bool AcceptsInput(HWND hwnd) {
  // Walks up through the parents, so a button inside a disabled dialog gets no input.
  for (; hwnd; hwnd = GetParent(hwnd))
    if (!IsWindowEnabled(hwnd)) return false;
  return true;
}

// The down, up and double-click messages of one mouse button, and its MK_* flag.
struct ButtonMessages {
  UINT down, up, doubleClick;
  WPARAM key;
};

// The messages of a GDK button (1 left, 2 middle, 3 right); null for others.
const ButtonMessages* MessagesOf(guint button) {
  // Static, so the returned pointers stay valid after the call.
  static constexpr ButtonMessages kLeft{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
  static constexpr ButtonMessages kMiddle{WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON};
  static constexpr ButtonMessages kRight{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
  switch (button) {
    case 1:
      return &kLeft;
    case 2:
      return &kMiddle;
    case 3:
      return &kRight;
    default:
      return nullptr;
  }
}

POINT ScreenPoint(double rootX, double rootY) {
  // Root coordinates are truncated toward zero, so 10.7 becomes 10.
  return POINT{static_cast<LONG>(rootX), static_cast<LONG>(rootY)};
}

// x goes in the low word and y in the high word.
LPARAM PointParam(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

// Only the three buttons, Shift and Control are mapped; Alt has no MK_* flag here.
WPARAM MouseKeysOf(guint state) {
  WPARAM keys = 0;
  if (state & GDK_BUTTON1_MASK) keys |= MK_LBUTTON;
  if (state & GDK_BUTTON2_MASK) keys |= MK_MBUTTON;
  if (state & GDK_BUTTON3_MASK) keys |= MK_RBUTTON;
  if (state & GDK_SHIFT_MASK) keys |= MK_SHIFT;
  if (state & GDK_CONTROL_MASK) keys |= MK_CONTROL;
  return keys;
}

InputRouter::InputRouter() = default;

InputRouter::~InputRouter() {
  // Removes a pending hover timer, so that HoverDue never runs on a destroyed router.
  if (hoverSource_) g_source_remove(hoverSource_);
}

HWND InputRouter::Target(TopLevelWindow& top, POINT screen, POINT* local) const {
  // The capturing window gets every mouse event, even outside itself, with the point in its own
  // client coordinates (possibly negative).
  if (HWND capture = GetCapture()) {
    *local = screen;
    ScreenToClient(capture, local);
    return capture;
  }
  POINT client = screen;
  ScreenToClient(top.hwnd(), &client);
  // Without capture, the deepest child under the point gets the event, found from the top-level's
  // client coordinates.
  return ChildWindowFromPointDeep(top.hwnd(), client, local);
}

bool InputRouter::OnButton(TopLevelWindow& top, const GdkEventButton& event) {
  const ButtonMessages* messages = MessagesOf(event.button);
  // Only the left, middle and right buttons are handled. GDK's own double-press events are
  // ignored, because ClickTracker decides what a double click is. Returning true stops GTK from
  // handling the event further.
  if (!messages || (event.type != GDK_BUTTON_PRESS && event.type != GDK_BUTTON_RELEASE)) return true;
  POINT screen = ScreenPoint(event.x_root, event.y_root);
  POINT local;
  HWND target = Target(top, screen, &local);
  if (!target || !AcceptsInput(target)) return true;
  WPARAM keys = MouseKeysOf(event.state);
  if (event.type == GDK_BUTTON_RELEASE) {
    // GDK's state is the one before the event, so the released button's flag is removed. A left
    // release with Shift held has BUTTON1 and SHIFT, which gives MK_SHIFT alone.
    PostMessage(target, messages->up, keys & ~messages->key, PointParam(local));
    return true;
  }
  // Kept for BeginMoveOrSize, which hands this press to the window manager.
  lastPress_ = Press{event.button, event.time, event.x_root, event.y_root};
  bool wantsDouble = (GetClassStyle(target) & CS_DBLCLKS) != 0;
  // A press is paired into a double click only for classes with CS_DBLCLKS; ClickTracker compares
  // it with the previous press.
  bool isDouble =
      clicks_.Press(target, wantsDouble, static_cast<int>(event.button), screen.x, screen.y, event.time);
  // Under capture everything counts as client area; otherwise the window's own hit test decides.
  LRESULT hit = GetCapture() ? HTCLIENT : SendMessage(target, WM_NCHITTEST, 0, PointParam(screen));
  // Only a left press is reported as non-client, with the hit code and screen coordinates. Other
  // buttons fall through as client messages.
  if (hit != HTCLIENT && event.button == 1) {
    PostMessage(target, isDouble ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit),
                PointParam(screen));
    return true;
  }
  // The state before the press lacks this button, so its flag is added.
  PostMessage(target, isDouble ? messages->doubleClick : messages->down, keys | messages->key,
              PointParam(local));
  return true;
}

bool InputRouter::OnMotion(TopLevelWindow& top, const GdkEventMotion& event) {
  POINT screen = ScreenPoint(event.x_root, event.y_root);
  POINT local;
  HWND target = Target(top, screen, &local);
  if (!target) return true;
  WPARAM keys = MouseKeysOf(event.state);
  // Under capture the captured window always gets WM_MOUSEMOVE. Otherwise disabled windows get
  // nothing, and the hit test drives WM_SETCURSOR.
  if (!GetCapture()) {
    if (!AcceptsInput(target)) return true;
    LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, PointParam(screen));
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                MAKELPARAM(static_cast<int>(hit), WM_MOUSEMOVE));
    if (hit != HTCLIENT) {
      // Over a frame or caption no WM_MOUSEMOVE is posted, and tracking behaves as if the pointer
      // left every window.
      UpdateTracking(nullptr, screen, keys);
      return true;
    }
  }
  PostMessage(target, WM_MOUSEMOVE, keys, PointParam(local));
  UpdateTracking(target, screen, keys);
  return true;
}

bool InputRouter::OnScroll(TopLevelWindow& top, const GdkEventScroll& event) {
  int delta = 0;
  if (event.direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
  if (event.direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
  // Smooth scrolling is scaled and negated, so a delta_y of 0.5 gives -WHEEL_DELTA/2. Left and
  // right scrolling leave delta at 0 and are dropped.
  if (event.direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-event.delta_y * WHEEL_DELTA);
  if (delta == 0) return true;
  POINT screen = ScreenPoint(event.x_root, event.y_root);
  POINT local;
  HWND target = GetFocus();
  // The focus window gets the wheel when it lies in this top-level; otherwise the window under the
  // pointer gets it.
  if (!target || GetTopLevelWindow(target) != top.hwnd()) target = Target(top, screen, &local);
  if (target && AcceptsInput(target))
    PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeysOf(event.state)), delta),
                PointParam(screen));
  return true;
}

bool InputRouter::OnLeave(TopLevelWindow&, const GdkEventCrossing& event) {
  // NOTE: while a button is held the pointer is grabbed and the window keeps
  // getting motion events; the leave that matters comes with the release.
  if (event.mode != GDK_CROSSING_NORMAL && event.mode != GDK_CROSSING_UNGRAB) return false;
  // A captured window keeps its input, so no leave is sent. Otherwise tracking runs as if the
  // pointer left every window, at the last known point.
  if (!GetCapture()) UpdateTracking(nullptr, lastPointer_, 0);
  // Returns false so that GTK goes on handling the crossing.
  return false;
}

HWND InputRouter::KeyTarget(TopLevelWindow& top) {
  HWND target = GetFocus();
  // Falls back to the top-level itself, and gives null when the chosen window is disabled.
  if (!target || GetTopLevelWindow(target) != top.hwnd()) target = top.hwnd();
  return AcceptsInput(target) ? target : nullptr;
}

bool InputRouter::OnKey(TopLevelWindow& top, const GdkEventKey& event) {
  HWND target = KeyTarget(top);
  if (!target) return true;
  UINT vk = VirtualKeyOf(event.keyval);
  bool alt = (event.state & GDK_MOD1_MASK) != 0;
  bool control = (event.state & GDK_CONTROL_MASK) != 0;
  // Repeat count 1 in the low word, and the low byte of the hardware keycode in bits 16 to 23.
  LPARAM flags = 1 | (static_cast<LPARAM>(event.hardware_keycode & 0xFF) << 16);
  FollowModifiers(target, event, vk);
  if (event.type == GDK_KEY_RELEASE) {
    gtk_im_context_filter_keypress(top.inputMethod(), const_cast<GdkEventKey*>(&event));
    // Bits 30 and 31 mark a key that was down and is now released. Alt selects the WM_SYS*
    // variants.
    if (vk) PostMessage(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, flags | (LPARAM{3} << 30));
    return true;
  }
  if (vk) PostMessage(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, flags);
  // The keys with a meaning of their own in dialogs and edits, and shortcuts,
  // bypass the input method.
  gunichar character = 0;
  // These four keys give fixed characters whatever modifiers are held. Other keys give no WM_CHAR
  // under Control or Alt, and otherwise go to the input method first.
  switch (event.keyval) {
    case GDK_KEY_Escape:
      character = 0x1B;
      break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      character = '\r';
      break;
    case GDK_KEY_BackSpace:
      character = 0x08;
      break;
    case GDK_KEY_Tab:
      character = '\t';
      break;
    default:
      if (!control && !alt &&
          gtk_im_context_filter_keypress(top.inputMethod(), const_cast<GdkEventKey*>(&event)))
        return true;  // the characters come through OnText
      character = control || alt ? 0 : gdk_keyval_to_unicode(event.keyval);
  }
  // Keys without a virtual-key code (vk 0) can still produce a WM_CHAR.
  if (character) PostMessage(target, WM_CHAR, character, flags);
  return true;
}

void InputRouter::FollowModifiers(HWND target, const GdkEventKey& event, UINT vk) {
  struct Modifier {
    guint mask;
    UINT vk;
  };
  static constexpr Modifier kModifiers[] = {{GDK_SHIFT_MASK, VK_SHIFT}, {GDK_CONTROL_MASK, VK_CONTROL}};
  for (size_t i = 0; i < std::size(kModifiers); ++i) {
    bool& reported = modifiersDown_[i];
    // A press or release of the modifier itself only records its state.
    if (vk == kModifiers[i].vk) {
      reported = event.type == GDK_KEY_PRESS;
      continue;
    }
    // The state GDK gives with a key is the one before it: a Shift pressed
    // or let go while another program or a native widget had the keyboard
    // is made up here, so that GetKeyState in dialogs agrees with it.
    bool down = (event.state & kModifiers[i].mask) != 0;
    // For example, Shift let go while another program had the keyboard: the next key arrives
    // without SHIFT while reported is true, so a Shift key-up is posted before that key's own
    // message.
    if (down == reported) continue;
    reported = down;
    PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, kModifiers[i].vk, down ? 1 : 1 | (LPARAM{3} << 30));
  }
}

void InputRouter::OnText(TopLevelWindow& top, const char* utf8) {
  HWND target = KeyTarget(top);
  // Invalid UTF-8 is dropped whole; each code point becomes one WM_CHAR with lParam 1.
  if (!target || !g_utf8_validate(utf8, -1, nullptr)) return;
  for (const char* p = utf8; *p; p = g_utf8_next_char(p)) PostMessage(target, WM_CHAR, g_utf8_get_char(p), 1);
}

bool InputRouter::Track(const TRACKMOUSEEVENT& track) {
  if (track.dwFlags & TME_CANCEL) {
    // A cancel clears tracking only when it names the window being tracked.
    if ((track.dwFlags & TME_LEAVE) && leaveTrack_ == track.hwndTrack) leaveTrack_ = nullptr;
    if ((track.dwFlags & TME_HOVER) && hoverTrack_ == track.hwndTrack) hoverTrack_ = nullptr;
    return true;
  }
  if (track.dwFlags & TME_LEAVE) leaveTrack_ = track.hwndTrack;
  if (track.dwFlags & TME_HOVER) {
    hoverTrack_ = track.hwndTrack;
    // HOVER_DEFAULT means 400 ms. The timer restarts from the last known pointer position.
    hoverTimeMs_ = track.dwHoverTime == HOVER_DEFAULT ? 400 : track.dwHoverTime;
    RestartHover(lastPointer_);
  }
  return true;
}

void InputRouter::UpdateTracking(HWND hwnd, POINT screen, WPARAM keys) {
  lastPointer_ = screen;
  lastKeys_ = keys;
  // Called on every motion with the window under the pointer, or null. Leave fires once the
  // pointer is off the tracked window, and hover is dropped there.
  if (leaveTrack_ && leaveTrack_ != hwnd) SendLeave();
  if (hoverTrack_ && hoverTrack_ != hwnd) hoverTrack_ = nullptr;
  // Moving more than kHoverSlack from the anchor restarts the timer. From (100, 100), a move to
  // (103, 100) restarts it; a move to (102, 102) does not.
  if (hoverTrack_ && (std::abs(screen.x - hoverAnchor_.x) > kHoverSlack ||
                      std::abs(screen.y - hoverAnchor_.y) > kHoverSlack))
    RestartHover(screen);
}

void InputRouter::SendLeave() {
  HWND left = leaveTrack_;
  // Cleared before posting, so each request yields one WM_MOUSELEAVE; another TrackMouseEvent is
  // needed to track again.
  leaveTrack_ = nullptr;
  PostMessage(left, WM_MOUSELEAVE, 0, 0);
}

void InputRouter::RestartHover(POINT screen) {
  hoverAnchor_ = screen;
  // A pending timer is replaced, so at most one hover timer exists at a time.
  if (hoverSource_) g_source_remove(hoverSource_);
  hoverSource_ = g_timeout_add(hoverTimeMs_, &InputRouter::HoverDue, this);
}

gboolean InputRouter::HoverDue(gpointer data) {
  auto* self = static_cast<InputRouter*>(data);
  // Returning G_SOURCE_REMOVE ends the source, so its id is zeroed and not removed again later.
  // Hover tracking ends after one WM_MOUSEHOVER.
  self->hoverSource_ = 0;
  if (HWND hwnd = self->hoverTrack_) {
    self->hoverTrack_ = nullptr;
    POINT local = self->lastPointer_;
    ScreenToClient(hwnd, &local);
    PostMessage(hwnd, WM_MOUSEHOVER, self->lastKeys_, PointParam(local));
  }
  return G_SOURCE_REMOVE;
}

void InputRouter::BeginMoveOrSize(TopLevelWindow& top, LRESULT hitTest) {
  // The window manager takes the pointer over: the release of this press
  // never reaches us, so nothing of ours may wait for it.
  ReleaseCapture();
  // Reset so that the next press is not paired with the one before the drag.
  clicks_.Reset();
  top.BeginMoveOrSize(hitTest, static_cast<gint>(lastPress_.button), lastPress_.rootX, lastPress_.rootY,
                      lastPress_.time);
}

void InputRouter::Forget(HWND hwnd) {
  if (leaveTrack_ == hwnd) leaveTrack_ = nullptr;
  if (hoverTrack_ == hwnd) hoverTrack_ = nullptr;
  // Also resets click tracking, so presses on a window that is going away cannot pair with later
  // ones.
  clicks_.Reset();
}

}  // namespace platform::gtk
