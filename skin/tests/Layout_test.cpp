// Layout of skin elements: rectangles from attributes, anchoring when the
// window is resized, lists, buttons and their natural size, text measuring,
// image sizing, and the window element standing for its host window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "skin/FontHandle.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/ListElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/WindowElement.h"
#include "skin/tests/HostWindowSupport.h"
#include "skin/tests/SkinTestSupport.h"

namespace VELL {

// Prints a Rect as (left, top, right, bottom) so that failed EXPECT_EQ comparisons of rectangles
// show readable values.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using skintest::Read;

// A 54 × 15 strip of three frames, in the test program's resources.
constexpr const char* kStrip = "res://230|PNG";

// Looks an element up by ID and casts it to Kind; a missing ID or another type records a non-fatal
// failure tagged with the ID, and the test goes on.
template <typename Kind = Drawable>
Kind* Find(const Document& document, const std::string& id) {
  auto* element = dynamic_cast<Kind*>(document.FindById(id));
  EXPECT_NE(element, nullptr) << id;
  return element;
}

// Null when the document has no element tagged Window or when that element is not a WindowElement.
WindowElement* WindowOf(const Document& document) { return dynamic_cast<WindowElement*>(document.FindByTag("Window")); }

// Grows a windowless window element by (dW, dH), as a host resize would.
void Grow(const Document& document, int dW, int dH) {
  // Keeps the window's left and top and moves only right and bottom, so a 300 × 200 window grown
  // by (10, 20) becomes 310 × 220; negative values shrink it again.
  WindowElement* window = WindowOf(document);
  const Rect r = window->GetRect();
  window->SetRect(Rect{r.left, r.top, r.right + dW, r.bottom + dH});
}

// The width and line height of `text` in a font, measured directly.
platform::SIZE Extent(const FontReference* font, const std::string& text) {
  // A memory DC is enough to measure text; the font is built for that DC's vertical resolution
  // through its LOGPIXELSY value.
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HFONT hfont = CreateFontOf(font, platform::GetDeviceCaps(dc, platform::LOGPIXELSY));
  // The old font is selected back before the new one is deleted, because a GDI object must not be
  // deleted while it is still selected into a DC.
  platform::HFONT old = platform::SelectObject(dc, hfont);
  platform::SIZE size;
  platform::GetTextExtentPoint32(dc, text, &size);
  platform::TEXTMETRIC metrics;
  platform::GetTextMetrics(dc, &metrics);
  // The height is replaced by the font's line height from the metrics, so cy is one line's height
  // whatever the text; cx stays the measured width.
  size.cy = metrics.tmHeight;
  platform::SelectObject(dc, old);
  platform::DeleteObject(hfont);
  platform::DeleteDC(dc);
  return size;
}

// Rect reads left, top, width, height, so "10, 20, 30, 40" ends at (40, 60); fewer values leave
// the missing ones zero; Point alone gets a 24 × 24 size; Size alone starts at (0, 0).
TEST(DrawableRect, AttributesGiveTheRectangle) {
  struct Case {
    const char* attributes;
    Rect expected;
  } cases[] = {
      {R"(Rect="10, 20, 30, 40")", {10, 20, 40, 60}},
      {R"(Rect="10,20")", {10, 20, 10, 20}},
      {R"(Rect="7")", {7, 0, 7, 0}},
      {R"(Point="5,6")", {5, 6, 29, 30}},
      {R"(Size="7,8")", {0, 0, 7, 8}},
      {R"(Left="3" Top="4" Width="5" Height="6")", {3, 4, 8, 10}},
      // Left and Top set both edges: without Width and Height nothing is left.
      {R"(Left="3" Top="4")", {3, 4, 3, 4}},
  };
  for (const Case& c : cases) {
    // Each case becomes a Rectangle with ID r in an empty Window; the failure message names the
    // attributes that produced it.
    auto document = Read(std::string("<Vell><Window><Rectangle ID=\"r\" ") + c.attributes + "/></Window></Vell>");
    EXPECT_EQ(Find(*document, "r")->GetRect(), c.expected) << c.attributes;
  }
}

// Every object starts at (10, 10) with size 100 × 20; Center stretches, Right or Bottom moves, no
// alignment stays put, and the alignment values match in any letter case.
TEST(Anchoring, ChildrenMoveOrStretchWithTheWindowByTheirAlignment) {
  auto document = Read(R"(<Vell><Window Width="300" Height="200">
      <Object ID="plain" Rect="10,10,100,20"/>
      <Object ID="stretch" Rect="10,10,100,20" Align="Center"/>
      <Object ID="right" Rect="10,10,100,20" Align="Right"/>
      <Object ID="bottom" Rect="10,10,100,20" AlignV="Bottom"/>
      <Object ID="tall" Rect="10,10,100,20" AlignV="center"/>
      <Object ID="corner" Rect="10,10,100,20" Align="right" AlignV="BOTTOM"/>
    </Window></Vell>)");
  // The 300 × 200 window becomes 310 × 220: a widening of 10 and a deepening of 20.
  Grow(*document, 10, 20);
  struct Case {
    const char* id;
    Rect expected;
  } cases[] = {
      {"plain", {10, 10, 110, 30}},  {"stretch", {10, 10, 120, 30}}, {"right", {20, 10, 120, 30}},
      {"bottom", {10, 30, 110, 50}}, {"tall", {10, 10, 110, 50}},    {"corner", {20, 30, 120, 50}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(*document, c.id)->GetRect(), c.expected) << c.id;
  // Telling the window its size again changes nothing; shrinking undoes it.
  WindowOf(*document)->SizeChanged(310, 220);
  // The size reported equals the size already held, so the difference is zero and nothing moves:
  // anchoring applies only the change since the last known size.
  EXPECT_EQ(Find(*document, "corner")->GetRect(), (Rect{20, 30, 120, 50}));
  // Shrinking by the same amounts brings every object back to its unaligned rectangle.
  Grow(*document, -10, -20);
  for (const Case& c : cases) EXPECT_EQ(Find(*document, c.id)->GetRect(), (Rect{10, 10, 110, 30})) << c.id;
}

// Padding 4 on the panel and a button with Layout none: each passes its own change of size to its
// children, which anchor inside it as they would inside the window.
TEST(Anchoring, PanelsAndButtonsWithoutLayoutPassTheirChangeOfSizeOn) {
  auto document = Read(R"(<Vell><Window Width="300" Height="200">
      <Panel ID="panel" Rect="0,0,100,50" Align="Center" Style="padding:4">
        <Object ID="inPanel" Rect="50,0,20,10" Align="Right"/>
      </Panel>
      <Button ID="button" Layout="none" Rect="0,100,100,50" AlignV="Center">
        <Rectangle ID="inButton" Rect="0,30,10,10" AlignV="Bottom"/>
      </Button>
    </Window></Vell>)");
  // Widens by 10 and deepens by 6: the centred panel grows from 100 to 110 wide, and inPanel, at
  // 50 with width 20 and aligned right, moves to 60.
  Grow(*document, 10, 6);
  EXPECT_EQ(Find(*document, "panel")->GetRect(), (Rect{0, 0, 110, 50}));
  EXPECT_EQ(Find(*document, "inPanel")->GetRect(), (Rect{60, 0, 80, 10}));
  // The panel's padding moves its children on the window.
  EXPECT_EQ(Find(*document, "inPanel")->AbsoluteRect(), (Rect{64, 4, 84, 14}));
  // AlignV Center stretches the button's height from 50 to 56; inButton at top 30, aligned to the
  // bottom, moves down by the same 6 to 36, and on the window it sits at 100 + 36.
  EXPECT_EQ(Find(*document, "button")->GetRect(), (Rect{0, 100, 100, 156}));
  EXPECT_EQ(Find(*document, "inButton")->GetRect(), (Rect{0, 36, 10, 46}));
  EXPECT_EQ(Find(*document, "inButton")->AbsoluteRect(), (Rect{0, 136, 10, 146}));
}

// The list is 54 × 17 at (263, 4); the 17 × 11 button is placed at the left and centred
// vertically: (17 − 11) / 2 = 3.
TEST(ListLayout, RightAlignedListCarriesItsButtonWithTheWindow) {
  auto document = Read(R"(<Vell><Window Width="287" Height="177">
      <List ID="list" Left="263" Top="4" Width="54" Height="17" AlignChildren="Left" Align="Right">
        <Button ID="close" Layout="none" Width="17" Height="11"/>
      </List>
    </Window></Vell>)");
  Drawable* button = Find(*document, "close");
  EXPECT_EQ(button->GetRect(), (Rect{0, 3, 17, 14}));
  EXPECT_EQ(button->AbsoluteRect(), (Rect{263, 7, 280, 18}));
  // Aligned right, the list moves 10 to the right as the window widens; the button's rectangle
  // inside it stays the same, so only its place on the window changes.
  Grow(*document, 10, 0);
  EXPECT_EQ(Find(*document, "list")->GetRect(), (Rect{273, 4, 327, 21}));
  EXPECT_EQ(button->AbsoluteRect(), (Rect{273, 7, 290, 18}));
}

// The hidden 50 × 50 child takes no room; both horizontal rows centre each child vertically, 18 =
// (40 − 4) / 2 and 17 = (40 − 6) / 2, and the default row centres the 30 pixels of width as 35 =
// (100 − 30) / 2.
TEST(ListLayout, RowsAndColumnsPlaceVisibleChildrenWithoutGaps) {
  // Children 10 × 4, a hidden one, and 20 × 6, in a 100 × 40 list.
  struct Case {
    const char* attributes;
    Rect first;
    Rect second;
  } cases[] = {
      {R"(Layout="horizontal" AlignChildren="left")", {0, 18, 10, 22}, {10, 17, 30, 23}},
      {R"(Layout="horizontal")", {35, 18, 45, 22}, {45, 17, 65, 23}},
      {R"(Layout="horizontal" AlignChildren="right")", {70, 18, 80, 22}, {80, 17, 100, 23}},
      {R"(Layout="vertical" AlignChildren="left")", {0, 0, 10, 4}, {0, 4, 20, 10}},
      {R"(Layout="vertical" AlignChildren="center")", {45, 0, 55, 4}, {40, 4, 60, 10}},
      {R"(Layout="vertical" AlignChildren="right")", {90, 0, 100, 4}, {80, 4, 100, 10}},
      {R"(Layout="vertical" AlignChildren="top")", {0, 0, 10, 4}, {0, 4, 20, 10}},
      {R"(Layout="none")", {1, 2, 11, 6}, {3, 4, 23, 10}},
      // Odd room: integer halves truncate toward zero, also when negative.
      {R"(Layout="horizontal" Width="1" Height="1")", {-14, -1, -4, 3}, {-4, -2, 16, 4}},
  };
  for (const Case& c : cases) {
    // The case's attributes follow Rect, so the Width and Height of the last case override its 100
    // × 40 and leave a 1 × 1 list: (1 − 30) / 2 gives −14 and not −15.
    auto document = Read(std::string(R"(<Vell><Window Width="300" Height="200"><List ID="l" Rect="5,5,100,40" )") +
                         c.attributes + R"(>
          <Rectangle ID="a" Rect="1,2,10,4"/><Rectangle Rect="0,0,50,50" Visible="false"/>
          <Rectangle ID="b" Rect="3,4,20,6"/></List></Window></Vell>)");
    EXPECT_EQ(Find(*document, "a")->GetRect(), c.first) << c.attributes;
    EXPECT_EQ(Find(*document, "b")->GetRect(), c.second) << c.attributes;
  }
}

TEST(ListLayout, ChildrenSizedAtInitialisationArePlacedAgain) {
  // The list lays out before its children initialise; an image and a text
  // that size themselves then are placed for their real sizes.
  auto document = Read(std::string(R"(<Vell><Window Width="300" Height="200">
      <List Rect="0,0,100,21" AlignChildren="right"><Image ID="img" Source=")") + kStrip +
                       R"(" FrameCount="3" Repeat="Frame"/></List></Window></Vell>)");
  // The frame is 18 × 15 in a 100 × 21 list aligned right: left 100 − 18 = 82 and top (21 − 15) /
  // 2 = 3.
  EXPECT_EQ(Find(*document, "img")->GetRect(), (Rect{82, 3, 100, 18}));
}

// The strip is 54 wide, so three frames give 18; without Repeat="Frame", or with FrameCount 0, the
// whole picture is taken; any other Repeat value leaves the size zero, and explicit Width and
// Height win.
TEST(ImageSizing, TakesThePictureOrFrameSizeWhenItHasNoWidth) {
  struct Case {
    std::string attributes;
    Rect expected;
  } cases[] = {
      {std::string("Source=\"") + kStrip + "\" FrameCount=\"3\" Repeat=\"Frame\"", {0, 0, 18, 15}},
      {std::string("Source=\"") + kStrip + "\"", {0, 0, 54, 15}},
      {std::string("Source=\"") + kStrip + "\" Repeat=\"Frame\" FrameCount=\"0\"", {0, 0, 54, 15}},
      {std::string("Source=\"") + kStrip + "\" Repeat=\"x\"", {0, 0, 0, 0}},
      {std::string("Source=\"") + kStrip + "\" Left=\"4\" Top=\"5\" Width=\"30\" Height=\"8\"", {4, 5, 34, 13}},
      {"Source=\"res://231|PNG\" Left=\"4\" Top=\"5\"", {4, 5, 4, 5}},
  };
  for (const Case& c : cases) {
    auto document = Read("<Vell><Window><Image ID=\"i\" " + c.attributes + "/></Window></Vell>");
    EXPECT_EQ(Find(*document, "i")->GetRect(), c.expected) << c.attributes;
  }
}

TEST(ImageSizing, FrameIndexChangesByAction) {
  auto document = Read(std::string(R"(<Vell><Window><Image ID="i" Source=")") + kStrip +
                       R"(" FrameCount="3" Repeat="Frame"/></Window></Vell>)");
  auto* image = Find<ImageElement>(*document, "i");
  // The frame index is set through the generic string property; the image keeps the size of one
  // frame.
  image->SetProperty("FrameIndex", "1");
  EXPECT_EQ(image->FrameIndex(), 1);
  EXPECT_EQ(image->GetRect(), (Rect{0, 0, 18, 15}));
}

// With AutoSize the rectangle is the text's extent at its Left and Top; a fixed Width and Height
// stay as given, so 7 + 248 ends at 255, and AlignText has no effect on the rectangle.
TEST(TextMeasuring, AutoSizeTakesTheTextsExtentInItsFont) {
  auto document = Read(R"(<Vell><Window>
      <Text ID="auto" Left="7" Top="9" AutoSize="True">Hello</Text>
      <Text ID="big" AutoSize="yes" Style="font-size:20;font-style:bold">Hello</Text>
      <Text ID="fixed" Left="7" Width="248" Height="16" AlignText="right">Hello</Text>
      <Text ID="unsized">注册帐号</Text>
    </Window></Vell>)");
  auto* text = Find<TextElement>(*document, "auto");
  const platform::SIZE hello = Extent(text->Font(), "Hello");
  // Stops the test when measuring yields no width, since every later comparison against the extent
  // would then mean nothing.
  ASSERT_GT(hello.cx, 0);
  EXPECT_EQ(text->GetRect(), (Rect{7, 9, 7 + hello.cx, 9 + hello.cy}));
  const Rect big = Find(*document, "big")->GetRect();
  EXPECT_GT(big.Width(), hello.cx);
  EXPECT_GT(big.Height(), hello.cy);
  EXPECT_EQ(Find(*document, "fixed")->GetRect(), (Rect{7, 0, 255, 16}));
  // A text without a width is measured once, at initialisation.
  EXPECT_GT(Find(*document, "unsized")->GetRect().Width(), 0);

  // A new text measures the auto-sized element again at the same left edge, while the fixed
  // element keeps its rectangle however long its text becomes.
  text->SetText("Hello, world");
  EXPECT_EQ(text->GetRect().left, 7);
  EXPECT_EQ(text->GetRect().Width(), Extent(text->Font(), "Hello, world").cx);
  auto* fixed = Find<TextElement>(*document, "fixed");
  fixed->SetText("A much longer text than before");
  EXPECT_EQ(fixed->GetRect(), (Rect{7, 0, 255, 16}));
}

TEST(TextMeasuring, SingleLineTextsLoseLineBreaksAndMultiLineTextsMeasureEveryLine) {
  auto document = Read(R"(<Vell><Window>
      <Text ID="single" AutoSize="true">one</Text>
      <Text ID="multi" MultiLine="true" Width="200">one</Text>
    </Window></Vell>)");
  auto* single = Find<TextElement>(*document, "single");
  // A single-line text drops both carriage returns and line feeds; a multi-line text keeps them.
  single->SetText("one\r\ntwo\n");
  EXPECT_EQ(single->Text(), "onetwo");
  auto* multi = Find<TextElement>(*document, "multi");
  multi->SetText("one\r\ntwo");
  EXPECT_EQ(multi->Text(), "one\r\ntwo");
  multi->Measure();
  const int line = Extent(multi->Font(), "one").cy;
  // Two lines of text, with two pixels allowed below twice the line height, and no wider than the
  // given 200.
  EXPECT_GE(multi->GetRect().Height(), 2 * line - 2);
  EXPECT_LE(multi->GetRect().Width(), 200);
}

TEST(ButtonLayout, PartsAreSpacedAndTheButtonTakesItsNaturalSize) {
  // Padding 3, Space 2, an 18 × 15 image and an auto-sized text.
  const std::string parts = std::string(R"(<Image Bind="Button.Image" Source=")") + kStrip +
                            R"(" FrameCount="3" Repeat="Frame"/><Text Bind="Button.Text" AutoSize="true">OK</Text>)";
  auto row = Read(R"(<Vell><Window Width="300" Height="200"><Button ID="b" Left="10" Top="20" Space="2"
      Style="padding:3">)" + parts + "</Button></Window></Vell>");
  const platform::SIZE ok = Extent(Find(*row, "Button.Text")->Font(), "OK");
  // The row is as tall as the taller of the 15-pixel image frame and the text's line.
  const int tall = std::max(15, static_cast<int>(ok.cy));
  // Width adds padding 3 on both sides, the 18-pixel frame, the space of 2 and the text width to
  // the left of 10; height adds 6 of padding to the row's height.
  EXPECT_EQ(Find(*row, "b")->GetRect(), (Rect{10, 20, 10 + 6 + 18 + 2 + ok.cx, 20 + 6 + tall}));
  // Child rectangles do not include the padding: the image is centred in the row, and the text
  // starts at 18 + 2 = 20.
  EXPECT_EQ(Find(*row, "Button.Image")->GetRect(), (Rect{0, (tall - 15) / 2, 18, (tall - 15) / 2 + 15}));
  EXPECT_EQ(Find(*row, "Button.Text")->GetRect().left, 20);

  auto column = Read(R"(<Vell><Window Width="300" Height="200"><Button ID="b" Layout="vertical" Space="2"
      AlignChildren="left" Style="padding:3">)" + parts + "</Button></Window></Vell>");
  // In a column the width is the wider part plus 6 of padding, and the height stacks 15, the space
  // of 2 and the text's line; the text starts at 15 + 2 = 17.
  EXPECT_EQ(Find(*column, "b")->GetRect(), (Rect{0, 0, 6 + std::max(18, static_cast<int>(ok.cx)), 6 + 15 + 2 + ok.cy}));
  EXPECT_EQ(Find(*column, "Button.Text")->GetRect(), (Rect{0, 17, ok.cx, 17 + ok.cy}));
}

// A gap follows each visible child except the last child in order: all visible gives 30 + 2 × 4 =
// 38, a hidden last child still leaves two gaps (20 + 8), and a hidden first child leaves one (20
// + 4).
TEST(ButtonLayout, GapsFollowVisibleChildrenButTheLastInOrder) {
  // Three 10 × 5 parts with Space 4: the gap count looks at every child but
  // the last one, visible or not.
  struct Case {
    const char* visibility[3];
    int width;
  } cases[] = {
      {{"true", "true", "true"}, 30 + 8},
      {{"true", "true", "false"}, 20 + 8},
      {{"false", "true", "true"}, 20 + 4},
  };
  for (const Case& c : cases) {
    std::string xml = R"(<Vell><Window><Button ID="b" Space="4">)";
    for (const char* visible : c.visibility)
      xml += std::string(R"(<Rectangle Width="10" Height="5" Visible=")") + visible + "\"/>";
    xml += "</Button></Window></Vell>";
    auto document = Read(xml);
    EXPECT_EQ(Find(*document, "b")->GetRect().Width(), c.width) << xml;
    // No image and no text part: the height of a text part is assumed.
    EXPECT_EQ(Find(*document, "b")->GetRect().Height(), 18);
  }
}

// The list is 200 wide and aligned right, so the button's right edge stays at 200 while a longer
// text widens it.
TEST(ButtonLayout, ChangedContentResizesTheButtonAndItsListPlacesItAgain) {
  auto document = Read(R"(<Vell><Window Width="300" Height="200">
      <List Rect="0,0,200,30" AlignChildren="right">
        <Button ID="b" Tooltip="Send"><Text Bind="Button.Text" AutoSize="true">OK</Text>
          <Rectangle ID="mark" Width="4" Height="4"/><Rectangle ID="hidden" Visible="false"/></Button>
      </List></Window></Vell>)");
  auto* button = Find<ButtonElement>(*document, "b");
  const int before = button->GetRect().Width();
  EXPECT_EQ(button->GetRect().right, 200);
  button->SetText("Send the pictures now");
  EXPECT_GT(button->GetRect().Width(), before);
  EXPECT_EQ(button->GetRect().right, 200);
  // The tooltip reaches the visible parts.
  EXPECT_EQ(Find(*document, "mark")->Tooltip(), "Send");
  // The tooltip reaches only the visible parts; the hidden rectangle keeps an empty one.
  EXPECT_EQ(Find(*document, "hidden")->Tooltip(), "");
  button->SetTooltip("Upload");
  EXPECT_EQ(Find(*document, "Button.Text")->Tooltip(), "Upload");
}

// Loading places the host window at (30, 40) with size 287 × 177, gives it the title, and sends it
// exactly one font message carrying a non-zero handle.
TEST(WindowElementHost, TheHostWindowTakesTheElementsPlaceSizeTitleAndFont) {
  skintest::RecordingWindow host;
  Document document(&host);
  ASSERT_TRUE(document.LoadText(R"(<Vell><Window Title="登录" Left="30" Top="40" Width="287" Height="177">
      <Object ID="right" Rect="200,10,50,20" Align="Right"/></Window></Vell>)"));
  WindowElement* window = WindowOf(document);
  platform::RECT placed;
  ASSERT_TRUE(platform::GetWindowRect(host.m_hWnd, &placed));
  EXPECT_EQ((Rect{placed.left, placed.top, placed.right, placed.bottom}), (Rect{30, 40, 317, 217}));
  EXPECT_EQ(platform::GetWindowText(host.m_hWnd), "登录");
  ASSERT_EQ(host.Of(0x0030).size(), 1u);
  EXPECT_NE(host.Of(0x0030)[0].wParam, 0u);
  EXPECT_EQ(window->AbsoluteRect(), (Rect{0, 0, 287, 177}));
  // Moving the host window did not count as a resize of the tree.
  EXPECT_EQ(Find(document, "right")->GetRect(), (Rect{200, 10, 250, 30}));

  // The new rectangle is 297 wide, 10 more than before, so the object aligned right moves from 200
  // to 210.
  window->SetRect(Rect{50, 60, 347, 237});
  EXPECT_EQ(window->GetRect(), (Rect{50, 60, 347, 237}));
  EXPECT_EQ(Find(document, "right")->GetRect(), (Rect{210, 10, 260, 30}));
  // The host resizing itself (a border dragged) resizes the tree once.
  platform::MoveWindow(host.m_hWnd, 50, 60, 307, 177);
  window->SizeChanged(307, 177);
  window->SizeChanged(307, 177);
  EXPECT_EQ(Find(document, "right")->GetRect(), (Rect{220, 10, 270, 30}));

  // Enabling or disabling the element reaches the host window itself.
  window->SetEnable(false);
  EXPECT_FALSE(platform::IsWindowEnabled(host.m_hWnd));
  EXPECT_FALSE(window->IsEnabled());
  window->SetEnable(true);
  EXPECT_TRUE(window->IsEnabled());
  window->SetVisible(true);
  EXPECT_TRUE(window->IsVisible());
  window->SetVisible(false);
  EXPECT_FALSE(window->IsVisible());
}

// Without a host the element keeps its attribute rectangle, while its absolute rectangle starts at
// the origin, as with a host.
TEST(WindowElementHost, WithoutAHostWindowTheElementKeepsItsOwnRectangleAndState) {
  auto document = Read(R"(<Vell><Window Left="30" Top="40" Width="287" Height="177"/></Vell>)");
  WindowElement* window = WindowOf(*document);
  EXPECT_EQ(window->GetRect(), (Rect{30, 40, 317, 217}));
  EXPECT_EQ(window->AbsoluteRect(), (Rect{0, 0, 287, 177}));
  window->SetEnable(false);
  EXPECT_FALSE(window->IsEnabled());
  window->SetVisible(false);
  EXPECT_FALSE(window->IsVisible());
  window->SetTitle("x");
  EXPECT_EQ(window->Title(), "x");
}

}  // namespace
}  // namespace VELL
