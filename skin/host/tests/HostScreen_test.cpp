// Host windows on a private X server with real input: sizing from the
// skin's edges and grip within the skin's limits, controls kept on their
// placeholders, tooltips, and modal dialogs ended by the close button and by
// the keyboard. Screenshots of a host window and a dialog are written to the
// build folder for looking at.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "codec/Picture.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"
#include "skin/Drawable.h"
#include "skin/elements/WindowElement.h"
#include "skin/host/HostWindow.h"
#include "skin/host/VellHostDialog.h"
#include "skin/host/tests/HostTestSupport.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/Watchdog.h"

namespace {

using hosttest::PlainWnd;
using hosttest::RectOf;
using hosttest::Skin;
using platform::RECT;
using testsupport::PumpUntil;
using testsupport::RunXdotool;

// A host window that counts its messages.
class CountingHost : public VELL::HostWindow {
 public:
  // Every message is counted before the host sees it, so a test can wait until a press has
  // actually reached the window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    ++counts[message];
    return HostWindow::WindowProc(message, wParam, lParam);
  }
  std::map<UINT, int> counts;
};

// With --sync, xdotool waits until the pointer has really reached the position before returning.
std::string At(LONG x, LONG y) { return "mousemove --sync " + std::to_string(x) + " " + std::to_string(y); }

// Rects are exclusive at right and bottom, so these differences are pixel counts.
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Presses at (x, y) of the screen, waits until the window has the press,
// moves by (dx, dy) until `arrived` (or a while) and releases.
bool DragOnScreen(CountingHost& w, LONG x, LONG y, LONG dx, LONG dy, const std::function<bool()>& arrived) {
  // A press on a sizing edge arrives as WM_NCLBUTTONDOWN and one inside as WM_LBUTTONDOWN, so both
  // are counted.
  auto presses = [&] { return w.counts[WM_NCLBUTTONDOWN] + w.counts[WM_LBUTTONDOWN]; };
  const int before = presses();
  if (!RunXdotool(At(x, y) + " mousedown 1")) return false;
  // If the press never arrives, the button is still released, so later tests do not start with it
  // held down.
  if (!PumpUntil([&] { return presses() > before; })) {
    ADD_FAILURE() << "the press did not arrive";
    RunXdotool("mouseup 1");
    return false;
  }
  gdk_display_sync(gdk_display_get_default());
  bool there = false;
  // The drag is tried up to 10 times. Each try moves one pixel short and then onto the target, so
  // the last step is always a real motion, even when the pointer is already there. It then waits
  // up to 150 ms for `arrived`.
  for (int attempt = 0; attempt < 10 && !there; ++attempt) {
    RunXdotool(At(x + dx - 1, y + dy - 1) + " " + At(x + dx, y + dy));
    there = PumpUntil(arrived, 150);
  }
  RunXdotool("mouseup 1");
  gdk_display_sync(gdk_display_get_default());
  // The predicate never holds, so this simply pumps for 100 ms to let the release and what follows
  // it be handled.
  PumpUntil([] { return false; }, 100);
  return there;
}

class HostScreenTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartTestDisplay()); }

  // Creates `w` from a test skin and shows it.
  void Open(CountingHost& w, const char* skin) {
    ASSERT_TRUE(w.Create(Skin(skin), 0, WS_POPUP, nullptr)) << w.LoadError();
    ASSERT_TRUE(testsupport::ShowAndWait(w.m_hWnd));
  }

  // A watchdog set to 60 seconds lives for each test of the fixture.
  testsupport::Watchdog watchdog{std::chrono::seconds(60)};
};

