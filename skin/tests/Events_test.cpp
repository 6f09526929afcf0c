// Mouse input on skin elements: states and their actions, hit testing,
// enter and leave, press, release, click and drag, bubbling to containers,
// the hook, and the commands clicked elements send to the host window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/WindowMessages.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/ProgressElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/elements/StyleElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/WindowElement.h"
#include "skin/events/EventRouter.h"
#include "skin/tests/HostWindowSupport.h"
#include "skin/tests/SkinTestSupport.h"

namespace VELL {
namespace {

using skintest::RecordingWindow;

// What the router asked of its window, in order: "capture", "release", and
// one "type:id" per element event of the hook.
class RecordingHost : public IEventHost {
 public:
  // Capture and release are logged alongside element events, so tests can see where they fall
  // among them.
  void CaptureMouse() override { log.push_back("capture"); }
  void ReleaseMouse() override { log.push_back("release"); }
  // Tracking is only counted, which keeps the log to capture, release and events.
  void TrackMouse() override { ++tracks; }
  void OnElementEvent(int type, const EventRecord& record) override {
    // Events without a target log "?"; the window itself has an empty ID, which gives entries such
    // as "3:".
    log.push_back(std::to_string(type) + ":" + (record.target != nullptr ? record.target->Id() : "?"));
  }
  // The log without capture/release entries, then cleared.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> events;
    for (const std::string& entry : log)
      if (entry != "capture" && entry != "release") events.push_back(entry);
    log.clear();
    return events;
  }
  std::vector<std::string> log;
  int tracks = 0;
};

using Events = std::vector<std::string>;

// A document on a real hidden host window with a router over its window.
class SkinInput {
 public:
  // Members are built in declaration order: the host window first, then the document hosted on it,
  // then the recording host, and last the router that is given that host.
  explicit SkinInput(const std::string& xml, DWORD style = WS_OVERLAPPED, HWND parent = nullptr)
      : host_window(style, parent), document(&host_window), router(host) {
    // loaded keeps the result for the tests to assert; the router gets a null window when the
    // document has no Window element.
    loaded = document.LoadText(xml);
    router.SetWindow(dynamic_cast<WindowElement*>(document.FindByTag("Window")));
  }
  template <typename Kind = Drawable>
  Kind* Get(const std::string& id) const {
    // Null when the ID is missing or the element is of another kind.
    return dynamic_cast<Kind*>(document.FindById(id));
  }
  // Passing MK_LBUTTON in flags makes this a move with the button held.
  void Move(int x, int y, UINT flags = 0) { router.MouseMove(flags, platform::POINT{x, y}); }
  void Down(int x, int y) { router.LeftButtonDown(MK_LBUTTON, platform::POINT{x, y}); }
  // The release passes no flags because the button is now up.
  void Up(int x, int y) { router.LeftButtonUp(0, platform::POINT{x, y}); }
  // The move comes first so the element is hovered before the press, as with a real click.
  void Click(int x, int y) {
    Move(x, y);
    Down(x, y);
    Up(x, y);
  }

  RecordingWindow host_window;
  Document document;
  RecordingHost host;
  EventRouter router;
  bool loaded = false;
};

// The close button of a frame: the system-button style gives it an image
// part of three frames (normal, hover, pressed).
const std::string kSysButtonStyle = R"(
  <Style ID="SysButton">
    <Box Pad="0"/>
    <Action Status="MouseNormal" Property="FrameIndex" Value="0"/>
    <Action Status="MouseHover" Property="FrameIndex" Value="1"/>
    <Action Status="MousePress" Property="FrameIndex" Value="2"/>
    <Button><Image Bind="Button.Image" Cursor="hand" FrameCount="3" Repeat="Frame"/></Button>
  </Style>)";

// The close button's image covers (200, 5)–(218, 20) on the window.
const std::string kFrame = "<Vell>" + kSysButtonStyle + R"(
  <Window Left="30" Top="40" Width="287" Height="177" Moved="yes" Resize="yes">
    <List ID="Caption" Left="200" Top="4" Width="54" Height="17" AlignChildren="Left" Align="Right">
      <Button ID="Close" Style="#SysButton" Image="res://230|PNG" Command="61536"/>
    </List>
  </Window></Vell>)";

