// The click behaviour shared by every drawn control, as sequences of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ClickBehavior.h"

namespace platform {
namespace {

using Outcome = ClickBehavior::Outcome;

// One input of a sequence: "down", "up-in", "up-out", "move-in", "move-out",
// "leave", "space-down", "space-up", "blur", "disable", "lost".
Outcome Feed(ClickBehavior& b, const std::string& input) {
  if (input == "down") return b.ButtonDown();
  if (input == "up-in") return b.ButtonUp(true);
  if (input == "up-out") return b.ButtonUp(false);
  if (input == "move-in") return b.PointerMoved(true);
  if (input == "move-out") return b.PointerMoved(false);
  if (input == "leave") return b.PointerLeft();
  if (input == "space-down") return b.SpaceDown();
  if (input == "space-up") return b.SpaceUp();
  if (input == "blur") return b.FocusChanged(false);
  if (input == "disable") return b.EnabledChanged(false);
  if (input == "lost") return b.CaptureLost();
  ADD_FAILURE() << "unknown input " << input;
  return Outcome::kNothing;
}

TEST(ClickBehaviorTest, ClicksOnlyWhenThePressEndsInside) {
  struct Case {
    std::vector<std::string> inputs;
    int clicks;
  };
  const Case cases[] = {
      {{"move-in", "down", "up-in"}, 1},
      {{"down", "move-out", "up-out"}, 0},           // pressed inside, released outside
      {{"down", "move-out", "move-in", "up-in"}, 1},  // came back before the release
      {{"up-in"}, 0},                                // a release without a press here
      {{"down", "lost", "up-in"}, 0},                // the capture went elsewhere
      {{"disable", "down", "up-in"}, 0},
      {{"space-down", "space-up"}, 1},
      {{"space-down", "blur", "space-up"}, 0},
      {{"down", "space-down", "up-in"}, 1},  // Space during a mouse press does nothing more
  };
  for (const Case& c : cases) {
    ClickBehavior behavior;
    int clicks = 0;
    for (const std::string& input : c.inputs) clicks += Feed(behavior, input) == Outcome::kClick ? 1 : 0;
    std::string name;
    for (const std::string& input : c.inputs) name += input + " ";
    EXPECT_EQ(clicks, c.clicks) << name;
    EXPECT_FALSE(behavior.State().pressed) << name;
  }
}

TEST(ClickBehaviorTest, PressedFollowsThePointerWhileTracking) {
  ClickBehavior behavior;
  behavior.ButtonDown();
  EXPECT_TRUE(behavior.State().pressed);
  EXPECT_EQ(behavior.PointerMoved(false), Outcome::kRepaint);
  EXPECT_FALSE(behavior.State().pressed);
  EXPECT_EQ(behavior.PointerLeft(), Outcome::kNothing);  // captured: no leave while tracking
  EXPECT_EQ(behavior.PointerMoved(true), Outcome::kRepaint);
  EXPECT_TRUE(behavior.State().pressed && behavior.State().hovered);
  EXPECT_EQ(behavior.PointerMoved(true), Outcome::kNothing);  // nothing changed: no repaint
}

}  // namespace
}  // namespace platform