TEST_F(HostScreenTest, AResizableSkinSizesFromItsRightEdgeAndItsGrip) {
  CountingHost w;
  Open(w, "resizable.xml");
  const RECT start = RectOf(w.m_hWnd);
  auto widerBy60 = [&] { return Width(RectOf(w.m_hWnd)) == Width(start) + 60; };
  // 2 pixels in from the right, halfway down, lies inside the 4-pixel right edge and away from the
  // grip.
  ASSERT_TRUE(DragOnScreen(w, start.right - 2, start.top + Height(start) / 2, 60, 0, widerBy60))
      << "width " << Width(RectOf(w.m_hWnd));
  EXPECT_EQ(Height(RectOf(w.m_hWnd)), Height(start)) << "the right edge sizes the width only";

  const RECT wider = RectOf(w.m_hWnd);
  auto grown = [&] {
    const RECT r = RectOf(w.m_hWnd);
    return Width(r) == Width(wider) + 40 && Height(r) == Height(wider) + 30;
  };
  // 8 pixels in from the corner: inside the 10 × 10 grip, outside the 4-pixel edges.
  ASSERT_TRUE(DragOnScreen(w, wider.right - 8, wider.bottom - 8, 40, 30, grown))
      << Width(RectOf(w.m_hWnd)) << "x" << Height(RectOf(w.m_hWnd));
  // Sizing from the grip keeps the top-left corner where it was.
  EXPECT_EQ(RectOf(w.m_hWnd).left, start.left);
  EXPECT_EQ(RectOf(w.m_hWnd).top, start.top);
}

TEST_F(HostScreenTest, ASkinWithoutResizeIsClientAreaUpToItsEdges) {
  CountingHost w;
  Open(w, "fixed.xml");
  const RECT start = RectOf(w.m_hWnd);
  const int presses_before = w.counts[WM_LBUTTONDOWN];
  // `arrived` never holds, so all ten tries run and the result is ignored. The check is that the
  // one press landed as a client press and the size did not change.
  DragOnScreen(w, start.right - 2, start.bottom - 2, 50, 40, [] { return false; });
  EXPECT_EQ(w.counts[WM_LBUTTONDOWN], presses_before + 1) << "the corner press went to the client area";
  EXPECT_EQ(Width(RectOf(w.m_hWnd)), Width(start));
  EXPECT_EQ(Height(RectOf(w.m_hWnd)), Height(start));
}

TEST_F(HostScreenTest, ASkinWithMovedIsDraggedByItsBackground) {
  CountingHost w;
  Open(w, "fixed.xml");
  const RECT start = RectOf(w.m_hWnd);
  // Pressing the background 150,110 into the window and dragging by 50,40 must move it by exactly
  // that, without changing its size.
  auto moved = [&] { return RectOf(w.m_hWnd).left == start.left + 50 && RectOf(w.m_hWnd).top == start.top + 40; };
  ASSERT_TRUE(DragOnScreen(w, start.left + 150, start.top + 110, 50, 40, moved))
      << RectOf(w.m_hWnd).left << "," << RectOf(w.m_hWnd).top;
  EXPECT_EQ(Width(RectOf(w.m_hWnd)), Width(start));
  // Once the drag is released, no window keeps the mouse capture.
  EXPECT_EQ(platform::GetCapture(), nullptr);
}

TEST_F(HostScreenTest, SizingStopsAtMinSizeAndAHalfSetMaxSizeImposesNoLimit) {
  CountingHost w;
  Open(w, "resizable.xml");
  const RECT start = RectOf(w.m_hWnd);
  // The 200 × 120 minimum comes from resizable.xml. The drag asks for 250 pixels less each way,
  // which is past it.
  auto atMinimum = [&] { return Width(RectOf(w.m_hWnd)) == 200 && Height(RectOf(w.m_hWnd)) == 120; };
  ASSERT_TRUE(DragOnScreen(w, start.right - 3, start.bottom - 3, -250, -250, atMinimum))
      << Width(RectOf(w.m_hWnd)) << "x" << Height(RectOf(w.m_hWnd));

  // MaxSize="0,500": nothing stops the window at 500 pixels high.
  const RECT small = RectOf(w.m_hWnd);
  auto tall = [&] { return Height(RectOf(w.m_hWnd)) == 560; };
  // The drag distance is whatever brings the height to 560, above the half-set maximum of 500.
  ASSERT_TRUE(DragOnScreen(w, small.right - 3, small.bottom - 3, 0, 560 - Height(small), tall))
      << "height " << Height(RectOf(w.m_hWnd));
}