// The image part of a button (the style's own template part comes first in
// the document, so parts are found through their button).
ImageElement* PartImage(const SkinInput& input, const std::string& button) {
  // Assumes the button exists; gives null when the button has no such part.
  return dynamic_cast<ImageElement*>(input.Get<ButtonElement>(button)->FindPart("Button.Image"));
}

TEST(SystemButton, FramesFollowHoverPressAndRelease) {
  struct Step {
    char what;  // m move, d down, u up; a capital M moves with the button held
    int x;
    int y;
    // The image's FrameIndex expected after the step: 0 normal, 1 hover, 2 pressed.
    int frame;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // How many close commands reach the window after the pump.
    size_t closes;
  } cases[] = {
      {"release inside", {{'m', 205, 10, 1}, {'d', 205, 10, 2}, {'u', 205, 10, 1}, {'m', 100, 100, 0}}, 1},
      {"release outside", {{'m', 205, 10, 1}, {'d', 205, 10, 2}, {'M', 100, 100, 0}, {'u', 100, 100, 0}}, 0},
      {"back inside before release",
       {{'m', 205, 10, 1}, {'d', 205, 10, 2}, {'M', 100, 100, 0}, {'M', 206, 11, 1}, {'u', 206, 11, 1}},
       1},
      {"pressed elsewhere, released on it", {{'m', 100, 100, 0}, {'d', 100, 100, 0}, {'M', 205, 10, 1}, {'u', 205, 10, 1}}, 0},
  };
  // Each case builds a fresh input, so no state carries over between cases.
  for (const Case& c : cases) {
    SkinInput input(kFrame);
    ASSERT_TRUE(input.loaded) << input.document.LastError();
    // Guards the coordinates below: (205, 10) and (206, 11) lie on the image, and (100, 100) lies
    // off it.
    ASSERT_EQ(PartImage(input, "Close")->AbsoluteRect(), (Rect{200, 5, 218, 20}));
    // A close needs both the press and the release on the button: releasing outside sends none;
    // coming back while the button is held shows the hover frame and still closes; pressing
    // elsewhere and releasing on it sends none.
    for (const Step& step : c.steps) {
      if (step.what == 'm') input.Move(step.x, step.y);
      if (step.what == 'M') input.Move(step.x, step.y, MK_LBUTTON);
      if (step.what == 'd') input.Down(step.x, step.y);
      if (step.what == 'u') input.Up(step.x, step.y);
      EXPECT_EQ(PartImage(input, "Close")->FrameIndex(), step.frame)
          << c.name << ", after " << step.what << " " << step.x << "," << step.y;
    }
    // The close command is posted: it arrives once the routing has returned.
    EXPECT_TRUE(input.host_window.Of(WM_SYSCOMMAND).empty()) << c.name;
    // Pumping delivers the posted messages.
    input.host_window.Pump();
    const auto closes = input.host_window.Of(WM_SYSCOMMAND);
    ASSERT_EQ(closes.size(), c.closes) << c.name;
    if (!closes.empty()) {
      // The wParam is the button's Command value.
      EXPECT_EQ(closes[0].wParam, 61536u);
    }
  }
}

TEST(SystemButton, ACheckedCheckButtonKeepsItsPressedLookWhileTheMousePasses) {
  for (const char* checked : {"true", "false"}) {
    SkinInput input("<Vell>" + kSysButtonStyle + R"(<Window Width="300" Height="200">
        <Button ID="b" Left="10" Top="10" Style="#SysButton" Image="res://230|PNG" Type="check" Down="true"
                FrameIndex="2" Checked=")" + checked + R"("/></Window></Vell>)");
    ASSERT_TRUE(input.loaded);
    // Over the button first, then well away from it.
    input.Move(15, 15);
    const int hovered = PartImage(input, "b")->FrameIndex();
    input.Move(150, 150);
    const int left = PartImage(input, "b")->FrameIndex();
    // Checked keeps frame 2 and mouse state 2 both over the button and away from it; unchecked,
    // the initial FrameIndex="2" and Down="true" give way to the usual hover 1 and normal 0.
    if (std::string(checked) == "true") {
      EXPECT_EQ(hovered, 2);
      EXPECT_EQ(left, 2);
      EXPECT_EQ(input.Get("b")->MouseState(), 2);
    } else {
      EXPECT_EQ(hovered, 1);
      EXPECT_EQ(left, 0);
    }
  }
}

