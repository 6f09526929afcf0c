// Window and class icons on the screen: what a top-level window shows (its
// own icons from WM_SETICON, else its class's) is what the X server holds in
// the window's _NET_WM_ICON, where window managers and task bars read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/display/tests/ScreenWindows.h"
#include "platform/draw/Bitmap.h"
#include "platform/window/tests/TestWindows.h"

// Last: the X11 headers define macros that other headers trip over.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace {

using platform::HICON;
using platform::RECT;

// One icon as the X server holds it: its size and its middle pixel as
// 0xAARRGGBB, colour not premultiplied.
struct ServerIcon {
  long width, height;
  std::uint32_t middle;
  bool operator==(const ServerIcon&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ServerIcon& icon) {
  char pixel[16];
  std::snprintf(pixel, sizeof pixel, "%08X", icon.middle);
  return out << icon.width << "x" << icon.height << " " << pixel;
}

// A square icon of one colour; `bgra` is premultiplied, as bitmaps are.
HICON SolidIcon(int side, std::uint32_t bgra) {
  std::uint8_t* bits = nullptr;
  int stride = 0;
  platform::HBITMAP icon = platform::CreateBitmap32(side, side, &bits, &stride);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) std::memcpy(bits + y * stride + x * 4, &bgra, 4);
  platform::MarkBitmapDirty(icon);
  return icon;
}

// The icons in the window's _NET_WM_ICON, largest first.
std::vector<ServerIcon> ServerIcons(HWND top) {
  std::vector<ServerIcon> icons;
  auto* window = platform::gtk::GtkBackend::Instance()->Find(top);
  if (!window) return icons;
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window->window()));
  gdk_display_sync(gdk_window_get_display(gdkWindow));
  Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, "_NET_WM_ICON", False), 0,
                         1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
    return icons;
  // Format 32 comes as longs: width, height, then width × height pixels, per icon.
  const long* values = reinterpret_cast<const long*>(data);
  for (unsigned long i = 0; i + 2 <= count;) {
    long width = values[i], height = values[i + 1];
    unsigned long pixels = static_cast<unsigned long>(width * height);
    if (i + 2 + pixels > count) break;
    std::uint32_t middle = static_cast<std::uint32_t>(values[i + 2 + (height / 2) * width + width / 2]);
    icons.push_back(ServerIcon{width, height, middle});
    i += 2 + pixels;
  }
  if (data) XFree(data);
  std::sort(icons.begin(), icons.end(), [](const ServerIcon& a, const ServerIcon& b) { return a.width > b.width; });
  return icons;
}

// The icons of the cases (premultiplied BGRA in memory) and how the server keeps them.
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000, kOpaqueGreen = 0xFF00FF00, kOpaqueYellow = 0xFFFFFF00;
// Blue at half coverage: premultiplied 0x80 blue in memory, full blue on the server.
constexpr std::uint32_t kHalfBlueInMemory = 0x80000080, kHalfBlue = 0x800000FF;

struct IconCase {
  const char* what;
  bool classIcons;                  // the class has a 32-pixel red and a 16-pixel green icon
  bool windowBig, windowSmall;      // WM_SETICON: 48-pixel half blue, 24-pixel yellow
  bool beforeShow;                  // WM_SETICON before the window is on the screen
  std::vector<ServerIcon> expected;
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.what; }

class IconTest : public screentest::ScreenTest, public testing::WithParamInterface<IconCase> {};

TEST_P(IconTest, ServerHoldsTheIconsTheWindowShows) {
  windowtest::Watchdog watchdog;
  const IconCase& c = GetParam();
  HICON classBig = SolidIcon(32, kOpaqueRed), classSmall = SolidIcon(16, kOpaqueGreen);
  HICON big = SolidIcon(48, kHalfBlueInMemory), small = SolidIcon(24, kOpaqueYellow);

  // A class of its own, with the framework's procedure, so that the window object still gets its messages.
  screentest::ScreenWnd w;
  platform::WNDCLASS windowClass;
  ASSERT_TRUE(platform::GetClassInfo(w.RegisterWndClass(0), &windowClass));
  std::string className = std::string("IconTest:") + c.what;
  windowClass.lpszClassName = className.c_str();
  if (c.classIcons) {
    windowClass.hIcon = classBig;
    windowClass.hIconSm = classSmall;
  }
  ASSERT_TRUE(platform::RegisterClass(windowClass));
  ASSERT_TRUE(w.CreateEx(0, className.c_str(), "icons", WS_POPUP, RECT{100, 100, 200, 200}, nullptr, 0));

  auto giveIcons = [&] {
    if (c.windowBig) w.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (c.windowSmall) w.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  };
  if (c.beforeShow) giveIcons();
  ASSERT_TRUE(testsupport::ShowAndWait(w.m_hWnd));
  if (!c.beforeShow) giveIcons();
  EXPECT_EQ(ServerIcons(w.m_hWnd), c.expected);

  // Taking the window's own icons back shows the class's again.
  w.SendMessage(WM_SETICON, ICON_BIG, 0);
  w.SendMessage(WM_SETICON, ICON_SMALL, 0);
  std::vector<ServerIcon> classOnly;
  if (c.classIcons) classOnly = {{32, 32, kOpaqueRed}, {16, 16, kOpaqueGreen}};
  EXPECT_EQ(ServerIcons(w.m_hWnd), classOnly) << "after the window's own icons were taken away";

  w.DestroyWindow();
  platform::UnregisterClass(className.c_str());
  for (HICON icon : {classBig, classSmall, big, small}) platform::DeleteObject(icon);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconTest,
    testing::Values(
        IconCase{"ClassOnly", true, false, false, false, {{32, 32, kOpaqueRed}, {16, 16, kOpaqueGreen}}},
        IconCase{"OwnBigOverTheClass", true, true, false, false, {{48, 48, kHalfBlue}, {16, 16, kOpaqueGreen}}},
        IconCase{"OwnBothBeforeShown", true, true, true, true, {{48, 48, kHalfBlue}, {24, 24, kOpaqueYellow}}},
        IconCase{"OwnSmallWithoutClass", false, false, true, false, {{24, 24, kOpaqueYellow}}},
        IconCase{"None", false, false, false, false, {}}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.what); });

}  // namespace
