// The sub window base on the private X server, over the library's own dialog
// skins: the status line's colours, the Tab ring and Enter typed as GDK key
// events, the program icons, and skins without a status line.
#include "control/windows/BaseSubWnd.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/windows/WindowIcons.h"
#include "platform/controls/Edit.h"
#include "platform/draw/Bitmap.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "skin/Reference.h"
#include "skin/elements/TextElement.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/Watchdog.h"

namespace {

using platform::RECT;

constexpr const char* kLogin = "res://152|XML";
constexpr const char* kNewAlbum = "res://165|XML";
constexpr const char* kErrors = "res://219|XML";

// A 700 by 500 popup that serves as the parent of the sub windows; its destructor destroys it, so
// no window outlives the test.
class Owner : public platform::CWnd {
 public:
  Owner() { CreateEx(0, RegisterWndClass(0), "owner", WS_POPUP, RECT{50, 50, 750, 550}, nullptr, 0); }
  ~Owner() override { DestroyWindow(); }
};

// A sub window that counts Enter and exposes its ring.
class SubWnd : public CBaseSubWnd {
 public:
  using CBaseSubWnd::CBaseSubWnd;
  using CBaseSubWnd::focus_ring_;
  // Counts the OnAccept calls, so the Enter test can tell how often the base class accepted.
  int accepts = 0;
  // Made the way the modal run makes it, but left to the test's own loop.
  bool Open() { return Create(Location(), WS_EX_TOOLWINDOW, CreationStyle(), Parent()); }

 protected:
  void OnAccept() override { ++accepts; }
};

// Skips the test when no test display can be started; a 60-second Watchdog is held for the length
// of each test.
class BaseSubWndTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
  }
  testsupport::Watchdog watchdog{std::chrono::seconds(60)};
};

// The dynamic_cast gives null when the document has no "Status" element or when that element is
// not a text element; the callers assert on the result.
VELL::TextElement* StatusOf(CBaseSubWnd& wnd) {
  return dynamic_cast<VELL::TextElement*>(wnd.GetDocument()->FindById("Status"));
}

TEST_F(BaseSubWndTest, StatusTakesItsTextAndEachColourAsRedGreenBlue) {
  Owner owner;
  SubWnd wnd(nullptr, owner.m_hWnd, kLogin);
  ASSERT_TRUE(wnd.Open()) << wnd.LoadError();
  VELL::TextElement* status = StatusOf(wnd);
  ASSERT_NE(status, nullptr);

  // Each case pairs a stored colour with the style StatusStyle must write. The information colour
  // 0x098D18 holds red 0x18, green 0x8D and blue 0x09, and so is written "#188D09".
  struct Case {
    platform::COLORREF colour;
    const char* style;
  };
  // Colours are kept as 0x00BBGGRR; the style text is written red first.
  for (const Case& c : {Case{CBaseSubWnd::kInformationColour, "font-color:#188D09"},
                        Case{CBaseSubWnd::kErrorColour, "font-color:#ED1B23"},
                        Case{CBaseSubWnd::kNormalColour, "font-color:#5F5F5F"}}) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(CBaseSubWnd::StatusStyle(c.colour), c.style);
    wnd.SetStatus("正在登录……", c.colour);
    EXPECT_EQ(status->Text(), "正在登录……");
    ASSERT_NE(status->Color(), nullptr);
    // The element's foreground must be the very COLORREF that was passed to SetStatus.
    EXPECT_EQ(static_cast<platform::COLORREF>(status->Color()->fore), c.colour);
  }
  // The raw values pin the blue-green-red byte order of the stored colours.
  EXPECT_EQ(CBaseSubWnd::kInformationColour, 0x098D18u);
  EXPECT_EQ(CBaseSubWnd::kErrorColour, 0x231BEDu);
}

