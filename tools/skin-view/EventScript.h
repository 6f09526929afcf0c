// The mouse script of skin-view --events: "move X,Y; down X,Y; up X,Y;
// dblclick X,Y; hover X,Y; leave; resize W,H", steps separated by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace skinview {

enum class StepKind { kMove, kDown, kUp, kDoubleClick, kHover, kLeave, kResize };

struct ScriptStep {
  StepKind kind = StepKind::kMove;
  int x = 0;
  int y = 0;
};

// Reads a script; false with `error` naming the step that is not understood.
bool ParseEventScript(std::string_view text, std::vector<ScriptStep>* steps, std::string* error);

// Reads "W,H" (two decimal numbers); false for anything else.
bool ParsePair(std::string_view text, int* first, int* second);

}  // namespace skinview
