// Creation, destruction and handles of windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using windowtest::LambdaWnd;

// Records the life-cycle messages of a window under a name.
windowtest::Handler Recorder(std::vector<std::string>* log, std::string name) {
  // Copies `name` into the closure but keeps only the `log` pointer, so the vector must outlive
  // the window; returning nullopt each time leaves every message to default processing, so
  // recording never changes behaviour.
  return [log, name](platform::CWnd&, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_NCCREATE) log->push_back(name + ":nccreate");
    if (message == WM_CREATE) log->push_back(name + ":create");
    if (message == WM_DESTROY) log->push_back(name + ":destroy");
    if (message == WM_NCDESTROY) log->push_back(name + ":ncdestroy");
    return std::nullopt;
  };
}

TEST(WindowLifecycle, CreationSendsNcCreateThenCreateAndKeepsAttributes) {
  std::vector<std::string> log;
  LambdaWnd wnd(Recorder(&log, "w"));
  ASSERT_TRUE(wnd.CreateEx(0, platform::CWnd::RegisterWndClass(CS_DBLCLKS), "Name", WS_OVERLAPPEDWINDOW,
                           platform::RECT{1, 2, 31, 42}, nullptr, 0));
  // Only the two creation messages are logged, WM_NCCREATE before WM_CREATE; no destroy entry
  // means creation went through.
  EXPECT_EQ(log, (std::vector<std::string>{"w:nccreate", "w:create"}));
  EXPECT_EQ(platform::GetWindowText(wnd.m_hWnd), "Name");
  EXPECT_EQ(static_cast<DWORD>(platform::GetWindowLong(wnd.m_hWnd, GWL_STYLE)), 0x00CF0000u);
  EXPECT_EQ(platform::GetClassStyle(wnd.m_hWnd), 8u);
  EXPECT_EQ(platform::GetWindowThreadId(wnd.m_hWnd), platform::GetCurrentThreadId());
  EXPECT_EQ(platform::CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  platform::RECT rect;
  // The rect passed at creation holds edges, not a size (left 1, top 2, right 31, bottom 42), and
  // GetWindowRect gives them back unchanged.
  ASSERT_TRUE(platform::GetWindowRect(wnd.m_hWnd, &rect));
  EXPECT_EQ(rect.right, 31);
  EXPECT_EQ(rect.bottom, 42);
  // A multi-byte text must come back byte for byte through the std::string text.
  wnd.SetWindowText("其他");
  EXPECT_EQ(wnd.GetWindowText(), "其他");
}

TEST(WindowLifecycle, DestroyRunsDestroyBeforeChildrenAndNcDestroyAfterThem) {
  std::vector<std::string> log;
  LambdaWnd parent(Recorder(&log, "p")), child(Recorder(&log, "c")), grandchild(Recorder(&log, "g"));
  ASSERT_TRUE(parent.Create());
  ASSERT_TRUE(child.Create(parent.m_hWnd));
  ASSERT_TRUE(grandchild.Create(child.m_hWnd));
  // Handles are copied first because destruction resets the objects' m_hWnd fields to null.
  HWND p = parent.m_hWnd, c = child.m_hWnd, g = grandchild.m_hWnd;
  EXPECT_EQ(platform::GetParent(g), c);
  EXPECT_EQ(platform::GetTopLevelWindow(g), p);
  // IsChildOrSelf takes the ancestor first: the parent contains its grandchild, not the other way
  // round.
  EXPECT_TRUE(platform::IsChildOrSelf(p, g));
  EXPECT_FALSE(platform::IsChildOrSelf(g, p));
  // Drops the six creation entries (three windows, two each) so the log holds only what
  // DestroyWindow sends.
  log.clear();

  ASSERT_TRUE(parent.DestroyWindow());

  // WM_DESTROY goes top-down, parent before descendants, while WM_NCDESTROY goes bottom-up, so
  // each window's last message follows those of all its descendants.
  EXPECT_EQ(log, (std::vector<std::string>{"p:destroy", "c:destroy", "g:destroy", "g:ncdestroy",
                                           "c:ncdestroy", "p:ncdestroy"}));
  for (HWND h : {p, c, g}) EXPECT_FALSE(platform::IsWindow(h));
  EXPECT_EQ(parent.m_hWnd, nullptr);
  EXPECT_EQ(grandchild.m_hWnd, nullptr);
}

TEST(WindowLifecycle, ChildrenStillExistWhileTheParentHandlesDestroy) {
  HWND childHandle = nullptr;
  bool childAliveInParentDestroy = false;
  LambdaWnd parent([&](platform::CWnd&, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // childHandle is set after creation and before DestroyWindow, so this reads whether the child
    // still exists while the parent handles WM_DESTROY.
    if (message == WM_DESTROY) childAliveInParentDestroy = platform::IsWindow(childHandle);
    return std::nullopt;
  });
  LambdaWnd child;
  ASSERT_TRUE(parent.Create());
  ASSERT_TRUE(child.Create(parent.m_hWnd));
  childHandle = child.m_hWnd;
  parent.DestroyWindow();
  EXPECT_TRUE(childAliveInParentDestroy);
}

TEST(WindowLifecycle, RefusingCreationLeavesNoWindowButStillDestroys) {
  std::vector<std::string> log;
  auto record = Recorder(&log, "w");
  LambdaWnd wnd([&](platform::CWnd& self, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    record(self, message, w, l);
    // -1 from WM_CREATE refuses creation: Create returns false and no handle is kept, yet the
    // window still gets WM_DESTROY and WM_NCDESTROY.
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  });
  EXPECT_FALSE(wnd.Create());
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"w:nccreate", "w:create", "w:destroy", "w:ncdestroy"}));
}

