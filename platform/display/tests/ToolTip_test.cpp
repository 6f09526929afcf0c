// The tooltip control: tools found by the owner's hit test, text asked for
// through TTN_NEEDTEXT with an 80-byte buffer, hidden again by presses and by
// leaving the tool.
#include "platform/display/ToolTip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::RECT;
using screentest::ScreenWnd;
using testsupport::InjectMotion;

class ToolTipTest : public screentest::ScreenTest {};

TEST_F(ToolTipTest, ShowsEachToolsTextAndHidesOnPressAndOutsideTools) {
  windowtest::Watchdog watchdog;
  // Indexed by tool id: tool 0 gets a multi-byte UTF-8 text, tool 1 a 100-byte text that cannot
  // fit the 80-byte buffer.
  const std::string texts[] = {"关闭", std::string(100, 'x')};
  ScreenWnd owner(screentest::kGrey,
                  [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                    if (message != WM_NOTIFY) return std::nullopt;
                    auto* info = reinterpret_cast<platform::NMTTDISPINFO*>(lParam);
                    if (info->hdr.code == platform::TTN_NEEDTEXT)
                      std::strncpy(info->szText, texts[info->hdr.idFrom].c_str(), sizeof info->szText - 1);
                    return 0;
                  });
  ASSERT_TRUE(owner.Create(nullptr, RECT{100, 100, 400, 250}));
  platform::CToolTipCtrl tip;
  // The hit test gives two tools side by side in the owner's client coordinates: id 0 covers x
  // 10..89 and id 1 covers x 110..189, both y 10..49, with the right and bottom edges excluded. So
  // (20, 20) finds tool 0, (120, 20) finds tool 1, and (250, 120) finds none.
  ASSERT_TRUE(tip.Create(owner.m_hWnd, [](platform::POINT p, platform::ToolInfo* tool) {
    for (UINT_PTR id = 0; id < 2; ++id) {
      RECT rect{static_cast<LONG>(10 + 100 * id), 10, static_cast<LONG>(90 + 100 * id), 50};
      if (p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom) {
        *tool = platform::ToolInfo{id, rect};
        return true;
      }
    }
    return false;
  }));
  // A short initial delay keeps each wait for the tip brief.
  tip.SetInitialDelay(20);
  ASSERT_TRUE(testsupport::ShowAndWait(owner.m_hWnd));
  // The owner's loop relays its mouse messages (the watchdog ends a hang).
  platform::MessageLoopHooks relay;
  // Returning false lets the loop still dispatch the message after the tooltip has seen it.
  relay.preTranslate = [&](platform::MSG& msg) {
    tip.RelayEvent(msg);
    return false;
  };
  auto pumpRelaying = [&](const std::function<bool()>& done) {
    // RunModalLoop keeps running while its condition holds, so the condition is negated to stop
    // once done() is true.
    return platform::RunModalLoop([&] { return !done(); }, relay);
  };

  InjectMotion(owner.m_hWnd, 20, 20);
  ASSERT_TRUE(pumpRelaying([&] { return tip.ShownText() == "关闭"; }));
  EXPECT_TRUE(platform::IsWindowVisible(tip.m_hWnd));
  RECT where;
  platform::GetWindowRect(tip.m_hWnd, &where);
  // The owner's top is at 100 and the pointer is at client y 20, so screen y 120 is the pointer
  // itself.
  EXPECT_GT(where.top, 120) << "below the pointer";

  InjectMotion(owner.m_hWnd, 120, 20);
  ASSERT_TRUE(pumpRelaying([&] { return !tip.ShownText().empty() && tip.ShownText() != "关闭"; }));
  EXPECT_EQ(tip.ShownText(), std::string(79, 'x')) << "cut to the 80-byte buffer";

  // A press on tool 1 must hide the tip that is shown for it.
  testsupport::InjectButton(owner.m_hWnd, 120, 20, 1, true, 10);
  ASSERT_TRUE(pumpRelaying([&] { return tip.ShownText().empty(); }));
  EXPECT_FALSE(platform::IsWindowVisible(tip.m_hWnd));

  // The tip is brought back over tool 0 first, so the next wait shows that leaving every tool
  // hides it.
  InjectMotion(owner.m_hWnd, 20, 20);
  ASSERT_TRUE(pumpRelaying([&] { return !tip.ShownText().empty(); }));
  InjectMotion(owner.m_hWnd, 250, 120);
  ASSERT_TRUE(pumpRelaying([&] { return tip.ShownText().empty(); })) << "outside every tool";
}

TEST(ToolTipText, CutsWholeCharactersOnly) {
  struct Case {
    std::string text;
    size_t max;
    std::string expected;
  };
  // Two of these make 6 bytes, so a limit of 5 keeps only the first whole character and a limit of
  // 6 keeps both.
  const std::string zhong = "中";  // three bytes
  const Case cases[] = {
      {"abc", 79, "abc"},        {std::string(80, 'a'), 79, std::string(79, 'a')},
      {zhong + zhong, 5, zhong}, {zhong + zhong, 6, zhong + zhong},
      {"a" + zhong, 2, "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::CutUtf8(c.text, c.max), c.expected) << c.text << " / " << c.max;
}

}  // namespace
