// Helpers for tests of windows on the screen.
#include "tools/testsupport/DisplayTest.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/display/Display.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/window/Messaging.h"
#include "platform/window/WindowState.h"
#include "tools/testsupport/PrivateDisplay.h"

// Last: the X11 headers define macros that other headers trip over.
#include <gdk/gdkx.h>

namespace testsupport {
namespace {

using platform::gtk::GtkBackend;
using platform::gtk::TopLevelWindow;

// How often a wait looks at its condition when nothing else wakes it.
constexpr guint kPollMs = 5;

// Null when no backend instance exists or it knows no window with that handle.
TopLevelWindow* TopOf(HWND top) {
  GtkBackend* backend = GtkBackend::Instance();
  return backend ? backend->Find(top) : nullptr;
}

// Pointer events go to the canvas widget's own GdkWindow, which is null while that widget is not
// realized.
GdkWindow* CanvasWindow(HWND top) {
  TopLevelWindow* window = TopOf(top);
  return window ? gtk_widget_get_window(window->canvas()) : nullptr;
}

// The default seat's devices are attached to injected events, since GTK handlers can look at an
// event's device.
GdkDevice* Pointer() { return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())); }

GdkDevice* Keyboard() {
  return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
}

// Fills the root coordinates of a point in a top-level's client area.
void RootOf(HWND top, int x, int y, double* rootX, double* rootY) {
  // ClientToScreen turns the client-area point into root coordinates for the event's x_root and
  // y_root.
  platform::POINT p{x, y};
  platform::ClientToScreen(top, &p);
  *rootX = p.x;
  *rootY = p.y;
}

// gtk_main_do_event hands the event to the widgets synchronously; freeing it also releases the
// window reference each Inject function takes with g_object_ref.
void Deliver(GdkEvent* event) {
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// Whether PumpUntil waits for a message; the tick then wakes it up with an
// empty thread message, so that it looks at its condition again.
bool g_pumpWaiting = false;

// Runs every kPollMs while PumpUntil is active; clearing the flag first means at most one WM_NULL
// is posted for each wait.
gboolean Tick(gpointer) {
  if (g_pumpWaiting) {
    g_pumpWaiting = false;
    platform::PostThreadMessage(platform::GetCurrentThreadId(), WM_NULL);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

// False when UsePrivateDisplay gives no display name or GTK cannot open the display it names.
bool StartTestDisplay() {
  if (UsePrivateDisplay().empty()) return false;
  if (!platform::StartDisplay()) {
    std::fprintf(stderr, "StartTestDisplay: GTK could not open %s\n", UsePrivateDisplay().c_str());
    return false;
  }
  return true;
}

bool StartTestWindowManager() {
  // The static runs the startup once per process; later calls return the stored result, a failure
  // included.
  static const bool ready = [] {
    if (UsePrivateDisplay().empty() || !StartWindowManager()) return false;
    // NOTE: a window manager announces itself before it is done starting,
    // and openbox leaves a window mapped in that moment unmanaged and
    // unmapped for good. A probe window tells when it really manages: it
    // is put into a frame. A probe that fell into that moment is replaced.
    Display* display = XOpenDisplay(UsePrivateDisplay().c_str());
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
      Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
      XMapWindow(display, probe);
      auto attemptEnd = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      // Each probe gets up to 1 s before it is replaced, so the 15 s deadline allows about fifteen
      // probes.
      while (!managed && std::chrono::steady_clock::now() < attemptEnd) {
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // A parent other than the root means the window manager has put the probe into a frame.
        if (XQueryTree(display, probe, &rootOut, &parent, &children, &count)) managed = parent != root;
        if (children) XFree(children);
        if (!managed) g_usleep(kPollMs * 1000);
      }
      XDestroyWindow(display, probe);
      // XSync makes the destroy take effect before the next probe or the close.
      XSync(display, False);
    }
    XCloseDisplay(display);
    if (!managed) std::fprintf(stderr, "StartTestWindowManager: openbox manages no windows\n");
    return managed;
  }();
  return ready;
}

// Drains every pending message, offering each to preTranslate first (true means it took the
// message), then checks done; done is checked at least once even when limitMs is 0. Returns
// whether done held before the deadline.
bool PumpUntil(const std::function<bool()>& done, int limitMs,
               const std::function<bool(platform::MSG&)>& preTranslate) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // The tick wakes WaitMessage, so a condition that changes without a message is still seen within
  // about 5 ms.
  guint tick = g_timeout_add(kPollMs, &Tick, nullptr);
  bool met = false;
  for (;;) {
    platform::MSG msg;
    while (platform::PeekMessage(&msg))
      if (!preTranslate || !preTranslate(msg)) platform::DispatchMessage(msg);
    if ((met = done())) break;
    if (std::chrono::steady_clock::now() > deadline) break;
    // NOTE: our own wait, not a bare GLib iteration: inside a GLib loop that
    // is not ours the display delivers our messages itself, past preTranslate.
    g_pumpWaiting = true;
    platform::WaitMessage();
    g_pumpWaiting = false;
  }
  g_source_remove(tick);
  return met;
}

bool ShowAndWait(HWND top, int command) {
  platform::ShowWindow(top, command);
  TopLevelWindow* window = TopOf(top);
  if (!window) return false;
  // Only a draw after ShowWindow returns counts, so the window must be both drawn anew and mapped.
  unsigned before = window->drawCount();
  bool ok = PumpUntil(
      [&] { return window->drawCount() > before && gtk_widget_get_mapped(GTK_WIDGET(window->window())); });
  if (!ok)
    std::fprintf(stderr, "ShowAndWait: drawn %u times, %s\n", window->drawCount() - before,
                 gtk_widget_get_mapped(GTK_WIDGET(window->window())) ? "mapped" : "not mapped");
  // Sends the pending X requests and waits for the server, so the test goes on with the server up
  // to date.
  gdk_display_sync(gdk_display_get_default());
  return ok;
}

// x and y are client coordinates, used as they are for the event's position in the canvas window;
// send_event marks the event as synthetic.
void InjectButton(HWND top, int x, int y, int button, bool press, std::uint32_t time, unsigned state) {
  GdkWindow* target = CanvasWindow(top);
  if (!target) return;
  GdkEvent* event = gdk_event_new(press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
  event->button.window = GDK_WINDOW(g_object_ref(target));
  event->button.send_event = TRUE;
  event->button.time = time;
  event->button.x = x;
  event->button.y = y;
  RootOf(top, x, y, &event->button.x_root, &event->button.y_root);
  event->button.state = state;
  event->button.button = static_cast<guint>(button);
  gdk_event_set_device(event, Pointer());
  Deliver(event);
}

void InjectMotion(HWND top, int x, int y, unsigned state) {
  GdkWindow* target = CanvasWindow(top);
  if (!target) return;
  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  event->motion.window = GDK_WINDOW(g_object_ref(target));
  event->motion.send_event = TRUE;
  event->motion.time = GDK_CURRENT_TIME;
  event->motion.x = x;
  event->motion.y = y;
  RootOf(top, x, y, &event->motion.x_root, &event->motion.y_root);
  event->motion.state = state;
  gdk_event_set_device(event, Pointer());
  Deliver(event);
}

// Crossing mode and detail are fixed: an ordinary leave toward an ancestor window.
void InjectLeave(HWND top) {
  GdkWindow* target = CanvasWindow(top);
  if (!target) return;
  GdkEvent* event = gdk_event_new(GDK_LEAVE_NOTIFY);
  event->crossing.window = GDK_WINDOW(g_object_ref(target));
  event->crossing.send_event = TRUE;
  event->crossing.mode = GDK_CROSSING_NORMAL;
  event->crossing.detail = GDK_NOTIFY_ANCESTOR;
  gdk_event_set_device(event, Pointer());
  Deliver(event);
}

// Key events go to the top-level's own window rather than the canvas, with a keyval and no
// hardware keycode.
void InjectKey(HWND top, unsigned keyval, bool press, unsigned state) {
  TopLevelWindow* window = TopOf(top);
  if (!window) return;
  GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window->window()))));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  event->key.state = state;
  gdk_event_set_device(event, Keyboard());
  Deliver(event);
}