TEST(WindowLifecycle, StaleAndForgedHandlesAreNotWindows) {
  LambdaWnd first;
  ASSERT_TRUE(first.Create(nullptr, "first"));
  HWND stale = first.m_hWnd;
  first.DestroyWindow();
  // The freed slot is reused at once; the old handle must not name the new window.
  LambdaWnd second;
  ASSERT_TRUE(second.Create(nullptr, "second"));
  EXPECT_NE(second.m_hWnd, stale);
  EXPECT_TRUE(platform::IsWindow(second.m_hWnd));

  // Differs from the live handle only by 1 << 32, so the bits above the low 32 must count when a
  // handle is checked.
  HWND forged = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(second.m_hWnd) + 0x100000000ull);
  // Each invalid handle goes through every call, and all must fail quietly with false, 0 or an
  // empty string.
  for (HWND h :
       {stale, forged, reinterpret_cast<HWND>(std::uintptr_t{0x7FFFFFFF}), static_cast<HWND>(nullptr)}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(h));
    EXPECT_FALSE(platform::IsWindow(h));
    EXPECT_FALSE(platform::PostMessage(h, WM_USER));
    EXPECT_EQ(platform::SendMessage(h, WM_USER), 0);
    EXPECT_EQ(platform::GetWindowText(h), "");
    EXPECT_EQ(platform::GetWindowThreadId(h), 0u);
    EXPECT_FALSE(platform::DestroyWindow(h));
  }
}

TEST(WindowLifecycle, ParentMustBeALiveWindowOfTheSameThread) {
  LambdaWnd gone;
  ASSERT_TRUE(gone.Create());
  HWND stale = gone.m_hWnd;
  gone.DestroyWindow();
  LambdaWnd orphan;
  EXPECT_FALSE(orphan.Create(stale));

  // The constructor returns only once the other thread's window exists, so other.hwnd() is valid
  // here; the destructor posts WM_CLOSE and joins at the end of the test.
  windowtest::WindowThread other({});
  LambdaWnd foreignChild;
  EXPECT_FALSE(foreignChild.Create(other.hwnd()));
  // Nor may another thread destroy the window.
  EXPECT_FALSE(platform::DestroyWindow(other.hwnd()));
  EXPECT_TRUE(platform::IsWindow(other.hwnd()));
}

