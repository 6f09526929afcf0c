// Shaped top-level windows: the pixels outside a window's region show the
// window below, read back from the screen, and clicks there reach it.
#include <gtest/gtest.h>

#include "platform/display/tests/ScreenWindows.h"
#include "platform/draw/Region.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::RECT;
using screentest::ScreenWnd;

class ShapeTest : public screentest::ScreenTest {};

TEST_F(ShapeTest, CutOffCornersShowAndPassClicksToTheWindowBelow) {
  windowtest::Watchdog watchdog;
  ScreenWnd below(screentest::kRed), shaped(screentest::kGreen);
  ASSERT_TRUE(below.Create(nullptr, RECT{50, 50, 350, 300}));
  ASSERT_TRUE(testsupport::ShowAndWait(below.m_hWnd));
  ASSERT_TRUE(shaped.Create(nullptr, RECT{100, 100, 300, 250}));
  // The rectangle without a 30 × 30 square at the top-left corner, made of
  // row runs as a skin's key-colour region is.
  std::vector<RECT> runs = {RECT{30, 0, 200, 30}, RECT{0, 30, 200, 150}};
  ASSERT_TRUE(platform::SetWindowRgn(shaped.m_hWnd, platform::CreateRectListRgn(runs)));
  ASSERT_TRUE(testsupport::ShowAndWait(shaped.m_hWnd));

  screentest::ExpectPixels({
      {110, 110, screentest::kRed, "inside the cut-off corner"},
      {129, 129, screentest::kRed, "last pixel of the corner"},
      {130, 110, screentest::kGreen, "first pixel right of the corner"},
      {110, 130, screentest::kGreen, "first pixel below the corner"},
      {290, 240, screentest::kGreen, "far corner, not cut"},
  });

  // The input shape follows the visible one.
  ASSERT_TRUE(testsupport::RunXdotool("mousemove --sync 110 110 click 1"));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return below.Count(WM_LBUTTONDOWN) == 1; }));
  EXPECT_EQ(shaped.Count(WM_LBUTTONDOWN), 0);
}

TEST_F(ShapeTest, OffTheDisplayThreadTheCallerKeepsTheRegion) {
  windowtest::LambdaWnd invisible;
  ASSERT_TRUE(invisible.Create());
  platform::HRGN region = platform::CreateRectRgn(0, 0, 5, 5);
  // A window of a thread that never showed one is not on the screen.
  std::thread other([&] { EXPECT_FALSE(platform::SetWindowRgn(invisible.m_hWnd, region)); });
  other.join();
  EXPECT_TRUE(platform::DeleteObject(region));
}

}  // namespace
