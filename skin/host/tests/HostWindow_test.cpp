// Host windows without a display: creation from a skin, the non-client hit
// test and tracking limits as the window answers them, bound controls and
// their relayout, destruction.
#include <gtest/gtest.h>

#include "platform/controls/PrintWindow.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messaging.h"
#include "skin/elements/ObjectElement.h"
#include "skin/elements/WindowElement.h"
#include "skin/host/HostWindow.h"
#include "skin/host/tests/HostTestSupport.h"

namespace {

using hosttest::PlainWnd;
using hosttest::RectOf;
using hosttest::Skin;
using platform::RECT;

// MAKELPARAM packs screen coordinates, as WM_NCHITTEST takes them.
LRESULT HitAt(HWND hwnd, LONG x, LONG y) { return platform::SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

TEST(HostWindow, IsAFramelessVellHostWindowWithItsSkin) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr)) << window.LoadError();
  EXPECT_EQ(platform::GetClassName(window.m_hWnd), "VellHostWindow");
  const DWORD style = static_cast<DWORD>(platform::GetWindowLong(window.m_hWnd, GWL_STYLE));
  // Both clipping bits must be set.
  EXPECT_EQ(style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS), WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  EXPECT_TRUE(platform::GetClassStyle(window.m_hWnd) & CS_DBLCLKS);
  ASSERT_NE(window.GetWindowElement(), nullptr);
  EXPECT_EQ(window.GetWindowElement()->Id(), "Main");
  EXPECT_EQ(window.GetHostWindow(), window.m_hWnd);
  // A return of 1 means the background erase is treated as handled.
  EXPECT_EQ(platform::SendMessage(window.m_hWnd, WM_ERASEBKGND), 1) << "painting covers every pixel";
}

TEST(HostWindow, RefusesCreationWithoutALoadedSkinAndAWindowElement) {
  // The cases are no location, a file that does not exist, and a skin without a Window element.
  // The missing file's message is only checked for being non-empty.
  const struct {
    std::string location;
    const char* why;
  } cases[] = {
      {"", "No skin location"},
      {Skin("missing.xml"), ""},
      {Skin("nowindow.xml"), "The skin has no Window element"},
  };
  for (const auto& c : cases) {
    VELL::HostWindow window;
    EXPECT_FALSE(window.Create(c.location, 0, WS_POPUP, nullptr)) << c.location;
    // A failed Create leaves neither a window nor a document behind.
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(window.GetDocument(), nullptr);
    EXPECT_FALSE(window.LoadError().empty());
    if (*c.why) {
      EXPECT_EQ(window.LoadError(), c.why);
    }
  }
}

TEST(HostWindow, ResizableSkinsAnswerEdgesAndTheGripOthersClientEverywhere) {
  VELL::HostWindow resizable, fixed;
  ASSERT_TRUE(resizable.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  ASSERT_TRUE(fixed.Create(Skin("fixed.xml"), 0, WS_POPUP, nullptr));
  const RECT r = RectOf(resizable.m_hWnd);
  // With the grip 10 pixels square, right-9 and bottom-9 are inside it, while right-11 is outside
  // both the grip and the 4-pixel edges.
  EXPECT_EQ(HitAt(resizable.m_hWnd, r.left + 1, r.top + 1), HTTOPLEFT);
  EXPECT_EQ(HitAt(resizable.m_hWnd, r.left + 1, r.top + 50), HTLEFT);
  EXPECT_EQ(HitAt(resizable.m_hWnd, r.right - 9, r.bottom - 9), HTBOTTOMRIGHT);
  EXPECT_EQ(HitAt(resizable.m_hWnd, r.right - 11, r.bottom - 9), HTCLIENT);
  EXPECT_EQ(HitAt(resizable.m_hWnd, r.left + 50, r.top + 50), HTCLIENT);
  const RECT f = RectOf(fixed.m_hWnd);
  // For the fixed skin, a corner, the grip's place and the left edge all answer HTCLIENT.
  for (platform::POINT p : {platform::POINT{f.left + 1, f.top + 1}, platform::POINT{f.right - 2, f.bottom - 2},
                            platform::POINT{f.left, f.top + 50}})
    EXPECT_EQ(HitAt(fixed.m_hWnd, p.x, p.y), HTCLIENT);
}

TEST(HostWindow, ChildHostWindowsAreClientEverywhere) {
  PlainWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, RECT{0, 0, 600, 400}, WS_POPUP));
  VELL::HostWindow child;
  ASSERT_TRUE(child.Create(Skin("resizable.xml"), 0, WS_CHILD | WS_VISIBLE, parent.m_hWnd));
  // The client origin is turned into screen coordinates because the hit test takes screen points.
  platform::POINT corner{0, 0};
  platform::ClientToScreen(child.m_hWnd, &corner);
  EXPECT_EQ(HitAt(child.m_hWnd, corner.x + 1, corner.y + 1), HTCLIENT);
}

