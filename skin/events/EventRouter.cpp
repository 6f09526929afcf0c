/*
 * Routes mouse input through a window element's tree of drawables. Each input method finds the
 * target with FindTarget and stores it in current_. MouseMove then compares it with previous_ to
 * send leave and enter along the parent chains. Presses and releases become mouse down, up, click
 * and drag events via pressed_element_ and dragging_. Route bubbles events up to the containers
 * below the window. Deliver runs the element's handler and then the host's hook. Remembered
 * elements pass through Alive before use, because handlers may change the tree.
 */
#include "skin/events/EventRouter.h"

#include "platform/window/WindowMessages.h"
#include "skin/Container.h"
#include "skin/elements/WindowElement.h"

namespace VELL {
namespace {

// The deepest enabled, visible element under the point among the children
// of `container`, last child first. The children of a hidden or disabled
// container are never targets: a disabled button does not come alive
// through its parts.
Drawable* SearchChildren(const Container& container, const platform::POINT& point) {
  const auto& children = container.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Children that are not drawables cannot be targets and are skipped.
    auto* child = dynamic_cast<Drawable*>(it->get());
    if (child == nullptr) continue;
    const bool usable = child->IsEnabled() && child->IsVisible();
    // An inner container is searched before being tested itself, so its deepest hit child wins;
    // the container is returned only when none of its children matches.
    if (auto* inner = dynamic_cast<Container*>(child); inner != nullptr && usable) {
      if (Drawable* found = SearchChildren(*inner, point)) return found;
    }
    if (child->HitTest(point) && usable) return child;
  }
  return nullptr;
}

// Depth-first search by identity through the whole tree, so each call costs time in proportion to
// the tree's size.
bool Holds(const Element& root, const Element* wanted) {
  if (&root == wanted) return true;
  for (const auto& child : root.Children())
    if (Holds(*child, wanted)) return true;
  return false;
}

}  // namespace

IEventHost::~IEventHost() = default;

// Only a reference is kept, so the host must outlive the router.
EventRouter::EventRouter(IEventHost& host) : host_(host) {}

void EventRouter::SetWindow(WindowElement* window) {
  // Reset also clears window_, so the new window must be stored after it.
  Reset();
  window_ = window;
}

void EventRouter::Reset() {
  window_ = nullptr;
  current_ = previous_ = EventRecord{};
  pressed_element_ = nullptr;
  pressed_ = dragging_ = false;
}

Drawable* EventRouter::FindTarget(const platform::POINT& point) {
  if (window_ == nullptr) return nullptr;
  if (Drawable* found = SearchChildren(*window_, point)) return found;
  // The window itself is a target only when no child matches; only enabled is checked here, not
  // visible.
  if (window_->HitTest(point) && window_->IsEnabled()) return window_;
  return nullptr;
}

Drawable* EventRouter::Alive(Drawable* element) const {
  // Actions may replace a button's parts while an event is routed; an
  // element remembered from an earlier event is used only while it is
  // still in the tree.
  if (element == nullptr || window_ == nullptr) return nullptr;
  return Holds(*window_, element) ? element : nullptr;
}

// Stops the enter, leave and bubble chains below the window; it matches the routed window and any
// other window element met on the way up.
bool EventRouter::IsWindowLevel(const Drawable* element) const {
  return element == window_ || dynamic_cast<const WindowElement*>(element) != nullptr;
}

void EventRouter::Deliver(Drawable& element, int type, UINT flags, const platform::POINT& point) {
  switch (type) {
    case kEventMouseDown: element.OnMouseDown(flags, point); break;
    case kEventMouseUp: element.OnMouseUp(flags, point); break;
    case kEventMouseMove: element.OnMouseMove(flags, point); break;
    case kEventEnter: element.OnMouseEnter(flags, point); break;
    case kEventLeave: element.OnMouseLeave(flags, point); break;
    case kEventHover: element.OnMouseHover(flags, point); break;
    case kEventDragBegin: element.OnDragBegin(flags, point); break;
    case kEventDragEnd: element.OnDragEnd(flags, point); break;
    case kEventDrag: element.OnDrag(flags, point); break;
    case kEventClick: element.OnClick(flags, point); break;
    case kEventDoubleClick: element.OnDoubleClick(flags, point); break;
    // An unknown type returns before the hook, so the hook sees only events that reached a
    // handler.
    default: return;
  }
  host_.OnElementEvent(type, EventRecord{&element, flags, point.x, point.y});
}

void EventRouter::Route(int type, Drawable& target, UINT flags, const platform::POINT& point) {
  Deliver(target, type, flags, point);
  // BubbleEvent is read after the target's handler runs, so that handler can decide whether
  // bubbling happens.
  if (!target.BubbleEvent()) return;
  // Each ancestor is found after the one below has handled the event, so
  // parts an ancestor replaces are never reached.
  for (Container* up = target.ParentContainer(); up != nullptr && !IsWindowLevel(up); up = up->ParentContainer())
    Deliver(*up, type, flags, point);
}