// The first text has one character and the second has fifteen, so a status measured again must
// come out more than four times wider; a width kept from the first text would fail.
TEST_F(BaseSubWndTest, AnAutoSizedStatusIsMeasuredAgainForItsNewText) {
  Owner owner;
  SubWnd wnd(nullptr, owner.m_hWnd, kLogin);
  ASSERT_TRUE(wnd.Open()) << wnd.LoadError();
  VELL::TextElement* status = StatusOf(wnd);
  ASSERT_NE(status, nullptr);
  wnd.SetStatus("短");
  const int short_width = status->GetRect().Width();
  wnd.SetStatus("登录名或密码不正确，请重新输入");
  EXPECT_GT(status->GetRect().Width(), short_width * 4);
}

// SetStatus is called without a colour on both windows. The one with an owner shows 5F,5F,5F, and
// the one without shows the darker 38,38,38.
TEST_F(BaseSubWndTest, TheNormalColourIsDarkerForAWindowWithoutParent) {
  Owner owner;
  SubWnd child(nullptr, owner.m_hWnd, kLogin);
  SubWnd alone(nullptr, nullptr, kLogin);
  ASSERT_TRUE(child.Open());
  ASSERT_TRUE(alone.Open());
  child.SetStatus("就绪");
  alone.SetStatus("就绪");
  EXPECT_EQ(static_cast<platform::COLORREF>(StatusOf(child)->Color()->fore), platform::RGB(0x5F, 0x5F, 0x5F));
  EXPECT_EQ(static_cast<platform::COLORREF>(StatusOf(alone)->Color()->fore), platform::RGB(0x38, 0x38, 0x38));
}

// The whole document dump is compared, so any change made by SetStatus is caught, not only an
// added Status element.
TEST_F(BaseSubWndTest, AWindowWithoutStatusIgnoresSetStatus) {
  Owner owner;
  SubWnd wnd(nullptr, owner.m_hWnd, kErrors);
  ASSERT_TRUE(wnd.Open()) << wnd.LoadError();
  ASSERT_EQ(wnd.GetDocument()->FindById("Status"), nullptr);
  const std::string before = wnd.GetDocument()->Dump();
  wnd.SetStatus("上传失败", CBaseSubWnd::kErrorColour);
  wnd.SetStatus("就绪");
  EXPECT_EQ(wnd.GetDocument()->Dump(), before);
}

// The window should carry both program icons: the big one 32 pixels wide and the small one 16.
TEST_F(BaseSubWndTest, TheWindowShowsTheProgramIcons) {
  Owner owner;
  SubWnd wnd(nullptr, owner.m_hWnd, kLogin);
  ASSERT_TRUE(wnd.Open());
  platform::HICON big = platform::GetWindowIcon(wnd.m_hWnd, ICON_BIG);
  platform::HICON small = platform::GetWindowIcon(wnd.m_hWnd, ICON_SMALL);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  platform::SIZE size{};
  ASSERT_TRUE(platform::GetBitmapSize(big, &size));
  EXPECT_EQ(size.cx, 32);
  ASSERT_TRUE(platform::GetBitmapSize(small, &size));
  EXPECT_EQ(size.cx, 16);
}

// Three edit boxes on the new-album skin, the last one multi-line.
struct RingWindow {
  // Members are built in declaration order, so owner exists when wnd uses its handle. They are
  // destroyed in reverse order, so the edits go before wnd and owner goes last.
  Owner owner;
  SubWnd wnd{nullptr, owner.m_hWnd, kNewAlbum};
  platform::CEdit edits[3];
  // A tab-stop edit that is a child of the window but is never added to the ring.
  platform::CEdit outside;