TEST_F(HostScreenTest, AStretchingPlaceholderKeepsItsControlStretchedAfterAResize) {
  CountingHost w;
  Open(w, "resizable.xml");
  PlainWnd control;
  // The control starts with an empty rect; binding it to "Stretch" is what places it.
  ASSERT_TRUE(control.Create(w.m_hWnd, RECT{}, WS_CHILD | WS_VISIBLE));
  ASSERT_TRUE(w.BindObject(control.m_hWnd, "Stretch"));
  const RECT start = RectOf(w.m_hWnd);
  auto wider = [&] { return Width(RectOf(w.m_hWnd)) == Width(start) + 70; };
  ASSERT_TRUE(DragOnScreen(w, start.right - 2, start.top + 100, 70, 0, wider));
  // "Stretch" starts 200 wide at x 20, so after widening it is 270 wide and still starts at 20.
  EXPECT_EQ(Width(RectOf(control.m_hWnd)), 200 + 70);
  EXPECT_EQ(RectOf(control.m_hWnd).left, 20);
}

TEST_F(HostScreenTest, ALongTooltipIsShownCutTo79Characters) {
  CountingHost w;
  Open(w, "resizable.xml");
  // A short initial delay makes the tooltip appear within the pump's wait.
  w.ToolTip().SetInitialDelay(20);
  // Client point 30,20 lies over "Banner", the element whose tooltip is checked.
  testsupport::InjectMotion(w.m_hWnd, 30, 20);
  ASSERT_TRUE(PumpUntil([&] { return !w.ToolTip().ShownText().empty(); }));
  // If "Banner" is not found, `full` is empty and the ASSERT_GT below fails instead of
  // dereferencing null.
  const std::string full = w.GetDocument()->FindById("Banner") != nullptr
                               ? static_cast<VELL::Drawable*>(w.GetDocument()->FindById("Banner"))->Tooltip()
                               : "";
  ASSERT_GT(full.size(), 79u);
  EXPECT_EQ(w.ToolTip().ShownText(), full.substr(0, 79));
  // The window element itself is no tool.
  testsupport::InjectMotion(w.m_hWnd, 150, 110);
  EXPECT_TRUE(PumpUntil([&] { return w.ToolTip().ShownText().empty(); }));
}

// A picture of `width` × `height`, magenta (the skins' key colour) where
// `keyed` says so and grey elsewhere.
bool WriteKeyedPicture(const std::string& path, int width, int height, const std::function<bool(int, int)>& keyed) {
  // 24 bits give 3 bytes per pixel. Magenta puts 255 in the first and third bytes and 0 in the
  // middle, so the channel order does not matter. Grey is 128 in all three.
  Picture p(kImagePng);
  if (!p.Create(width, height, 24)) return false;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < width; ++x) {
      const bool key = keyed(x, y);
      row[x * 3] = key ? 255 : 128;
      row[x * 3 + 1] = key ? 0 : 128;
      row[x * 3 + 2] = key ? 255 : 128;
    }
  }
  return p.SaveToFile(path, kImagePng);
}