TEST(WindowLifecycle, UnknownClassAndDuplicateRegistrationFail) {
  EXPECT_EQ(platform::CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr), nullptr);
  // Only the procedure and the name are set; every other field keeps its default.
  platform::WNDCLASS windowClass;
  windowClass.lpfnWndProc = &platform::DefWindowProc;
  windowClass.lpszClassName = "LifecycleTestClass";
  EXPECT_TRUE(platform::RegisterClass(windowClass));
  EXPECT_FALSE(platform::RegisterClass(windowClass));
  HWND plain = platform::CreateWindowEx(0, "LifecycleTestClass", "plain", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(platform::UnregisterClass("LifecycleTestClass"));  // still in use
  // WM_CLOSE on the default procedure destroys the window.
  platform::SendMessage(plain, WM_CLOSE);
  EXPECT_FALSE(platform::IsWindow(plain));
  EXPECT_TRUE(platform::UnregisterClass("LifecycleTestClass"));
}

}  // namespace

namespace {

// Icons are opaque to the window core, which never draws them; any distinct
// handles will do.
platform::HICON FakeIcon(std::uintptr_t n) { return reinterpret_cast<platform::HICON>(n * 16); }

TEST(WindowIcons, SetIconAnswersThePreviousAndGetIconWhatWasSet) {
  LambdaWnd wnd;
  ASSERT_TRUE(wnd.Create());
  // `set` answers the icon of that kind that was there before, `get` the one now set; both go
  // through SendMessage to the default handling.
  auto set = [&](WPARAM kind, platform::HICON icon) {
    return reinterpret_cast<platform::HICON>(wnd.SendMessage(WM_SETICON, kind, reinterpret_cast<LPARAM>(icon)));
  };
  auto get = [&](WPARAM kind) { return reinterpret_cast<platform::HICON>(wnd.SendMessage(WM_GETICON, kind)); };
  // A fresh window has no icon of its own, so ICON_SMALL2 has nothing to fall back on.
  EXPECT_EQ(get(ICON_SMALL2), nullptr);
  EXPECT_EQ(set(ICON_BIG, FakeIcon(1)), nullptr);
  EXPECT_EQ(get(ICON_SMALL2), FakeIcon(1)) << "without a small icon the big one stands in";
  EXPECT_EQ(set(ICON_BIG, FakeIcon(2)), FakeIcon(1));
  EXPECT_EQ(set(ICON_SMALL, FakeIcon(3)), nullptr);
  EXPECT_EQ(get(ICON_BIG), FakeIcon(2));
  EXPECT_EQ(get(ICON_SMALL), FakeIcon(3));
  // Once a small icon is set, ICON_SMALL2 prefers it to the big one.
  EXPECT_EQ(get(ICON_SMALL2), FakeIcon(3));
  EXPECT_EQ(set(7, FakeIcon(4)), nullptr) << "an unknown kind changes nothing";
  EXPECT_EQ(get(ICON_BIG), FakeIcon(2));
}

TEST(WindowIcons, ShownIconsFallBackToTheClassKindByKind) {
  platform::WNDCLASS windowClass;
  // Starts from the framework's registration so the new class keeps its window procedure, then
  // renames it and adds class icons.
  ASSERT_TRUE(platform::GetClassInfo(platform::CWnd::RegisterWndClass(0), &windowClass));
  windowClass.lpszClassName = "WindowIconsTest";
  windowClass.hIcon = FakeIcon(10);
  windowClass.hIconSm = FakeIcon(11);
  ASSERT_TRUE(platform::RegisterClass(windowClass));
  {
    LambdaWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "WindowIconsTest", "w", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr, 0));
    // GetWindowIcon falls back to the class icon of the same kind while the window has none of its
    // own.
    EXPECT_EQ(platform::GetWindowIcon(wnd.m_hWnd, ICON_BIG), FakeIcon(10));
    EXPECT_EQ(platform::GetWindowIcon(wnd.m_hWnd, ICON_SMALL), FakeIcon(11));
    EXPECT_EQ(wnd.SendMessage(WM_GETICON, ICON_BIG), 0) << "the class's icons are not the window's own";
    wnd.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FakeIcon(12)));
    // Setting only the small icon leaves the big one on the class fallback: each kind falls back
    // separately.
    EXPECT_EQ(platform::GetWindowIcon(wnd.m_hWnd, ICON_BIG), FakeIcon(10));
    EXPECT_EQ(platform::GetWindowIcon(wnd.m_hWnd, ICON_SMALL), FakeIcon(12));
  }
  // The window lived in the inner block so it is destroyed first; a class still in use cannot be
  // unregistered.
  EXPECT_TRUE(platform::UnregisterClass("WindowIconsTest"));
}

}  // namespace
