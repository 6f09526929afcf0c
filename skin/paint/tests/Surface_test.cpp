// The drawing surface: nested clips, objects given back on release, copies,
// text measures and the size limits.
#include "skin/paint/Surface.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "skin/Reference.h"
#include "skin/paint/tests/PaintTestSupport.h"
#include "tools/testsupport/PinnedFonts.h"

namespace {

using VELL::Rect;
using VELL::Surface;

TEST(Surface, ClipsNestAndRemovingOneGivesBackTheOuter) {
  Surface screen;
  Surface surface(screen, 40, 40);
  ASSERT_TRUE(surface.IsValid());
  surface.FillRect(Rect{0, 0, 40, 40}, 0x000000);
  surface.ClipTo(Rect{0, 0, 30, 30});
  surface.ClipTo(Rect{10, 10, 40, 40});
  surface.FillRect(Rect{0, 0, 40, 40}, platform::RGB(255, 0, 0));
  surface.RemoveClip();
  surface.FillRect(Rect{0, 0, 5, 40}, platform::RGB(0, 255, 0));
  surface.RemoveClip();
  surface.FillRect(Rect{35, 35, 40, 40}, platform::RGB(0, 0, 255));
  EXPECT_EQ(painttest::PixelAt(surface, 15, 15), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(surface, 5, 15), 0x000000u);   // outside the inner clip
  EXPECT_EQ(painttest::PixelAt(surface, 35, 15), 0x000000u);  // outside the outer clip
  EXPECT_EQ(painttest::PixelAt(surface, 2, 20), 0x00FF00u);
  EXPECT_EQ(painttest::PixelAt(surface, 2, 35), 0x000000u);   // the outer clip held for the green
  EXPECT_EQ(painttest::PixelAt(surface, 37, 37), 0x0000FFu);  // no clip at the end
  // More removals than clips change nothing.
  surface.RemoveClip();
  surface.FillRect(Rect{0, 39, 40, 40}, platform::RGB(255, 255, 255));
  EXPECT_EQ(painttest::PixelAt(surface, 20, 39), 0xFFFFFFu);
}

TEST(Surface, ReleasePutsBackTheContextsOwnObjects) {
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HPEN pen = platform::CreatePen(platform::PS_DOT, 3, platform::RGB(1, 2, 3));
  platform::HBRUSH brush = platform::CreateSolidBrush(platform::RGB(4, 5, 6));
  platform::HFONT font = platform::CreateFont(-20, 400, false, false, "default");
  platform::SelectObject(dc, pen);
  platform::SelectObject(dc, brush);
  platform::SelectObject(dc, font);
  {
    Surface surface(dc);
    VELL::FontReference bold;
    bold.SetText("family:default;style:3;size:12;");
    surface.Rectangle(Rect{0, 0, 10, 10}, platform::RGB(255, 0, 0), platform::RGB(0, 255, 0));
    surface.ClipTo(Rect{0, 0, 5, 5});
    surface.MoveTo(0, 0);
    surface.LineTo(5, 5, platform::PS_DASH, 2, platform::RGB(0, 0, 255));
    surface.DrawText("text", Rect{0, 0, 50, 20}, &bold, 0, 0);
    // Released with the clip still in force.
  }
  EXPECT_EQ(platform::GetCurrentPen(dc), pen);
  EXPECT_EQ(platform::GetCurrentBrush(dc), brush);
  EXPECT_EQ(platform::GetCurrentFont(dc), font);
  // Nothing of the surface's is left selected or saved: the context's own
  // objects come out again and can be freed, and no saved state remains.
  EXPECT_FALSE(platform::RestoreDC(dc, -1));
  platform::SelectObject(dc, platform::GetStockBlackPen());
  platform::SelectObject(dc, platform::GetStockWhiteBrush());
  platform::SelectObject(dc, platform::GetStockDefaultFont());
  EXPECT_TRUE(platform::DeleteObject(pen));
  EXPECT_TRUE(platform::DeleteObject(brush));
  EXPECT_TRUE(platform::DeleteObject(font));
  platform::DeleteDC(dc);
}

TEST(Surface, CopiesARectangleToAnotherSurface) {
  Surface screen;
  Surface from(screen, 20, 20), to(screen, 20, 20);
  from.FillRect(Rect{0, 0, 20, 20}, platform::RGB(10, 20, 30));
  from.FillRect(Rect{5, 5, 10, 10}, platform::RGB(200, 100, 50));
  to.FillRect(Rect{0, 0, 20, 20}, 0);
  EXPECT_TRUE(from.CopyTo(to, Rect{5, 5, 10, 10}, 12, 0));
  EXPECT_EQ(painttest::PixelAt(to, 12, 0), 0xC86432u);
  EXPECT_EQ(painttest::PixelAt(to, 16, 4), 0xC86432u);
  EXPECT_EQ(painttest::PixelAt(to, 17, 4), 0x000000u);
  EXPECT_EQ(painttest::PixelAt(to, 12, 5), 0x000000u);
}

TEST(Surface, MeasuresTextInTheReferencesFont) {
  Surface surface;
  VELL::FontReference plain, large, bold;
  plain.SetText("family:default;style:1;size:9;");
  large.SetText("family:default;style:1;size:18;");
  bold.SetText("family:default;style:3;size:9;");
  const int two = surface.TextWidth("MM", &plain), four = surface.TextWidth("MMMM", &plain);
  EXPECT_GT(two, 0);
  EXPECT_NEAR(four, 2 * two, 1);
  EXPECT_GT(surface.TextWidth("MMMM", &bold), four);
  EXPECT_GT(surface.FontHeight(&large), surface.FontHeight(&plain) + 5);
  // No reference: the default font, as the default reference describes it.
  EXPECT_EQ(surface.TextWidth("MMMM", nullptr), four);
  EXPECT_EQ(surface.VerticalPpi(), 96);
  // Laid out at a width, a long text takes several lines of that width.
  const Rect one = surface.MeasureText("MM", Rect{5, 7, 5, 7}, &plain, platform::DT_SINGLELINE);
  EXPECT_EQ(one.left, 5);
  EXPECT_EQ(one.top, 7);
  EXPECT_EQ(one.right - one.left, two);
  const Rect wrapped = surface.MeasureText("The quick brown fox jumps over the lazy dog", Rect{0, 0, 60, 0},
                                           &plain, platform::DT_WORDBREAK);
  EXPECT_LE(wrapped.right, 60);
  EXPECT_GE(wrapped.bottom, 3 * surface.FontHeight(&plain));
}

TEST(Surface, OversizedTextsAndBitmapsAreRefusedQuietly) {
  Surface screen;
  Surface surface(screen, 50, 20);
  surface.FillRect(Rect{0, 0, 50, 20}, platform::RGB(255, 255, 255));
  const std::string huge(70000, 'a');
  EXPECT_GT(surface.DrawText(huge, Rect{0, 0, 50, 20}, nullptr, 0, platform::DT_SINGLELINE), 0);
  EXPECT_GT(surface.TextWidth(huge, nullptr), 0);
  Surface absurd(screen, 1 << 20, 1 << 20);
  EXPECT_FALSE(absurd.IsValid());
  absurd.FillRect(Rect{0, 0, 10, 10}, 0);  // harmless
}

}  // namespace