  // The ring is name, password, comment, in that order. The comment edit is multi-line, so it
  // would take an Enter for itself if the window let it through.
  bool Open() {
    if (!wnd.Open()) return false;
    const char* ids[] = {"EdtAlbumName", "EdtSecPwd", "EdtAlbumComment"};
    for (int i = 0; i < 3; ++i) {
      const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 2 ? platform::ES_MULTILINE : 0);
      if (!edits[i].Create(style, RECT{0, 0, 50, 19}, wnd.m_hWnd, 1000 + i)) return false;
      wnd.BindObject(edits[i].m_hWnd, ids[i]);
      wnd.focus_ring_.push_back(edits[i].m_hWnd);
    }
    if (!outside.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{5, 250, 60, 269}, wnd.m_hWnd, 1010))
      return false;
    return testsupport::ShowAndWait(wnd.m_hWnd);
  }
  // Types `key` on the window and lets the window's loop see it as a dialog's loop would.
  void Type(unsigned key) {
    // A press followed by a release, like a real key stroke.
    testsupport::InjectKey(wnd.m_hWnd, key, true);
    testsupport::InjectKey(wnd.m_hWnd, key, false);
    // The predicate never holds, so the pump runs for the whole 150 it is given and hands every
    // message to PreTranslateMessage first, as a dialog's loop would.
    testsupport::PumpUntil([] { return false; }, 150,
                           [this](platform::MSG& msg) { return wnd.PreTranslateMessage(msg); });
  }
};

TEST_F(BaseSubWndTest, TabWalksTheRingAndWrapsFromTheLastToTheFirst) {
  RingWindow ring;
  ASSERT_TRUE(ring.Open());
  struct Case {
    int from;  // index in the ring, -1: the edit outside it, -2: the window itself
    int to;
  };
  // Tab from the last edit wraps to the first, and Tab from the edit outside the ring or from the
  // window itself goes to the first edit.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 0}, Case{-1, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.from);
    const HWND start = c.from >= 0    ? ring.edits[c.from].m_hWnd
                       : c.from == -1 ? ring.outside.m_hWnd
                                      : ring.wnd.m_hWnd;
    platform::SetFocus(start);
    // Asserting that the focus took makes a failure point at Tab rather than at SetFocus.
    ASSERT_EQ(platform::GetFocus(), start);
    ring.Type(GDK_KEY_Tab);
    EXPECT_EQ(platform::GetFocus(), ring.edits[c.to].m_hWnd);
  }
}

TEST_F(BaseSubWndTest, AnEmptyRingLeavesTheFocusWhereItIs) {
  RingWindow ring;
  ASSERT_TRUE(ring.Open());
  // With the ring empty, Tab must leave the focus on the second edit.
  ring.wnd.focus_ring_.clear();
  platform::SetFocus(ring.edits[1].m_hWnd);
  ring.Type(GDK_KEY_Tab);
  EXPECT_EQ(platform::GetFocus(), ring.edits[1].m_hWnd);
}

TEST_F(BaseSubWndTest, AWindowOfTheRingThatIsGoneIsSkippedAndTheWindowKeepsTheFocus) {
  RingWindow ring;
  ASSERT_TRUE(ring.Open());
  // The destroyed edit's handle stays in focus_ring_. The test expects Tab from the first edit to
  // end on the window, not on the third edit.
  ring.edits[1].DestroyWindow();
  platform::SetFocus(ring.edits[0].m_hWnd);
  ring.Type(GDK_KEY_Tab);
  EXPECT_EQ(platform::GetFocus(), ring.wnd.m_hWnd);
}

TEST_F(BaseSubWndTest, EnterAcceptsWhereverTheFocusIsAndNoChildSeesIt) {
  RingWindow ring;
  ASSERT_TRUE(ring.Open());
  ring.edits[2].SetWindowText("说明");
  // Enter is typed in the multi-line edit and then in the first edit. Two accepts and an unchanged
  // comment show that the window took the key both times.
  for (int i : {2, 0}) {
    platform::SetFocus(ring.edits[i].m_hWnd);
    ring.Type(GDK_KEY_Return);
  }
  EXPECT_EQ(ring.wnd.accepts, 2);
  EXPECT_EQ(ring.edits[2].GetWindowText(), "说明") << "the multi-line edit got no new line";
}

}  // namespace
