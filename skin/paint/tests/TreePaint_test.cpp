// What the element tree paints: children in order, lists clipped to their
// content, invisible branches left out, boxes and borders, progress bars and
// sliders.
#include <gtest/gtest.h>

#include "skin/Container.h"
#include "skin/elements/ListElement.h"
#include "skin/elements/ProgressElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/paint/tests/PaintTestSupport.h"

namespace {

constexpr uint32_t kBack = 0x204060;

TEST(TreePaint, ListChildrenAreClippedToTheListsContent) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"80\" Height=\"60\" Style=\"background-color:#204060\">"
      "<List ID=\"L\" Rect=\"10,10,50,30\" Layout=\"none\" Style=\"padding:4\">"
      "<Rectangle ID=\"R\" Rect=\"-20,-20,200,200\" Style=\"background-color:#FF0000;font-color:#FF0000\"/>"
      "</List></Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto* list = skin.Find<VELL::ListElement>("L");
  ASSERT_NE(list, nullptr);
  auto surface = painttest::Render(skin, 80, 60);
  ASSERT_NE(surface, nullptr);
  // The content rectangle: the list's absolute rectangle less its padding.
  const VELL::Rect a = list->AbsoluteRect();
  const VELL::Rect content{a.left + list->PadLeft(), a.top + list->PadTop(), a.right - list->PadRight(),
                           a.bottom - list->PadBottom()};
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inside = x >= content.left && x < content.right && y >= content.top && y < content.bottom;
      ASSERT_EQ(painttest::PixelAt(*surface, x, y), inside ? 0xFF0000u : kBack) << x << "," << y;
    }
  }
}

TEST(TreePaint, InvisibleElementsAndTheirChildrenAreNotDrawn) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"60\" Height=\"20\" Style=\"background-color:#204060\">"
      "<Panel ID=\"P\" Rect=\"0,0,20,20\" Visible=\"no\">"
      "<Rectangle ID=\"Child\" Rect=\"0,0,20,20\" "
      "Style=\"background-color:#00FF00;font-color:#00FF00\"/></Panel>"
      "<Rectangle ID=\"Hidden\" Rect=\"20,0,20,20\" Visible=\"false\" Style=\"background-color:#FF0000\"/>"
      "<Rectangle ID=\"Shown\" Rect=\"40,0,20,20\" Style=\"background-color:#0000FF;font-color:#0000FF\"/>"
      "</Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 60, 20);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(painttest::PixelAt(*surface, 10, 10), kBack);
  EXPECT_EQ(painttest::PixelAt(*surface, 30, 10), kBack);
  EXPECT_EQ(painttest::PixelAt(*surface, 50, 10), 0x0000FFu);
  // Shown again, the panel draws its child.
  skin.Find<VELL::Drawable>("P")->SetVisible(true);
  auto again = painttest::Render(skin, 60, 20);
  EXPECT_EQ(painttest::PixelAt(*again, 10, 10), 0x00FF00u);
  EXPECT_EQ(painttest::PixelAt(*again, 30, 10), kBack);
}

TEST(TreePaint, ChildrenPaintInOrderAndOnlyWhereTheyMeetTheWindow) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"40\" Height=\"20\" Style=\"background-color:#204060\">"
      "<Rectangle Rect=\"0,0,30,20\" Style=\"background-color:#FF0000;font-color:#FF0000\"/>"
      "<Rectangle Rect=\"10,0,30,20\" Style=\"background-color:#00FF00;font-color:#00FF00\"/>"
      "</Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 40, 20);
  EXPECT_EQ(painttest::PixelAt(*surface, 5, 10), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 20, 10), 0x00FF00u);
}

TEST(TreePaint, BoxOutlinesInTheForeColourAndBordersRunInsideTheRectangle) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"40\" Height=\"30\" Style=\"background-color:#204060\">"
      "<Rectangle Rect=\"0,0,20,30\" Style=\"background-color:#FFFFFF;font-color:#000000\"/>"
      "<Rectangle Rect=\"20,0,20,30\" Style=\"border-color:#FF0000;border-top-color:#00FF00\"/>"
      "</Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 40, 30);
  // Pen: the fore colour around; brush: the back colour inside.
  EXPECT_EQ(painttest::PixelAt(*surface, 0, 10), 0x000000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 19, 10), 0x000000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 10, 29), 0x000000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 10, 10), 0xFFFFFFu);
  // The border: top in its own colour, the other sides in the general one,
  // on the last column and row; no fill without a colour reference.
  EXPECT_EQ(painttest::PixelAt(*surface, 30, 0), 0x00FF00u);
  EXPECT_EQ(painttest::PixelAt(*surface, 39, 15), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 30, 29), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 20, 15), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 30, 15), kBack);
}

