// Placeholder until input routing lands: the router finds nothing.
#include "skin/events/EventRouter.h"

namespace VELL {

IEventHost::~IEventHost() = default;
EventRouter::EventRouter(IEventHost& host) : host_(host) {}
// Stores the window without clearing the recorded events or the press state.
void EventRouter::SetWindow(WindowElement* window) { window_ = window; }
// No element is ever found, so callers always get null.
Drawable* EventRouter::FindTarget(const platform::POINT&) { return nullptr; }
// Every mouse input is ignored: no handler, hook, capture or tracking call is made.
void EventRouter::MouseMove(UINT, const platform::POINT&) {}
void EventRouter::LeftButtonDown(UINT, const platform::POINT&) {}
void EventRouter::LeftButtonUp(UINT, const platform::POINT&) {}
void EventRouter::DoubleClick(UINT, const platform::POINT&) {}
void EventRouter::MouseLeave() {}
void EventRouter::MouseHover(UINT, const platform::POINT&) {}
// Reset still clears every field, so Current, Pressed and Dragging report an empty state.
void EventRouter::Reset() {
  window_ = nullptr;
  current_ = previous_ = EventRecord{};
  pressed_element_ = nullptr;
  pressed_ = dragging_ = false;
}

}  // namespace VELL