TEST_F(HostScreenTest, MagentaPartsOfTheBackgroundAreCutFromTheWindowFromTheStart) {
  testsupport::TempDir dir;
  const std::string ring = (dir / "ring.png").string(), corners = (dir / "corners.png").string();
  // "ring" has a 6-pixel magenta border around a 60 × 60 grey square. "corners" has 3 × 3 magenta
  // squares at its top-left and bottom-right.
  ASSERT_TRUE(WriteKeyedPicture(ring, 60, 60, [](int x, int y) { return x < 6 || y < 6 || x >= 54 || y >= 54; }));
  ASSERT_TRUE(WriteKeyedPicture(corners, 30, 30, [](int x, int y) { return (x < 3 && y < 3) || (x >= 27 && y >= 27); }));
  const std::string transparent = (dir / "transparent.xml").string(), framed = (dir / "framed.xml").string();
  // The transparent window sits at 300,300 in the picture's own size. The framed one sits at
  // 500,300, is resizable, and is larger than its 30 × 30 picture.
  std::ofstream(transparent) << "<Vell ID=\"T\"><Window ID=\"W\" Left=\"300\" Top=\"300\" Width=\"60\" Height=\"60\" "
                                "Transparent=\"yes\" ImageBackground=\"" << ring << "\" /></Vell>";
  std::ofstream(framed) << "<Vell ID=\"F\"><Window ID=\"W\" Left=\"500\" Top=\"300\" Width=\"200\" Height=\"100\" "
                           "Resize=\"yes\" ImageBackground=\"" << corners << "\" /></Vell>";
  constexpr std::uint32_t kMagenta = 0xFF00FF, kGrey = 0x808080;
  CountingHost t, f;
  ASSERT_TRUE(t.Create(transparent, 0, WS_POPUP, nullptr)) << t.LoadError();
  ASSERT_TRUE(f.Create(framed, 0, WS_POPUP, nullptr)) << f.LoadError();
  ASSERT_TRUE(testsupport::ShowAndWait(t.m_hWnd));
  ASSERT_TRUE(testsupport::ShowAndWait(f.m_hWnd));
  // 330,330 is the centre of the transparent window, where the ring is grey.
  EXPECT_EQ(testsupport::ScreenPixel(330, 330), kGrey);
  // These points lie in the ring's magenta border (top-left, top and bottom-right). They must not
  // show magenta, because that part is cut from the window.
  for (auto [x, y] : {std::pair{302, 302}, std::pair{330, 302}, std::pair{357, 357}})
    EXPECT_NE(testsupport::ScreenPixel(x, y), kMagenta) << x << "," << y;
  // Only the corners of the framed picture are keyed, so the rest of its top row stays grey.
  EXPECT_EQ(testsupport::ScreenPixel(600, 301), kGrey) << "the top edge of the frame";
  EXPECT_NE(testsupport::ScreenPixel(501, 301), kMagenta) << "the top-left corner is cut before any resize";
  EXPECT_NE(testsupport::ScreenPixel(698, 398), kMagenta) << "and the bottom-right one";

  // Sized from the grip: the bottom-right corner moves with the window.
  const RECT start = RectOf(f.m_hWnd);
  auto grown = [&] { return Width(RectOf(f.m_hWnd)) == 240; };
  // The press is 5 pixels in from the corner, inside the grip, and the drag widens the window to
  // 240.
  ASSERT_TRUE(DragOnScreen(f, start.right - 5, start.bottom - 5, 40, 0, grown));
  // The window's right end moves from 700 to 740. The cut corner should follow to about x 737, so
  // the pump waits until that pixel is no longer the window's grey.
  ASSERT_TRUE(PumpUntil([&] { return testsupport::ScreenPixel(737, 398) != kGrey; }));
  EXPECT_NE(testsupport::ScreenPixel(738, 398), kMagenta);
  EXPECT_EQ(testsupport::ScreenPixel(698, 398), kGrey) << "where the corner was is window now";
}

// A dialog whose run can be watched from inside its modal loop.
class WatchedDialog : public VELL::VellHostDialog {
 public:
  // Each dialog is skinned from dialog.xml. `onShown` runs once, from inside the modal loop.
  WatchedDialog(HWND parent, std::function<void(WatchedDialog&)> onShown)
      : VellHostDialog(parent, Skin("dialog.xml")), on_shown_(std::move(onShown)) {}
  int dismisses = 0;
  HWND focus_at_dismiss = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only the first WM_SHOWWINDOW that shows the window posts kShown. The callback then runs from
    // the dialog's own loop after the show, not nested inside it.
    if (message == WM_SHOWWINDOW && wParam && !shown_) {
      shown_ = true;
      PostMessage(kShown);
    }
    // kShown is consumed here and never reaches VellHostDialog.
    if (message == kShown) {
      on_shown_(*this);
      return 0;
    }
    return VellHostDialog::WindowProc(message, wParam, lParam);
  }
  // Focus is recorded before the base OnDismiss runs, so it shows where Tab left it.
  void OnDismiss() override {
    ++dismisses;
    focus_at_dismiss = platform::GetFocus();
    VellHostDialog::OnDismiss();
  }

 private:
  // A private message id used only between the show hook and the callback.
  static constexpr UINT kShown = WM_USER + 78;
  std::function<void(WatchedDialog&)> on_shown_;
  bool shown_ = false;
};

class DialogScreenTest : public HostScreenTest {
 protected:
  void SetUp() override {
    HostScreenTest::SetUp();
    // The dialogs in these tests are owned by this visible top-level window.
    ASSERT_TRUE(owner.Create(nullptr, RECT{100, 100, 700, 500}, WS_POPUP));
    ASSERT_TRUE(testsupport::ShowAndWait(owner.m_hWnd));
  }
  PlainWnd owner;
};