TEST(TreePaint, ProgressFillsTheShareOfItsValue) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"110\" Height=\"40\" Style=\"background-color:#204060\">"
      "<Progress ID=\"Plain\" Rect=\"0,0,102,10\" Max=\"200\" "
      "Style=\"background-color:#FFFFFF;font-color:#00AA00\"/>"
      "<Progress ID=\"Pictured\" Rect=\"0,20,102,10\" ImageBackground=\"@/strip.png\" "
      "ImageProgress=\"@/slices.png\"/>"
      "</Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto* plain = skin.Find<VELL::ProgressElement>("Plain");
  auto* pictured = skin.Find<VELL::ProgressElement>("Pictured");
  ASSERT_TRUE(plain != nullptr && pictured != nullptr);
  plain->SetCurrent(50);     // a quarter of 200: 25 of the 100 inner pixels
  pictured->SetCurrent(60);  // 60 of 100
  auto surface = painttest::Render(skin, 110, 40);
  EXPECT_EQ(painttest::PixelAt(*surface, 0, 5), 0xFFFFFFu);  // margin in the back colour
  EXPECT_EQ(painttest::PixelAt(*surface, 1, 5), 0x00AA00u);
  EXPECT_EQ(painttest::PixelAt(*surface, 25, 5), 0x00AA00u);
  EXPECT_EQ(painttest::PixelAt(*surface, 26, 5), 0xFFFFFFu);
  EXPECT_EQ(painttest::PixelAt(*surface, 100, 5), 0xFFFFFFu);
  // With pictures: the progress picture covers the inner rectangle up to
  // 1 + 60 and the background shows beyond, as it does without a value.
  pictured->SetCurrent(0);
  auto empty = painttest::Render(skin, 110, 40);
  for (int y = 21; y < 29; ++y) {
    EXPECT_NE(painttest::PixelAt(*surface, 60, y), painttest::PixelAt(*empty, 60, y)) << y;
    EXPECT_NE(painttest::PixelAt(*surface, 1, y), painttest::PixelAt(*empty, 1, y)) << y;
    EXPECT_EQ(painttest::PixelAt(*surface, 61, y), painttest::PixelAt(*empty, 61, y)) << y;
    EXPECT_EQ(painttest::PixelAt(*surface, 0, y), painttest::PixelAt(*empty, 0, y)) << y;
  }
  // Values beyond the range are held to it.
  plain->SetCurrent(500);
  auto full = painttest::Render(skin, 110, 40);
  EXPECT_EQ(painttest::PixelAt(*full, 100, 5), 0x00AA00u);
  EXPECT_EQ(painttest::PixelAt(*full, 101, 5), 0xFFFFFFu);
}

TEST(TreePaint, SliderShowsItsThumbOnTheTrack) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"60\" Height=\"10\" Style=\"background-color:#204060\">"
      "<Slider ID=\"S\" Rect=\"0,0,60,10\" Style=\"background-color:#FFFFFF;font-color:#000000\"/>"
      "</Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 60, 10);
  // The thumb (5 wide) at the start of the track.
  EXPECT_EQ(painttest::PixelAt(*surface, 0, 5), 0x000000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 4, 5), 0x000000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 5, 5), 0xFFFFFFu);
}

}  // namespace

namespace {

TEST(TreePaint, ButtonDrawsItsBackgroundThenItsPartsThenItsBorder) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"70\" Height=\"40\" Style=\"background-color:#204060\">"
      "<Button ID=\"B\" Rect=\"0,0,70,40\" Layout=\"none\" Repeat=\"center\" "
      "ImageBackground=\"@/slices.png\" "
      "Style=\"border-color:#FF0000\">"
      "<Rectangle Rect=\"30,15,10,10\" Style=\"background-color:#FFFFFF;font-color:#FFFFFF\"/>"
      "<Rectangle Rect=\"0,0,10,10\" Style=\"background-color:#00FF00;font-color:#00FF00\"/>"
      "</Button></Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 70, 40);
  EXPECT_EQ(painttest::PixelAt(*surface, 20, 20), kBack);      // the frame's empty middle
  EXPECT_EQ(painttest::PixelAt(*surface, 35, 20), 0xFFFFFFu);  // a part
  EXPECT_EQ(painttest::PixelAt(*surface, 5, 5), 0x00FF00u);    // a part over the frame's corner
  EXPECT_EQ(painttest::PixelAt(*surface, 0, 5), 0xFF0000u);    // the border over everything
  EXPECT_EQ(painttest::PixelAt(*surface, 69, 5), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 64, 5), 0x4949C1u);  // slices.png (24, 5): the top-right corner
}

}  // namespace

namespace {

// Documents may hold any numbers: far-off and wrapped-around rectangles
// paint what lies on the window and nothing else, and never fail.
TEST(TreePaint, HostileRectanglesPaintOnlyWhatIsOnTheWindow) {
  painttest::Skin skin = painttest::LoadSkinText(
      "<Vell><Window Width=\"40\" Height=\"20\" Style=\"background-color:#204060\">"
      "<Rectangle Rect=\"-2147483000,0,2147483600,10\" "
      "Style=\"background-color:#FF0000;font-color:#FF0000\"/>"
      "<Rectangle Rect=\"2147483000,0,2000,20\" Style=\"background-color:#00FF00;border-color:#00FF00\"/>"
      "<Image Rect=\"-2147483000,-2147483000,2147483647,2147483647\" Repeat=\"center\" "
      "Source=\"@/slices.png\"/>"
      "<Text Rect=\"-2147483000,10,2147483647,10\" AlignText=\"right\">far</Text>"
      "<List Rect=\"0,10,2147483647,2147483647\" Style=\"padding:-2147483647\"><Rectangle "
      "Rect=\"0,0,5,5\"/></List>"
      "</Window></Vell>");
  ASSERT_NE(skin.window, nullptr);
  auto surface = painttest::Render(skin, 40, 20);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(painttest::PixelAt(*surface, 20, 5), 0xFF0000u);
  EXPECT_EQ(painttest::PixelAt(*surface, 20, 15), kBack);
}

}  // namespace