TEST(Routing, ClickBubblesToContainersButSendsTheCommandOnce) {
  SkinInput input(R"(<Vell><Window Width="300" Height="200">
      <List ID="list" Rect="10,100,200,40"><Panel ID="panel" Rect="0,0,150,30">
        <Text ID="link" Left="20" Top="5" Width="60" Height="16" Command="32019">Register</Text>
      </Panel></List></Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  // The list centres its panel: the text lies at (55, 110)–(115, 126).
  ASSERT_EQ(input.Get("link")->AbsoluteRect(), (Rect{55, 110, 115, 126}));
  input.Move(60, 115);
  // The first move enters and then moves, each event bubbling from the text out through its panel
  // and list; the window gets none of them.
  EXPECT_EQ(input.host.TakeEvents(), (Events{"4:link", "4:panel", "4:list", "3:link", "3:panel", "3:list"}));
  input.Down(60, 115);
  input.Up(60, 115);
  // Press, release and then click each bubble out in the same way.
  EXPECT_EQ(input.host.TakeEvents(), (Events{"1:link", "1:panel", "1:list", "2:link", "2:panel", "2:list", "10:link",
                                             "10:panel", "10:list"}));
  // Ordinary commands are sent: handled before the click returned.
  const auto commands = input.host_window.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  // The command is the low word of wParam; the high word is 0.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(32019, 0));
  // Tracking is requested once across the move, press and release.
  EXPECT_EQ(input.host.tracks, 1);
}

TEST(Routing, EnterAndLeaveFollowTheChainOfElementsUnderTheCursor) {
  SkinInput input(R"(<Vell><Window Width="300" Height="200">
      <Panel ID="panel" Rect="10,10,100,100"><Rectangle ID="inner" Rect="10,10,20,20"/></Panel>
      <Rectangle ID="other" Rect="150,10,20,20"/>
    </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  struct Step {
    int x;
    int y;
    Events events;
  } steps[] = {
      {25, 25, {"4:inner", "4:panel", "3:inner", "3:panel"}},
      // From a child out to its container: the whole old chain leaves, then
      // the container that still holds the cursor enters again.
      {80, 80, {"5:inner", "5:panel", "4:panel", "3:panel"}},
      // From a container into its child: the container stays entered.
      {25, 25, {"4:inner", "3:inner", "3:panel"}},
      {155, 15, {"5:inner", "5:panel", "4:other", "3:other"}},
      // The window background: no element but the window itself.
      {250, 150, {"5:other", "3:"}},
  };
  for (const Step& step : steps) {
    input.Move(step.x, step.y);
    EXPECT_EQ(input.host.TakeEvents(), step.events) << step.x << "," << step.y;
  }
  // An element the cursor has left goes back to state 0.
  EXPECT_EQ(input.Get("other")->MouseState(), 0);
  input.Move(25, 25);
  input.host.TakeEvents();
  // A container stays in state 1 while one of its children is under the cursor.
  EXPECT_EQ(input.Get("panel")->MouseState(), 1);
  // Leaving the window makes the whole chain leave, innermost first, and clears their states.
  input.router.MouseLeave();
  EXPECT_EQ(input.host.TakeEvents(), (Events{"5:inner", "5:panel"}));
  EXPECT_EQ(input.Get("panel")->MouseState(), 0);
  EXPECT_FALSE(input.Get("inner")->MouseInside());
  // Hover goes to the element under the point and bubbles.
  input.router.MouseHover(0, platform::POINT{25, 25});
  EXPECT_EQ(input.host.TakeEvents(), (Events{"6:inner", "6:panel"}));
}

TEST(Routing, DragBeginsOnTheFirstMoveWithTheButtonHeldAndEndsOnRelease) {
  const std::string xml = R"(<Vell><Window Width="300" Height="200">
      <Panel ID="panel" Rect="0,0,200,100"><Rectangle ID="handle" Rect="10,10,20,20" Drag="true"/></Panel>
    </Window></Vell>)";
  {
    SkinInput input(xml);
    // Pressing the handle also presses its panel; the log of that press is dropped.
    input.Down(15, 15);
    input.host.log.clear();
    // The first held move begins the drag, and the second moves it.
    input.Move(16, 16, MK_LBUTTON);
    input.Move(40, 40, MK_LBUTTON);
    EXPECT_TRUE(input.router.Dragging());
    input.Up(16, 16);
    // The pressed elements enter (they were in state 2, not 1); moving off
    // the handle leaves it; drag events go to the pressed element only, and
    // a release after a drag is no click.
    EXPECT_EQ(input.host.log, (Events{"4:handle", "4:panel", "capture", "7:handle", "5:handle", "5:panel", "4:panel",
                                      "9:handle", "release", "8:handle", "release", "2:handle", "2:panel"}));
    // After the release no drag and no pressed element remain.
    EXPECT_FALSE(input.router.Dragging());
    EXPECT_EQ(input.router.Pressed(), nullptr);
  }
  {
    // Released elsewhere: the drag ends and the release goes nowhere else.
    SkinInput input(xml);
    input.Down(15, 15);
    input.Move(100, 50, MK_LBUTTON);
    input.host.log.clear();
    input.Up(100, 50);
    EXPECT_EQ(input.host.log, (Events{"release", "8:handle"}));
    EXPECT_FALSE(input.router.Dragging());
  }
}

TEST(Actions, TriggerNamesAreCaseSensitiveAndEveryMatchingActionRunsInOrder) {
  SkinInput input(R"(<Vell>
      <Style ID="Hover">
        <Action Status="MouseHover" Property="Text" Value="first"/>
        <Action Status="MouseHover" Property="Text" Value="second"/>
        <Action Status="MouseHover" Property="FrameIndex" Value="1"/>
        <Action Status="mousehover" Property="Text" Value="lower case"/>
        <Action Event="onclick" Property="Text" Value="lower case click"/>
        <Action Event="OnMOuseHover" Property="TextStyle" Value="font-size:20"/>
      </Style>
      <Window Width="300" Height="200">
        <Button ID="b" Rect="10,10,100,30" Layout="none" Style="#Hover">
          <Text Bind="Button.Text" Rect="0,0,100,15">start</Text>
          <Image Bind="Button.Image" Rect="0,15,18,15" Source="res://230|PNG" FrameCount="3" Repeat="Frame"/>
        </Button>
      </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  auto* text = dynamic_cast<TextElement*>(input.Get<ButtonElement>("b")->FindPart("Button.Text"));
  auto* image = dynamic_cast<ImageElement*>(input.Get<ButtonElement>("b")->FindPart("Button.Image"));
  // Kept for comparison: a changed font shows up as a different shared object.
  const FontReference* font_before = text->Font();
  // The click moves over the button first, which runs the hover actions, and then presses and
  // releases.
  input.Click(50, 12);
  // Both matching Text actions run in order, so the second wins; if "mousehover" or "onclick"
  // matched a trigger, the text would differ.
  EXPECT_EQ(text->Text(), "second");
  // The button's FrameIndex action reaches its image part.
  EXPECT_EQ(image->FrameIndex(), 1);
  // "OnMOuseHover" is the hover trigger's own spelling.
  EXPECT_EQ(text->Font(), font_before);
  input.router.MouseHover(0, platform::POINT{50, 12});
  // The hover event runs the TextStyle action, which gives the text a new font reference.
  EXPECT_NE(text->Font(), font_before);
}

TEST(Actions, AStyleAppliedByAnActionBringsPartsThatAreSized) {
  SkinInput input(R"(<Vell>
      <Style ID="Framed"><Button><Image Bind="Button.Image" Source="res://230|PNG" FrameCount="3" Repeat="Frame"/>
        </Button></Style>
      <Style ID="Become"><Action Event="OnClick" Property="Style" Value="#Framed"/></Style>
      <Window Width="300" Height="200">
        <Button ID="b" Left="10" Top="10" Style="#Become"><Text Bind="Button.Text" AutoSize="true">Go</Text></Button>
      </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  // The click runs the OnClick action, which applies #Framed and brings in that template's image
  // part.
  input.Click(12, 12);
  ImageElement* image = PartImage(input, "b");
  ASSERT_NE(image, nullptr);
  // The new part is sized from its picture at once: 18 wide, 15 tall, 1 down.
  EXPECT_EQ(image->GetRect(), (Rect{0, 1, 18, 16}));
  // The button now measures 18 × 18 at (10, 10).
  EXPECT_EQ(input.Get("b")->GetRect(), (Rect{10, 10, 28, 28}));
}

TEST(Actions, AnOnClickActionRunsBeforeTheCommandIsSent) {
  SkinInput input(R"(<Vell>
      <Style ID="Clicked"><Action Event="OnClick" Property="FrameIndex" Value="2"/></Style>
      <Window Width="300" Height="200">
        <Image ID="i" Left="10" Top="10" Source="res://230|PNG" FrameCount="3" Repeat="Frame" Command="104"
               Style="#Clicked"/>
      </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  int frame_when_sent = -1;
  // The hook runs as the window handles each message; WM_COMMAND is sent, so the hook sees the
  // frame in the middle of the click.
  input.host_window.on_message = [&](UINT message, WPARAM) {
    if (message == WM_COMMAND) frame_when_sent = input.Get<ImageElement>("i")->FrameIndex();
  };
  input.Click(15, 15);
  // 2 shows the action ran before the command; -1 would mean no WM_COMMAND arrived at all.
  EXPECT_EQ(frame_when_sent, 2);
}

TEST(Actions, EnableAndDisableRunTheirActions) {
  SkinInput input(R"(<Vell>
      <Style ID="Greyed"><Action Status="Disable" Property="FrameIndex" Value="2"/>
        <Action Status="Enable" Property="FrameIndex" Value="0"/></Style>
      <Window><Image ID="i" Source="res://230|PNG" FrameCount="3" Repeat="Frame" Style="#Greyed"/></Window></Vell>)");
  auto* image = input.Get<ImageElement>("i");
  // Disabling runs the Disable action, and enabling runs the Enable one.
  image->SetEnable(false);
  EXPECT_EQ(image->FrameIndex(), 2);
  EXPECT_FALSE(image->IsEnabled());
  image->SetEnable(true);
  EXPECT_EQ(image->FrameIndex(), 0);
}

TEST(WindowMoves, PressingTheBackgroundOrADisabledButtonDragsAMovedWindow) {
  const std::string xml = "<Vell>" + kSysButtonStyle + R"(
      <Window Left="30" Top="40" Width="287" Height="177" Moved="yes" Resize="yes">
        <Image ID="banner" Rect="0,0,287,40" Enable="false"/>
        <Button ID="Min" Left="200" Top="5" Style="#SysButton" Image="res://230|PNG" Enable="false" Command="61472"/>
      </Window></Vell>)";
  SkinInput input(xml);
  ASSERT_TRUE(input.loaded);
  // The disabled Min button, the disabled banner and the bare background.
  for (platform::POINT at : {platform::POINT{205, 10}, platform::POINT{100, 20}, platform::POINT{100, 100}}) {
    input.host_window.received.clear();
    // Disabled elements are not targets, so each point resolves to the window itself, as (1, 1)
    // does.
    EXPECT_EQ(input.router.FindTarget(at), input.router.FindTarget(platform::POINT{1, 1})) << at.x << "," << at.y;
    // Press and release, then pump the posted message.
    input.Down(at.x, at.y);
    input.Up(at.x, at.y);
    input.host_window.Pump();
    const auto presses = input.host_window.Of(WM_NCLBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u) << at.x << "," << at.y;
    EXPECT_EQ(presses[0].wParam, static_cast<WPARAM>(HTCAPTION));
    // The point is offset by the window's Left 30 and Top 40: (205, 10) becomes (235, 50).
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(30 + at.x, 40 + at.y));
    // The disabled button sends no command.
    EXPECT_TRUE(input.host_window.Of(WM_SYSCOMMAND).empty());
  }
  input.host_window.received.clear();
  // A double click on the background posts a caption double click.
  input.router.DoubleClick(MK_LBUTTON, platform::POINT{100, 100});
  input.host_window.Pump();
  ASSERT_EQ(input.host_window.Of(WM_NCLBUTTONDBLCLK).size(), 1u);
}

TEST(WindowMoves, WindowsWithoutMovedOrInsideAnotherWindowStayPut) {
  // Moved and Resize take the same %s value.
  const char* xml = R"(<Vell><Window Width="100" Height="100" Moved="%s" Resize="%s"/></Vell>)";
  struct Case {
    const char* flags;
    bool child;
  } cases[] = {{"no", false}, {"yes", true}};
  for (const Case& c : cases) {
    // Declared before the input, the parent outlives the input's child window in each iteration.
    RecordingWindow parent;
    char text[200];
    std::snprintf(text, sizeof text, xml, c.flags, c.flags);
    SkinInput input(text, c.child ? WS_CHILD : WS_OVERLAPPED, c.child ? parent.m_hWnd : nullptr);
    ASSERT_TRUE(input.loaded);
    input.Down(50, 50);
    input.Up(50, 50);
    input.router.DoubleClick(MK_LBUTTON, platform::POINT{50, 50});
    input.host_window.Pump();
    // Neither case posts a caption press or a caption double click.
    EXPECT_TRUE(input.host_window.Of(WM_NCLBUTTONDOWN).empty()) << c.flags << c.child;
    EXPECT_TRUE(input.host_window.Of(WM_NCLBUTTONDBLCLK).empty()) << c.flags << c.child;
  }
}

TEST(HitTesting, HiddenDisabledAndClippedElementsAreNotTargets) {
  SkinInput input(R"(<Vell><Window Width="300" Height="200">
      <Rectangle ID="under" Rect="0,0,100,100"/>
      <Rectangle ID="over" Rect="50,50,100,100"/>
      <Rectangle ID="hidden" Rect="0,0,300,30" Visible="false"/>
      <Panel ID="clip" Rect="200,100,50,50"><Rectangle ID="sticking" Rect="30,30,50,50"/></Panel>
      <Panel ID="off" Rect="200,0,50,50" Visible="false"><Rectangle ID="inOff" Rect="0,0,50,50"/></Panel>
    </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  struct Case {
    int x;
    int y;
    const char* id;
  } cases[] = {
      {10, 10, "under"}, {60, 60, "over"}, {240, 140, "sticking"}, {260, 160, ""},  // outside its panel: the window
      {210, 10, ""},     {299, 199, ""},
  };
  // (60, 60) lies in both rectangles, and the later sibling wins; (240, 140) is in the panel and
  // in the child sticking out of it; (260, 160) is on that child but outside the panel; (210, 10)
  // is on the hidden rectangle and on the hidden panel's child.
  for (const Case& c : cases) {
    // Background points resolve to the window element, whose ID is empty.
    Drawable* target = input.router.FindTarget(platform::POINT{c.x, c.y});
    ASSERT_NE(target, nullptr) << c.x << "," << c.y;
    EXPECT_EQ(target->Id(), c.id) << c.x << "," << c.y;
  }
  // The window's right edge is exclusive: x 300 is outside, like x -1.
  EXPECT_EQ(input.router.FindTarget(platform::POINT{300, 10}), nullptr);
  EXPECT_EQ(input.router.FindTarget(platform::POINT{-1, 10}), nullptr);
}

TEST(SliderAndProgress, TheThumbFollowsPressAndDragAndValuesStayInRange) {
  SkinInput input(R"(<Vell><Window Width="300" Height="200">
      <Slider ID="zoom" Rect="20,120,100,10" Step="5"/>
      <Progress ID="upload" Rect="20,150,100,8" Max="50"/>
    </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  auto* slider = input.Get<SliderElement>("zoom");
  // The 5-pixel thumb's centre goes under the point: 48 of 95 pixels is 50.
  input.Move(70, 125);
  input.Down(70, 125);
  EXPECT_EQ(slider->Current(), 50);
  // A value of 50 out of 100 puts the thumb at 50 × 95 / 100 = 47.5, kept as 47.
  EXPECT_EQ(slider->ThumbX(), 47);
  input.Move(400, 125, MK_LBUTTON);
  input.Move(401, 125, MK_LBUTTON);
  // Dragging past the right end clamps the value at 100 and the thumb at 95, the whole track.
  EXPECT_EQ(slider->Current(), 100);
  EXPECT_EQ(slider->ThumbX(), 95);
  input.Move(-50, 125, MK_LBUTTON);
  // Past the left end the value clamps at 0.
  EXPECT_EQ(slider->Current(), 0);
  input.Up(-50, 125);
  EXPECT_FALSE(input.router.Dragging());

  auto* progress = input.Get<ProgressElement>("upload");
  progress->SetCurrent(70);
  // A value above Max is clamped to Max.
  EXPECT_EQ(progress->Current(), 50);
  progress->SetMax(20);
  // Lowering Max clamps the current value down to the new Max.
  EXPECT_EQ(progress->Current(), 20);
  progress->SetCurrent(-3);
  // Negative values clamp to 0.
  EXPECT_EQ(progress->Current(), 0);
}

TEST(CommandDispatch, SystemCommandsArePostedOrSentAndOthersSent) {
  SkinInput input(R"(<Vell><Window><Text ID="t">x</Text></Window></Vell>)");
  Drawable* text = input.Get("t");
  struct Case {
    int command;
    UINT message;
    WPARAM wParam;
    bool posted;
  } cases[] = {
      {32019, WM_COMMAND, 32019, false},
      {0x10000 + 105, WM_COMMAND, 105, false},  // only the low 16 bits count
      {61536, WM_SYSCOMMAND, 61536, true},
      {0x10000 + 61536, WM_SYSCOMMAND, 61536, true},
      {61488, WM_SYSCOMMAND, 61488, false},  // maximise
      {61728, WM_SYSCOMMAND, 61728, false},  // restore
  };
  // Only the low 16 bits of a command count: 61536 is posted as WM_SYSCOMMAND, while 61488, 61728
  // and ordinary commands are sent.
  for (const Case& c : cases) {
    input.host_window.received.clear();
    text->DoCommand(c.command);
    // A sent message is already there; a posted one arrives only with the pump.
    EXPECT_EQ(input.host_window.received.size(), c.posted ? 0u : 1u) << c.command;
    input.host_window.Pump();
    // Either way, exactly one message has arrived after pumping.
    ASSERT_EQ(input.host_window.received.size(), 1u) << c.command;
    EXPECT_EQ(input.host_window.received[0], (skintest::Received{c.message, c.wParam, 0})) << c.command;
  }
  // Each of these has zero in its low 16 bits (-65536 is 0xFFFF0000), so nothing is sent.
  for (int nothing : {0, 0x10000, -65536}) {
    input.host_window.received.clear();
    text->DoCommand(nothing);
    input.host_window.Pump();
    EXPECT_TRUE(input.host_window.received.empty()) << nothing;
  }
  // A document without a host view sends nothing anywhere.
  Document loose;
  ASSERT_TRUE(loose.LoadText(R"(<Vell><Style ID="s"><Text ID="t">x</Text></Style></Vell>)"));
  // Nothing to check here: the call only has to return when there is no host.
  dynamic_cast<Drawable*>(loose.FindById("t"))->DoCommand(32019);
}

TEST(Routing, ActionsThatReplaceAButtonsPartsLeaveNoStaleTargets) {
  // Pressing the button applies a style whose template replaces the very
  // part that was pressed; the router must not touch the deleted part.
  SkinInput input("<Vell>" + kSysButtonStyle + R"(
      <Style ID="Swap"><Action Event="OnMouseDown" Property="Style" Value="#SysButton"/></Style>
      <Window Width="300" Height="200">
        <Button ID="b" Left="10" Top="10" Style="#SysButton" Image="res://230|PNG"/>
      </Window></Vell>)");
  ASSERT_TRUE(input.loaded);
  // Swap adds an OnMouseDown action that applies #SysButton again, and that template replaces the
  // very image part being pressed.
  input.Get("b")->ApplyStyle(*dynamic_cast<const StyleElement*>(input.document.FindById("Swap")));
  input.Move(15, 15);
  // Press, drag, release and leave all run over the replaced part.
  input.Down(15, 15);
  input.Move(16, 16, MK_LBUTTON);
  input.Up(16, 16);
  input.Move(200, 150);
  input.router.MouseLeave();
  // Afterwards the router holds no pressed element.
  EXPECT_EQ(input.router.Pressed(), nullptr);
}

}  // namespace
}  // namespace VELL