TEST_F(DialogScreenTest, EscRunsOnDismissAndTabMovesBetweenTheBoundControls) {
  platform::CButton first, second;
  HWND second_control = nullptr;
  // Two tab-stop buttons, ids 1001 and 1002, are bound to placeholders "EditA" and "EditB", and
  // focus starts on the first.
  WatchedDialog dialog(owner.m_hWnd, [&](WatchedDialog& d) {
    ASSERT_TRUE(first.Create("一", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{}, d.m_hWnd, 1001));
    ASSERT_TRUE(second.Create("二", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{}, d.m_hWnd, 1002));
    second_control = second.m_hWnd;
    d.BindObject(first.m_hWnd, "EditA");
    d.BindObject(second.m_hWnd, "EditB");
    platform::SetFocus(first.m_hWnd);
    // The keys are posted; the dialog's own loop takes them after this returns.
    for (unsigned key : {GDK_KEY_Tab, GDK_KEY_Escape}) {
      testsupport::InjectKey(d.m_hWnd, key, true);
      testsupport::InjectKey(d.m_hWnd, key, false);
    }
  });
  // Esc ends the loop with 2 after exactly one OnDismiss. The owner must be enabled again once the
  // loop is over.
  EXPECT_EQ(dialog.RunModal(), 2);
  EXPECT_EQ(dialog.dismisses, 1);
  EXPECT_EQ(dialog.focus_at_dismiss, second_control) << "Tab moved on from the first control";
  EXPECT_TRUE(platform::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(DialogScreenTest, TheSkinsCloseButtonEndsTheDialogWithMinusOne) {
  WatchedDialog dialog(owner.m_hWnd, [&](WatchedDialog& d) {
    // The press and release are injected at the centre of the skin's "Close" element, after a
    // motion there.
    auto* close = dynamic_cast<VELL::Drawable*>(d.GetDocument()->FindById("Close"));
    ASSERT_NE(close, nullptr);
    const VELL::Rect r = close->AbsoluteRect();
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    testsupport::InjectMotion(d.m_hWnd, x, y);
    testsupport::InjectButton(d.m_hWnd, x, y, 1, true, 100);
    testsupport::InjectButton(d.m_hWnd, x, y, 1, false, 150);
  });
  // The close button ends the dialog with -1 without calling OnDismiss.
  EXPECT_EQ(dialog.RunModal(), -1);
  EXPECT_EQ(dialog.dismisses, 0);
  EXPECT_TRUE(platform::IsWindowEnabled(owner.m_hWnd));
}

// Pictures of a host window and a dialog as the screen shows them.
TEST_F(DialogScreenTest, ScreenshotsOfAHostWindowAndADialog) {
  // TESSEL_BINARY_DIR is the build folder the screenshots go to.
  const std::filesystem::path folder = std::filesystem::path(TESSEL_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  CountingHost w;
  Open(w, "resizable.xml");
  const RECT r = RectOf(w.m_hWnd);
  // The capture includes a 10-pixel margin around the window.
  EXPECT_TRUE(testsupport::SaveScreen((folder / "skin-host-window.png").c_str(), r.left - 10, r.top - 10,
                                      Width(r) + 20, Height(r) + 20));
  // The host window is destroyed before the dialog is run.
  w.DestroyWindow();
  platform::CEdit edit;
  platform::CButton button;
  WatchedDialog dialog(owner.m_hWnd, [&](WatchedDialog& d) {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{}, d.m_hWnd, 1001));
    edit.SetWindowText("上传到相册");
    ASSERT_TRUE(button.Create("确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{}, d.m_hWnd, 1));
    EXPECT_TRUE(d.BindObject(edit.m_hWnd, "EditA"));
    EXPECT_TRUE(d.BindObject(button.m_hWnd, "EditB"));
    // The dialog is painted now, the X server is synced and events are pumped for 200 ms, so the
    // capture shows the finished dialog.
    platform::UpdateWindow(d.m_hWnd);
    gdk_display_sync(gdk_display_get_default());
    PumpUntil([] { return false; }, 200);
    const RECT o = RectOf(owner.m_hWnd);
    EXPECT_TRUE(testsupport::SaveScreen((folder / "skin-host-dialog.png").c_str(), o.left, o.top, Width(o),
                                        Height(o)));
    // Ending from inside the callback makes RunModal return 1.
    d.EndModal(1);
  });
  EXPECT_EQ(dialog.RunModal(), 1);
}

}  // namespace
