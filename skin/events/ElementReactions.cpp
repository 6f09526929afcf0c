// How each kind of element reacts to the mouse events routed to it.
#include <algorithm>
#include <cstdint>

#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"
#include "skin/HostHandle.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/elements/WindowElement.h"

namespace VELL {

void Drawable::OnMouseDown(UINT, const platform::POINT&) {
  SetMouseState(2);
  RunActions("OnMouseDown");
}

void Drawable::OnMouseUp(UINT, const platform::POINT&) {
  SetMouseState(mouse_inside_ ? 1 : 0);
  RunActions("OnMouseUp");
}

void Drawable::OnMouseMove(UINT, const platform::POINT&) {}

void Drawable::OnMouseEnter(UINT, const platform::POINT&) {
  mouse_inside_ = true;
  SetMouseState(1);
  RunActions("OnMouseEnter");
}

void Drawable::OnMouseLeave(UINT, const platform::POINT&) {
  mouse_inside_ = false;
  SetMouseState(0);
  RunActions("OnMouseLeave");
}

// NOTE: the trigger name is spelled this way in every skin document.
void Drawable::OnMouseHover(UINT, const platform::POINT&) { RunActions("OnMOuseHover"); }

void Drawable::OnClick(UINT, const platform::POINT&) {
  RunActions("OnClick");
  DoCommand(command_);
}

void Drawable::OnDoubleClick(UINT, const platform::POINT&) { RunActions("OnDoubleClick"); }
void Drawable::OnDragBegin(UINT, const platform::POINT&) { RunActions("OnDragBegin"); }
void Drawable::OnDrag(UINT, const platform::POINT&) {}
void Drawable::OnDragEnd(UINT, const platform::POINT&) { RunActions("OnDragEnd"); }

// A checked check button keeps its pressed look while the mouse passes.
void ButtonElement::OnMouseEnter(UINT flags, const platform::POINT& point) {
  if (type_ == 1 && checked_) return;
  Container::OnMouseEnter(flags, point);
}

void ButtonElement::OnMouseLeave(UINT flags, const platform::POINT& point) {
  if (type_ == 1 && checked_) return;
  Container::OnMouseLeave(flags, point);
}

namespace {

// A top-level host window, or null for none or a child window (which the
// system cannot move or maximise by its caption).
HWND TopLevelHost(HWND host) {
  host = LiveWindow(host);
  if (host == nullptr || (platform::GetWindowLong(host, GWL_STYLE) & WS_CHILD) != 0) return nullptr;
  return host;
}

LPARAM ScreenPoint(HWND host, const platform::POINT& point) {
  platform::POINT screen = point;
  platform::ClientToScreen(host, &screen);
  return MAKELPARAM(screen.x, screen.y);
}

}  // namespace

void WindowElement::OnMouseDown(UINT flags, const platform::POINT& point) {
  Container::OnMouseDown(flags, point);
  // A press on the background drags the window, as on a caption.
  if (!moved_) return;
  if (HWND host = TopLevelHost(m_hHostWnd))
    platform::PostMessage(host, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), ScreenPoint(host, point));
}

void WindowElement::OnDoubleClick(UINT flags, const platform::POINT& point) {
  Container::OnDoubleClick(flags, point);
  // A double click on the background maximises or restores, as on a caption.
  if (!resize_) return;
  if (HWND host = TopLevelHost(m_hHostWnd))
    platform::PostMessage(host, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(HTCAPTION), ScreenPoint(host, point));
}

void SliderElement::OnMouseDown(UINT flags, const platform::POINT& point) {
  Container::OnMouseDown(flags, point);
  MoveThumb(point);
}

void SliderElement::OnDrag(UINT flags, const platform::POINT& point) {
  Container::OnDrag(flags, point);
  MoveThumb(point);
}

void SliderElement::MoveThumb(const platform::POINT& point) {
  // The thumb's centre follows the point along the track; the value is its
  // place on the track scaled to Max, in whole steps.
  const Rect track = AbsoluteRect();
  const int length = std::max(0, WrapSub(vertical_ ? track.Height() : track.Width(), thumb_size_));
  const int offset = WrapSub(WrapSub(vertical_ ? point.y : point.x, vertical_ ? track.top : track.left), thumb_size_ / 2);
  const int along = std::clamp(offset, 0, length);
  int64_t value = length > 0 ? static_cast<int64_t>(along) * std::max(0, max_) / length : 0;
  if (step_ > 1) value = (value + step_ / 2) / step_ * step_;
  current_ = static_cast<int>(std::min<int64_t>(value, std::max(0, max_)));
  const int placed = max_ > 0 ? static_cast<int>(static_cast<int64_t>(current_) * length / max_) : 0;
  thumb_x_ = vertical_ ? 0 : placed;
  thumb_y_ = vertical_ ? placed : 0;
  Invalidate();
}

}  // namespace VELL
