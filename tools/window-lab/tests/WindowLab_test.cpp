// window-lab end to end on a private X server: real pointer input through
// the X server (xdotool) presses a button and drags its label into the
// window, which reports each event on its output.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "platform/window/tests/TestWindows.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/PrivateDisplay.h"

namespace {

// Reads lines of window-lab's output until one equals `expected`.
bool WaitForLine(FILE* out, const std::string& expected) {
  char line[256];
  while (fgets(line, sizeof line, out)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text == expected) return true;
  }
  return false;
}

TEST(WindowLab, AButtonsLabelDraggedIntoTheWindowIsDropped) {
  windowtest::Watchdog watchdog(20000);
  ASSERT_FALSE(testsupport::UsePrivateDisplay().empty());
  FILE* lab = popen(WINDOW_LAB_PATH, "r");
  ASSERT_NE(lab, nullptr);
  ASSERT_TRUE(WaitForLine(lab, "ready"));
  // The window sits at (40, 40); the first button 20 pixels in, 50 down.
  ASSERT_TRUE(testsupport::RunXdotool("mousemove --sync 100 110 mousedown 1"));
  ASSERT_TRUE(WaitForLine(lab, "press 上传 Upload"));
  ASSERT_TRUE(
      testsupport::RunXdotool("mousemove --sync 150 150 mousemove --sync 200 250 mousemove --sync 210 255"));
  ASSERT_TRUE(testsupport::RunXdotool("mouseup 1"));
  EXPECT_TRUE(WaitForLine(lab, "drop 上传 Upload"));
  // Esc closes the window and ends the program.
  testsupport::RunXdotool("key Escape");
  EXPECT_EQ(pclose(lab), 0);
}

}  // namespace
