// EventRouter: the mouse routing of a skinned window. It finds the element
// under the cursor, sends enter and leave along the element chains, turns
// presses and releases into mouse down/up, click and drag events, bubbles
// them to the containers above, and reports each routed event to the
// window's hook. The host window owns one and feeds it its mouse messages;
// it is also usable without any window (tests, skin-view --events).
#pragma once

#include <functional>

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowTypes.h"

namespace VELL {

class Drawable;
class WindowElement;

// Event types passed with every routed event and to the hook.
enum ElementEventType {
  kEventMouseDown = 1,
  kEventMouseUp = 2,
  kEventMouseMove = 3,
  kEventEnter = 4,
  kEventLeave = 5,
  kEventHover = 6,
  kEventDragBegin = 7,
  kEventDragEnd = 8,
  kEventDrag = 9,
  kEventClick = 10,
  kEventDoubleClick = 11,
};

// What the router knows of one mouse event.
struct EventRecord {
  Drawable* target = nullptr;
  UINT flags = 0;
  int x = 0;
  int y = 0;
  UINT reserved[2] = {};
};

// What the router needs from the window that hosts the elements.
class IEventHost {
 public:
  virtual ~IEventHost();
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // Asks for hover and leave notifications of the window.
  virtual void TrackMouse() = 0;
  // Called after every delivery of an event to an element (the element-event
  // hook); the record's target is the element that just handled it.
  virtual void OnElementEvent(int type, const EventRecord& record) = 0;
};

class EventRouter {
 public:
  explicit EventRouter(IEventHost& host);

  // The window element whose tree is routed; null forgets every target.
  void SetWindow(WindowElement* window);
  // The element under `point` (client coordinates), or null.
  Drawable* FindTarget(const platform::POINT& point);

  void MouseMove(UINT flags, const platform::POINT& point);
  void LeftButtonDown(UINT flags, const platform::POINT& point);
  void LeftButtonUp(UINT flags, const platform::POINT& point);
  void DoubleClick(UINT flags, const platform::POINT& point);
  void MouseLeave();
  void MouseHover(UINT flags, const platform::POINT& point);

  // Forgets every element (before the tree is deleted).
  void Reset();

  const EventRecord& Current() const { return current_; }
  Drawable* Pressed() const { return pressed_element_; }
  bool Dragging() const { return dragging_; }

 private:
  // `element` while it is still in the routed tree, else null.
  Drawable* Alive(Drawable* element) const;
  bool IsWindowLevel(const Drawable* element) const;
  // Calls the element's handler for `type`, then the hook with the element
  // as the record's target.
  void Deliver(Drawable& element, int type, UINT flags, const platform::POINT& point);
  // Delivers to the target and, when it bubbles, to each container above it
  // below the window.
  void Route(int type, Drawable& target, UINT flags, const platform::POINT& point);
  void SendLeave(Drawable* previous, Drawable* target, UINT flags, const platform::POINT& point);
  void SendEnter(Drawable* target, UINT flags, const platform::POINT& point);

  IEventHost& host_;
  WindowElement* window_ = nullptr;
  EventRecord current_;
  EventRecord previous_;
  Drawable* pressed_element_ = nullptr;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace VELL
