// Reading the mouse scripts of skin-view --events.
#include <gtest/gtest.h>

#include "tools/skin-view/EventScript.h"

namespace {

using skinview::StepKind;

// The script mixes blanks around the semicolons and ends with one, so blanks and an empty last
// step must be ignored; seven steps come back, one of each kind, in script order.
TEST(EventScript, ReadsEveryStepKind) {
  std::vector<skinview::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(skinview::ParseEventScript("move 1,2; down 3,4;up 5,6 ; dblclick 7,8; hover 9,10; leave; resize 300,200;",
                                         &steps, &error))
      << error;
  ASSERT_EQ(steps.size(), 7u);
  const StepKind kinds[] = {StepKind::kMove,  StepKind::kDown,  StepKind::kUp,    StepKind::kDoubleClick,
                            StepKind::kHover, StepKind::kLeave, StepKind::kResize};
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].kind, kinds[i]) << i;
  EXPECT_EQ(steps[1].x, 3);
  EXPECT_EQ(steps[1].y, 4);
  // For resize, x and y carry the width and height (300, 200) instead of a point.
  EXPECT_EQ(steps[6].x, 300);
  EXPECT_EQ(steps[6].y, 200);
}

// Each bad step follows a valid "move 0,0", so the error must name the failing step's own text.
// The cases are a missing number, an unknown verb, numbers on leave, letters, a third number and
// an empty first number.
TEST(EventScript, RejectsWhatItCannotReadAndNamesTheStep) {
  for (const char* bad : {"move 1", "click 1,2", "leave 3,4", "down a,b", "move 1,2,3", "up ,5"}) {
    std::vector<skinview::ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(skinview::ParseEventScript(std::string("move 0,0; ") + bad, &steps, &error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

}  // namespace
