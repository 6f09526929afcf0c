// Text through the desktop's clipboard.
#include "platform/display/Clipboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/display/tests/ScreenWindows.h"

namespace {

class ClipboardTest : public screentest::ScreenTest {};

TEST_F(ClipboardTest, TextRoundTripsAndOtherThreadsAreRefused) {
  const std::string text = "相册 album\n第二行";
  ASSERT_TRUE(platform::SetClipboardText(text));
  EXPECT_EQ(platform::GetClipboardText(), text);
  // On a thread other than the one running the display, setting is refused and reading yields no
  // value at all, not an empty string.
  std::thread other([] {
    EXPECT_FALSE(platform::SetClipboardText("x"));
    EXPECT_EQ(platform::GetClipboardText(), std::nullopt);
  });
  other.join();
}

}  // namespace