void EventRouter::SendLeave(Drawable* previous, Drawable* target, UINT flags, const platform::POINT& point) {
  // Leaving for a child keeps the elements that still hold the cursor
  // entered; any other move leaves the whole previous chain.
  const bool all = target == nullptr || target->Parent() != previous;
  for (Drawable* element = previous; element != nullptr && !IsWindowLevel(element);
       element = element->ParentContainer()) {
    if (all || !element->HitTest(point)) Deliver(*element, kEventLeave, flags, point);
  }
}

void EventRouter::SendEnter(Drawable* target, UINT flags, const platform::POINT& point) {
  for (Drawable* element = target; element != nullptr && !IsWindowLevel(element);
       element = element->ParentContainer()) {
    // Elements already in mouse state 1 are skipped, so an element that kept the cursor is not
    // entered twice.
    if (element->HitTest(point) && element->MouseState() != 1) Deliver(*element, kEventEnter, flags, point);
  }
}

void EventRouter::MouseMove(UINT flags, const platform::POINT& point) {
  // Called on every move so the host keeps asking for hover and leave notices.
  host_.TrackMouse();
  Drawable* target = FindTarget(point);
  current_ = EventRecord{target, flags, point.x, point.y};
  Drawable* previous = Alive(previous_.target);
  if (target != previous) {
    if (previous != nullptr) SendLeave(previous, target, flags, point);
    if (target != nullptr) SendEnter(target, flags, point);
  }
  // Refreshed here so a pressed element removed from the tree gets no more drag events.
  pressed_element_ = Alive(pressed_element_);
  // While the left button is held, no mouse-move is routed. A drag starts only if the pressed
  // element allows Drag, and the capture is taken before DragBegin.
  if ((flags & MK_LBUTTON) != 0) {
    if (dragging_) {
      if (pressed_element_ != nullptr) Deliver(*pressed_element_, kEventDrag, flags, point);
    } else if (pressed_element_ != nullptr && pressed_element_->Drag()) {
      host_.CaptureMouse();
      dragging_ = true;
      Deliver(*pressed_element_, kEventDragBegin, flags, point);
    }
  } else if (target != nullptr && Alive(target) != nullptr) {
    pressed_ = false;
    Route(kEventMouseMove, *target, flags, point);
  }
  // Stored last so the next move compares against this one's target.
  previous_ = current_;
}

void EventRouter::LeftButtonDown(UINT flags, const platform::POINT& point) {
  Drawable* target = FindTarget(point);
  current_ = EventRecord{target, flags, point.x, point.y};
  // A press on no element leaves the press state from any earlier press untouched.
  if (target == nullptr) return;
  pressed_ = true;
  pressed_element_ = target;
  Route(kEventMouseDown, *target, flags, point);
}

void EventRouter::LeftButtonUp(UINT flags, const platform::POINT& point) {
  Drawable* target = FindTarget(point);
  current_ = EventRecord{target, flags, point.x, point.y};
  Drawable* pressed = Alive(pressed_element_);
  // The lambda runs only for a live, draggable element that is being dragged. It releases the
  // capture, sends DragEnd, and yields true when the release is off that element, which then gets
  // no mouse up or click.
  const bool finish_here = dragging_ && pressed != nullptr && pressed->Drag() && [&] {
    host_.ReleaseMouse();
    Deliver(*pressed, kEventDragEnd, flags, point);
    return target != pressed;
  }();
  // Clearing dragging_ here lets the release be routed as an ordinary mouse up.
  if (dragging_ && pressed == nullptr) {
    // The dragged element went away during the drag.
    host_.ReleaseMouse();
    dragging_ = false;
  }
  if (!finish_here && target != nullptr) {
    host_.ReleaseMouse();
    Route(kEventMouseUp, *target, flags, point);
    // A click needs the press and the release on the same element.
    if (!dragging_ && target == pressed && Alive(target) != nullptr) Route(kEventClick, *target, flags, point);
  }
  // Cleared on every path, so each release ends the press and any drag.
  pressed_ = false;
  pressed_element_ = nullptr;
  dragging_ = false;
}

void EventRouter::DoubleClick(UINT flags, const platform::POINT& point) {
  Drawable* target = FindTarget(point);
  current_ = EventRecord{target, flags, point.x, point.y};
  // Routed without touching the press state, so a double click neither starts nor ends a press.
  if (target != nullptr) Route(kEventDoubleClick, *target, flags, point);
}

void EventRouter::MouseLeave() {
  Drawable* last = Alive(current_.target);
  // Replays the last recorded flags and point, since a leave notice carries none of its own.
  for (Drawable* element = last; element != nullptr && !IsWindowLevel(element); element = element->ParentContainer())
    Deliver(*element, kEventLeave, current_.flags, platform::POINT{current_.x, current_.y});
  // Both records are emptied, so the next move enters its whole chain afresh.
  current_ = previous_ = EventRecord{};
}

void EventRouter::MouseHover(UINT flags, const platform::POINT& point) {
  Drawable* target = FindTarget(point);
  // Unlike the other inputs, hover does not update current_.
  if (target != nullptr) Route(kEventHover, *target, flags, point);
}

}  // namespace VELL