TEST(HostWindow, TrackingLimitsComeFromMinSizeAndAHalfSetMaxSizeImposesNothing) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  platform::MINMAXINFO limits;
  // Only the maximum is pre-filled, so an unchanged 32767 proves the half-set MaxSize was ignored.
  limits.ptMaxTrackSize = platform::POINT{32767, 32767};
  platform::SendMessage(window.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 200);
  EXPECT_EQ(limits.ptMinTrackSize.y, 120);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 32767) << "MaxSize 0,500 sets no maximum";
  EXPECT_EQ(limits.ptMaxTrackSize.y, 32767);
}

TEST(HostWindow, BindObjectPutsTheControlOnItsPlaceholder) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  PlainWnd control;
  ASSERT_TRUE(control.Create(window.m_hWnd, RECT{1, 2, 3, 4}, WS_CHILD | WS_VISIBLE));
  // An unknown id returns false and leaves the control at its own rect.
  EXPECT_FALSE(window.BindObject(control.m_hWnd, "NoSuchPlaceholder"));
  EXPECT_EQ(RectOf(control.m_hWnd).left, 1) << "an unknown placeholder leaves the control where it was";
  EXPECT_TRUE(window.BindObject(control.m_hWnd, "Banner")) << "an element that is not an Object still exists";
  ASSERT_TRUE(window.BindObject(control.m_hWnd, "Stretch"));
  // "Stretch" is an ObjectElement, so it keeps the bound window and gives it the placeholder's
  // 20,60 and 200 × 24.
  auto* placeholder = dynamic_cast<VELL::ObjectElement*>(window.GetDocument()->FindById("Stretch"));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->ObjectWindow(), control.m_hWnd);
  const RECT placed = RectOf(control.m_hWnd);
  EXPECT_EQ(placed.left, 20);
  EXPECT_EQ(placed.top, 60);
  EXPECT_EQ(placed.right - placed.left, 200);
  EXPECT_EQ(placed.bottom - placed.top, 24);
}

TEST(HostWindow, DestructionDeletesTheDocument) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  ASSERT_NE(window.GetDocument(), nullptr);
  // Destroying the window also drops the document and the window element.
  window.DestroyWindow();
  EXPECT_EQ(window.GetDocument(), nullptr);
  EXPECT_EQ(window.GetWindowElement(), nullptr);
  EXPECT_FALSE(window.IsWindow());
}

