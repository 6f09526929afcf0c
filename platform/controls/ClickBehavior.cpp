/*
 * Turns mouse, Space, focus and enable events into changes of one ClickState, and tells the
 * control whether to repaint or to click. A mouse press sets tracking, and later moves update
 * pressed until ButtonUp or CaptureLost. A Space press runs on its own in spaceHeld_ and is
 * refused while the mouse tracks. Disabling drops every transient flag, so no press survives it.
 */
#include "platform/controls/ClickBehavior.h"

namespace platform {

ClickBehavior::Outcome ClickBehavior::PointerMoved(bool inside) {
  if (!state_.enabled) return Outcome::kNothing;
  // While a press is tracked, pressed follows the pointer: dragging out shows the button up and
  // coming back shows it down. Otherwise pressed is left as is, for example while Space holds it.
  bool pressed = state_.tracking ? inside : state_.pressed;
  if (state_.hovered == inside && state_.pressed == pressed) return Outcome::kNothing;
  state_.hovered = inside;
  state_.pressed = pressed;
  return Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::PointerLeft() {
  if (!state_.hovered || state_.tracking) return Outcome::kNothing;
  state_.hovered = false;
  return Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::ButtonDown() {
  if (!state_.enabled) return Outcome::kNothing;
  state_.tracking = true;
  state_.pressed = true;
  state_.hovered = true;
  return Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::ButtonUp(bool inside) {
  if (!state_.tracking) return Outcome::kNothing;
  // Pressed already reflects the last move being inside, but the release point is checked as well.
  const bool clicked = state_.pressed && inside && state_.enabled;
  state_.tracking = false;
  state_.pressed = false;
  state_.hovered = inside;
  return clicked ? Outcome::kClick : Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::CaptureLost() {
  if (!state_.tracking) return Outcome::kNothing;
  state_.tracking = false;
  state_.pressed = false;
  return Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::SpaceDown() {
  // spaceHeld_ drops key repeats, so one hold gives one click.
  if (!state_.enabled || spaceHeld_ || state_.tracking) return Outcome::kNothing;
  spaceHeld_ = true;
  state_.pressed = true;
  return Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::SpaceUp() {
  if (!spaceHeld_) return Outcome::kNothing;
  spaceHeld_ = false;
  state_.pressed = false;
  return state_.enabled ? Outcome::kClick : Outcome::kRepaint;
}

ClickBehavior::Outcome ClickBehavior::FocusChanged(bool focused) {
  bool changed = state_.focused != focused;
  state_.focused = focused;
  if (!focused && spaceHeld_) {
    // NOTE: a key held while the focus moves away never clicks.
    spaceHeld_ = false;
    state_.pressed = false;
    changed = true;
  }
  return changed ? Outcome::kRepaint : Outcome::kNothing;
}

ClickBehavior::Outcome ClickBehavior::EnabledChanged(bool enabled) {
  if (state_.enabled == enabled) return Outcome::kNothing;
  state_.enabled = enabled;
  if (!enabled) {
    state_.hovered = state_.pressed = state_.tracking = spaceHeld_ = false;
  }
  return Outcome::kRepaint;
}

}  // namespace platform