// Translating the window's origin to the root gives its screen position even inside a frame: a
// window at (100, 50) sized 300×200 gives {100, 50, 400, 250}. An empty RECT means failure.
platform::RECT ScreenRectOf(HWND top) {
  TopLevelWindow* window = TopOf(top);
  GdkWindow* gdkWindow = window ? gtk_widget_get_window(GTK_WIDGET(window->window())) : nullptr;
  if (!gdkWindow) return platform::RECT{};
  Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
  XWindowAttributes attributes;
  int x = 0, y = 0;
  Window child;
  if (!XGetWindowAttributes(display, GDK_WINDOW_XID(gdkWindow), &attributes) ||
      !XTranslateCoordinates(display, GDK_WINDOW_XID(gdkWindow), attributes.root, 0, 0, &x, &y, &child))
    return platform::RECT{};
  return platform::RECT{x, y, x + attributes.width, y + attributes.height};
}

std::uint32_t ScreenPixel(int x, int y) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, x, y, 1, 1);
  // A pixel fills only 24 bits, so 0xFFFFFFFF cannot be confused with a colour read from the
  // screen.
  if (!pixbuf) return 0xFFFFFFFF;
  const guchar* p = gdk_pixbuf_read_pixels(pixbuf);
  // Packs the pixel as 0xRRGGBB: bytes 0x12, 0x34, 0x56 give 0x123456.
  std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  g_object_unref(pixbuf);
  return rgb;
}

// Saves the root window's area as PNG; false when it cannot be read or written.
bool SaveScreen(const char* path, int x, int y, int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
  if (!pixbuf) return false;
  bool saved = gdk_pixbuf_save(pixbuf, path, "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  return saved;
}

// The arguments reach the shell unquoted; output is discarded and only exit status 0 counts as
// success.
bool RunXdotool(const std::string& arguments) {
  std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace testsupport
