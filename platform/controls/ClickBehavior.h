// The behaviour every clickable control shares: hovered, pressed, checked,
// focused and enabled, changed by the mouse and the keyboard. A control feeds
// its input here and paints from the state; it never keeps a second copy of
// these rules.
#pragma once

namespace platform {

struct ClickState {
  bool hovered = false;
  // Held down with the pointer over it (or the Space key held).
  bool pressed = false;
  // Whether a press started here (the mouse is captured until the release).
  bool tracking = false;
  bool focused = false;
  bool enabled = true;
  // 0 clear, 1 checked.
  int checked = 0;
};

class ClickBehavior {
 public:
  // What the control must do after an input.
  enum class Outcome { kNothing, kRepaint, kClick };

  const ClickState& State() const { return state_; }
  ClickState& MutableState() { return state_; }

  // The pointer moved; `inside` tells whether it is over the control.
  Outcome PointerMoved(bool inside);
  // The pointer left the control (no capture held).
  Outcome PointerLeft();
  // The primary button went down over the control.
  Outcome ButtonDown();
  // The button came up; a click when the press started here and ends inside.
  Outcome ButtonUp(bool inside);
  // The capture was taken away during a press: the press is abandoned.
  Outcome CaptureLost();
  // Space goes down / up: the control is pressed, and clicked on release.
  Outcome SpaceDown();
  Outcome SpaceUp();
  Outcome FocusChanged(bool focused);
  Outcome EnabledChanged(bool enabled);

 private:
  ClickState state_;
  bool spaceHeld_ = false;
};

}  // namespace platform