TEST(HostWindowLayout, BoundControlsFollowTheirPlaceholdersOnEveryResize) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  PlainWnd stretch, bottom;
  ASSERT_TRUE(stretch.Create(window.m_hWnd, RECT{}, WS_CHILD | WS_VISIBLE));
  ASSERT_TRUE(bottom.Create(window.m_hWnd, RECT{}, WS_CHILD | WS_VISIBLE));
  ASSERT_TRUE(window.BindObject(stretch.m_hWnd, "Stretch"));
  ASSERT_TRUE(window.BindObject(bottom.m_hWnd, "Bottom"));
  const RECT before = RectOf(window.m_hWnd);
  // Each step adds 50 to the width and 20 to the height. "Stretch" grows with the width and keeps
  // x 20, while "Bottom" moves down and keeps its 80-pixel width.
  for (int step = 1; step <= 3; ++step) {
    platform::SetWindowPos(window.m_hWnd, nullptr, 0, 0, before.right - before.left + 50 * step,
                           before.bottom - before.top + 20 * step, SWP_NOMOVE | SWP_NOZORDER);
    const RECT s = RectOf(stretch.m_hWnd), b = RectOf(bottom.m_hWnd);
    EXPECT_EQ(s.left, 20) << step;
    EXPECT_EQ(s.right - s.left, 200 + 50 * step) << "Align=Center stretches with the width";
    EXPECT_EQ(b.top, 150 + 20 * step) << "AlignV=Bottom moves down with the height";
    EXPECT_EQ(b.right - b.left, 80);
  }
  // Minimising is no size change of the skin.
  platform::SendMessage(window.m_hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
  // After the third step "Stretch" is 200 + 150 = 350 wide. A minimise message with a zero size
  // must leave it that way.
  EXPECT_EQ(RectOf(stretch.m_hWnd).right - RectOf(stretch.m_hWnd).left, 350);
}

}  // namespace

namespace {

// A host window that draws a mark in its drawing hook and can be told to
// destroy itself when a command arrives.
class HookedHost : public VELL::HostWindow {
 public:
  // The counter is static, so tests of self-deleting windows can see the destructor ran without
  // touching the freed object.
  ~HookedHost() override { ++destroyed; }
  static inline int destroyed = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The window is destroyed from inside its own command handling, which is the case the routing
    // tests exercise.
    if (message == WM_COMMAND && destroy_on_command) {
      DestroyWindow();
      return 0;
    }
    return HostWindow::WindowProc(message, wParam, lParam);
  }
  int hook_calls = 0;
  bool destroy_on_command = false;
  std::vector<int> events;

 protected:
  void OnDrawHook(platform::HDC dc) override {
    ++hook_calls;
    // In 0x00BBGGRR, 0x0000FF is pure red. The square covers 5..14, so pixel 10,10 is inside it.
    platform::FillSolidRect(dc, RECT{5, 5, 15, 15}, 0x0000FF);
  }
  void OnElementEvent(int type, const VELL::EventRecord&) override { events.push_back(type); }
};

// The colour (0x00BBGGRR) of a pixel of a memory bitmap.
platform::COLORREF PixelOf(platform::HBITMAP bitmap, int x, int y) {
  platform::FlushBitmap(bitmap);
  int stride = 0;
  const uint8_t* bits = platform::GetBitmapBits(bitmap, &stride);
  // Each pixel is 4 bytes stored blue, green, red. The bytes are recombined with red lowest to
  // form a COLORREF.
  const uint8_t* p = bits + y * stride + x * 4;
  return static_cast<platform::COLORREF>(p[2] | (p[1] << 8) | (p[0] << 16));
}

TEST(HostWindowPaint, TheDrawingHookDrawsOverTheTreeAndReachesTheWindowInOneCopy) {
  HookedHost window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, 600, 400);
  platform::HBITMAP old = platform::SelectObject(dc, bitmap);
  // The bitmap is filled green first, so any pixel left green was not painted by the window.
  platform::FillSolidRect(dc, RECT{0, 0, 600, 400}, 0x00FF00);
  ASSERT_TRUE(platform::PrintWindowTree(window.m_hWnd, dc));
  // The hook must run once for the one print.
  EXPECT_EQ(window.hook_calls, 1);
  EXPECT_EQ(PixelOf(bitmap, 10, 10), 0x0000FFu) << "the hook's mark";
  const RECT client = [&] {
    RECT r;
    platform::GetClientRect(window.m_hWnd, &r);
    return r;
  }();
  // The last client pixel is painted and the pixel just past the client rect is not.
  EXPECT_NE(PixelOf(bitmap, client.right - 1, client.bottom - 1), 0x00FF00u) << "the whole client area is copied";
  EXPECT_EQ(PixelOf(bitmap, client.right, client.bottom), 0x00FF00u) << "and nothing beyond it";
  platform::SelectObject(dc, old);
  platform::DeleteObject(bitmap);
  platform::DeleteDC(dc);
}

