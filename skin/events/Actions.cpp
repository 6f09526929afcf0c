// Actions: a style's "when this happens, set that property" rules, and the
// state changes that fire them.
#include "skin/Drawable.h"
#include "skin/StyleText.h"

namespace VELL {
namespace {

constexpr const char* kMouseStateTriggers[] = {"MouseNormal", "MouseHover", "MousePress"};

}  // namespace

void Drawable::RunActions(const char* trigger) {
  const int32_t key = HashText(trigger);
  // An action may apply a style that appends actions: walk by index over
  // the actions there were when the trigger fired, on copies.
  const size_t count = actions_.size();
  for (size_t i = 0; i < count && i < actions_.size(); ++i) {
    if (actions_[i].key != key) continue;
    const _PropertyPair action = actions_[i];
    SetProperty(action.property, action.value);
    Invalidate();
  }
}

void Drawable::SetMouseState(int state) {
  mouse_state_ = state;
  if (state >= 0 && state <= 2) RunActions(kMouseStateTriggers[state]);
}

void Drawable::SetEnable(bool enable) {
  enable_ = enable;
  RunActions(enable ? "Enable" : "Disable");
}

}  // namespace VELL