TEST(HostWindowCursor, BordersOfAResizableSkinShowSizingCursors) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  const std::pair<LRESULT, int> cases[] = {{HTRIGHT, IDC_SIZEWE}, {HTBOTTOM, IDC_SIZENS},
                                           {HTBOTTOMRIGHT, IDC_SIZENWSE}};
  for (auto [hit, cursor] : cases) {
    // WM_SETCURSOR carries the hit code in the low word and the mouse message in the high word.
    platform::SendMessage(window.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window.m_hWnd),
                          MAKELPARAM(static_cast<int>(hit), WM_MOUSEMOVE));
    EXPECT_EQ(platform::CursorId(platform::GetCursor()), cursor) << hit;
  }
}

TEST(HostWindowCursor, TheElementUnderThePointerChoosesTheCursor) {
  VELL::HostWindow window;
  ASSERT_TRUE(window.Create(Skin("resizable.xml"), 0, WS_POPUP, nullptr));
  // The mouse move comes first so the window knows the element under the pointer.
  platform::SendMessage(window.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  platform::SendMessage(window.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window.m_hWnd),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(platform::CursorId(platform::GetCursor()), IDC_HAND) << "the banner's Cursor=\"hand\"";
  // The move alone, without WM_SETCURSOR, must switch the cursor back to the arrow.
  platform::SendMessage(window.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 120));
  EXPECT_EQ(platform::CursorId(platform::GetCursor()), IDC_ARROW);
}

TEST(HostWindowRouting, ACommandThatDestroysTheWindowDuringRoutingIsSafe) {
  PlainWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, RECT{0, 0, 400, 300}, WS_POPUP));
  HookedHost window;
  ASSERT_TRUE(window.Create(Skin("dialog.xml"), 0, WS_POPUP, parent.m_hWnd));
  window.destroy_on_command = true;
  // "Help" sends command 32019 synchronously from inside the click routing.
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
    platform::SendMessage(window.m_hWnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(30, 118));
  EXPECT_FALSE(window.IsWindow());
  // The window is gone, and its document has been deleted after the routing finished rather than
  // during it.
  EXPECT_EQ(window.GetDocument(), nullptr) << "deleted once the routing returned";
  // The element events fired during routing were still recorded.
  EXPECT_FALSE(window.events.empty());
}

TEST(HostWindowRouting, ASelfDeletingWindowGoesOnlyOnceTheRoutingHasReturned) {
  // The window is on the heap and is never deleted by the test, only through auto-delete.
  auto* window = new HookedHost;
  ASSERT_TRUE(window->Create(Skin("dialog.xml"), 0, WS_POPUP, nullptr));
  window->SetAutoDelete(true);
  window->destroy_on_command = true;
  // The handle is kept because `window` may already be freed when it is checked.
  const HWND hwnd = window->m_hWnd;
  const int destroyed_before = HookedHost::destroyed;
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
    platform::SendMessage(hwnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(30, 118));
  EXPECT_FALSE(platform::IsWindow(hwnd));
  // The destructor ran exactly once.
  EXPECT_EQ(HookedHost::destroyed, destroyed_before + 1);
}

TEST(HostWindow, ASelfDeletingWindowDeletesItselfWhenDestroyed) {
  auto* window = new HookedHost;
  ASSERT_TRUE(window->Create(Skin("dialog.xml"), 0, WS_POPUP, nullptr));
  window->SetAutoDelete(true);
  const int destroyed_before = HookedHost::destroyed;
  // Destroying through the handle alone must still run the auto-delete.
  platform::DestroyWindow(window->m_hWnd);
  EXPECT_EQ(HookedHost::destroyed, destroyed_before + 1);
}

}  // namespace
