// The display backend on GTK 3.
#include "platform/display/gtk/GtkBackend.h"

#include <atomic>

#include "platform/display/gtk/GlibMessageWait.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/display/gtk/WindowPainter.h"
#include "platform/draw/CairoDeviceContext.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform::gtk {
namespace {

// The backend returned by Instance(). The constructor sets it and the destructor clears it, with
// release and acquire ordering between threads.
std::atomic<GtkBackend*> g_instance{nullptr};
// Only Start sets this, once GTK is initialised and the message wait is installed. The destructor
// leaves it as it is.
std::atomic<bool> g_running{false};

// Any existing window without a parent counts as top-level here, and each such window gets a GTK
// window of its own.
bool IsTopLevel(HWND hwnd) { return IsWindow(hwnd) && !GetParent(hwnd); }

// Uses the display's primary monitor, or monitor 0 when none is marked primary. Returns null when
// there is no default display.
GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

}  // namespace

GtkBackend::GtkBackend() { g_instance.store(this, std::memory_order_release); }

// The GTK windows are destroyed first, then the message wait, whose destructor restores the plain
// wait. Instance() stays set until both are gone.
GtkBackend::~GtkBackend() {
  topLevels_.clear();
  wait_.reset();
  g_instance.store(nullptr, std::memory_order_release);
}

GtkBackend* GtkBackend::Instance() { return g_instance.load(std::memory_order_acquire); }

bool GtkBackend::Running() { return g_running.load(std::memory_order_acquire); }

// True only after a successful Start, and only on the thread that called it. The GTK calls in this
// class are guarded by this check or by Displays.
bool GtkBackend::OnDisplayThread() const { return Running() && displayThread_ == std::this_thread::get_id(); }

bool GtkBackend::Start() {
  // A repeated Start succeeds only on the thread that already runs GTK. On any other thread it
  // returns false rather than initialising GTK again.
  if (Running()) return OnDisplayThread();
  // When no display can be opened, the backend stays stopped and the guarded calls below do
  // nothing.
  if (!gtk_init_check(nullptr, nullptr)) return false;
  displayThread_ = std::this_thread::get_id();
  wait_ = std::make_unique<GlibMessageWait>();
  // Published last, so a thread that sees Running also sees displayThread_ and wait_.
  g_running.store(true, std::memory_order_release);
  return true;
}

bool GtkBackend::Displays(HWND hwnd) const { return OnDisplayThread() && IsWindow(hwnd); }

SIZE GtkBackend::ScreenSize() {
  GdkMonitor* monitor = Running() ? PrimaryMonitor() : nullptr;
  // Returns {0, 0} when GTK is not running or there is no monitor.
  if (!monitor) return SIZE{0, 0};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return SIZE{area.width, area.height};
}

RECT GtkBackend::WorkArea() {
  GdkMonitor* monitor = Running() ? PrimaryMonitor() : nullptr;
  if (!monitor) return RECT{};
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  // GDK gives an origin and a size, while RECT has exclusive right and bottom edges. For example,
  // x 0 and width 1920 become left 0 and right 1920.
  return RECT{area.x, area.y, area.x + area.width, area.y + area.height};
}

int GtkBackend::Scale() {
  GdkMonitor* monitor = Running() ? PrimaryMonitor() : nullptr;
  // Falls back to 1 (no scaling) when there is no monitor.
  return monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
}

void GtkBackend::Beep() {
  if (GdkDisplay* display = Running() ? gdk_display_get_default() : nullptr) gdk_display_beep(display);
}

TopLevelWindow* GtkBackend::Find(HWND hwnd) const {
  auto it = topLevels_.find(hwnd);
  return it == topLevels_.end() ? nullptr : it->second.get();
}

// Returns the GTK window of hwnd's top-level ancestor. It is null until that top-level has been
// shown or shaped.
TopLevelWindow* GtkBackend::FindForWindow(HWND hwnd) const { return Find(GetTopLevelWindow(hwnd)); }

void GtkBackend::OnWindowCreated(HWND hwnd, const CREATESTRUCT& create) {
  // Creating a window with WS_VISIBLE counts as showing it, so a visible top-level can start GTK
  // from here.
  if (create.style & WS_VISIBLE) OnWindowShown(hwnd, SW_SHOW);
}

void GtkBackend::OnWindowDestroyed(HWND hwnd) {
  if (!OnDisplayThread()) return;
  // Mouse tracking and the stacking entry are dropped for every window. A top-level's GTK window
  // is destroyed with its map entry; a child instead has its area repainted.
  router_.Forget(hwnd);
  std::erase(stacking_, hwnd);
  auto it = topLevels_.find(hwnd);
  if (it != topLevels_.end()) {
    topLevels_.erase(it);
    return;
  }
  InvalidateArea(hwnd);
}

void GtkBackend::OnWindowTextChanged(HWND hwnd, std::string_view text) {
  if (!OnDisplayThread()) return;
  // The copy gives the view the terminating NUL that GTK needs.
  if (TopLevelWindow* top = Find(hwnd)) top->SetTitle(std::string(text).c_str());
}

void GtkBackend::OnWindowIconChanged(HWND hwnd) {
  if (!OnDisplayThread()) return;
  if (TopLevelWindow* top = Find(hwnd)) top->ApplyIcons();
}

void GtkBackend::OnWindowShown(HWND hwnd, int command) {
  if (!IsTopLevel(hwnd)) {
    // Child windows have no GTK window; showing or hiding one only repaints its area in the
    // top-level.
    if (OnDisplayThread()) InvalidateArea(hwnd);
    return;
  }
  // The first top-level window shown starts the display on its thread.
  if (command != SW_HIDE && !Running() && !Start()) return;
  // Stops here when GTK runs on another thread.
  if (!Displays(hwnd)) return;
  TopLevelWindow* top = Find(hwnd);
  if (!top) {
    // Hiding a window that never got a GTK window needs nothing.
    if (command == SW_HIDE) return;
    top = topLevels_.emplace(hwnd, std::make_unique<TopLevelWindow>(hwnd, *this)).first->second.get();
  }
  // NOTE: the window may have been made earlier, hidden (to hold its shape),
  // before its children had anything to show.
  if (command != SW_HIDE && !gtk_widget_get_visible(GTK_WIDGET(top->window()))) AnnounceOnScreen(hwnd);
  top->Show(command);
  std::erase(stacking_, hwnd);
  // The window moves to the top when shown and drops out when hidden. Showing A, then B, then A
  // again leaves [B, A].
  if (command != SW_HIDE) stacking_.push_back(hwnd);
}

void GtkBackend::AnnounceOnScreen(HWND hwnd) {
  // Depth first: each child gets the message before its own children do.
  for (HWND child : GetChildWindows(hwnd)) {
    SendMessage(child, WM_TOPLEVELONSCREEN, 0, 0);
    AnnounceOnScreen(child);
  }
}

HWND GtkBackend::TopLevelAt(POINT screen) const {
  if (!OnDisplayThread()) return nullptr;
  // Walks from the uppermost window down, skipping hidden and WS_EX_NOACTIVATE windows. Right and
  // bottom edges are exclusive, so a window spanning 0..100 holds x 99 but not x 100.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    RECT rect;
    if (!IsWindowVisible(*it) || (GetWindowLong(*it, GWL_EXSTYLE) & WS_EX_NOACTIVATE) ||
        !GetWindowRect(*it, &rect))
      continue;
    if (screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top && screen.y < rect.bottom)
      return *it;
  }
  return nullptr;
}

void GtkBackend::OnWindowPlaced(HWND hwnd, const RECT& rect, UINT flags) {
  if (!Displays(hwnd)) return;
  // A top-level moves its GTK window. A moved child instead repaints the whole top-level, since
  // both its old and new areas change, unless SWP_NOREDRAW is set.
  if (TopLevelWindow* top = Find(hwnd)) {
    top->Place(rect);
    return;
  }
  if (TopLevelWindow* top = FindForWindow(hwnd); top && !(flags & SWP_NOREDRAW)) top->InvalidateAll();
}

void GtkBackend::OnWindowEnabled(HWND hwnd, bool enabled) {
  if (!Displays(hwnd)) return;
  if (TopLevelWindow* top = Find(hwnd)) top->SetEnabled(enabled);
}

// Nothing to do here, because InputRouter asks GetCapture on every event.
void GtkBackend::OnCaptureChanged(HWND) {}

void GtkBackend::InvalidateArea(HWND hwnd) {
  RECT rect;
  if (!GetClientRect(hwnd, &rect)) return;
  OnInvalidate(hwnd, &rect);
}

// A null rect means the whole client area. The intersection can come out empty, and
// TopLevelWindow::Invalidate drops such rectangles.
void GtkBackend::OnInvalidate(HWND hwnd, const RECT* rect) {
  if (!Displays(hwnd)) return;
  TopLevelWindow* top = FindForWindow(hwnd);
  if (!top || !IsWindowVisible(hwnd)) return;
  RECT area;
  GetClientRect(hwnd, &area);
  if (rect) {
    area.left = std::max(area.left, rect->left);
    area.top = std::max(area.top, rect->top);
    area.right = std::min(area.right, rect->right);
    area.bottom = std::min(area.bottom, rect->bottom);
  }
  // Into the top-level's client coordinates.
  POINT origin{0, 0}, topOrigin{0, 0};
  ClientToScreen(hwnd, &origin);
  ClientToScreen(top->hwnd(), &topOrigin);
  // For example, a child client origin at screen (110, 220) and a top-level at (100, 200) give dx
  // 10 and dy 20, so {0, 0, 50, 30} becomes {10, 20, 60, 50}.
  LONG dx = origin.x - topOrigin.x, dy = origin.y - topOrigin.y;
  top->Invalidate(RECT{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy});
}

void GtkBackend::OnUpdateWindow(HWND hwnd) {
  if (!Displays(hwnd)) return;
  if (TopLevelWindow* top = FindForWindow(hwnd)) top->Update();
}

bool GtkBackend::OnWindowRegion(HWND hwnd, HRGN region, bool redraw) {
  // Returns false for child windows or off the display thread, and true once the shape is set.
  if (!Displays(hwnd) || GetParent(hwnd)) return false;
  // A window not on the screen yet gets its GTK window now, hidden, to hold the shape.
  TopLevelWindow* top = Find(hwnd);
  // The GTK window made here stays hidden; a later OnWindowShown finds it in topLevels_ and shows
  // it.
  if (!top) top = topLevels_.emplace(hwnd, std::make_unique<TopLevelWindow>(hwnd, *this)).first->second.get();
  top->SetShape(region);
  if (redraw) top->InvalidateAll();
  return true;
}

HDC GtkBackend::OnBeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  // A DC is produced only while a paint of hwnd is in progress. The paint's bounds and erase flag
  // fill the PAINTSTRUCT, and the DC draws to its Cairo context.
  const PaintInProgress* current = OnDisplayThread() ? CurrentPaint(hwnd) : nullptr;
  if (!current) return nullptr;
  paint->rcPaint = current->bounds;
  paint->fErase = current->needsErase;
  return CreateCairoDC(current->cr);
}

void GtkBackend::OnEndPaint(HWND, const PAINTSTRUCT& paint) {
  // A null hdc, from an OnBeginPaint outside a paint, is ignored.
  if (paint.hdc) ReleaseCairoDC(paint.hdc);
}

bool GtkBackend::OnTrackMouse(const TRACKMOUSEEVENT& track) {
  // Off the display thread the request reports success without tracking anything.
  if (!OnDisplayThread()) return true;
  return router_.Track(track);
}

void GtkBackend::OnBeginMoveOrSize(HWND hwnd, LRESULT hitTest) {
  if (!Displays(hwnd)) return;
  // Only top-levels that have a GTK window can be moved or sized.
  if (TopLevelWindow* top = Find(hwnd)) router_.BeginMoveOrSize(*top, hitTest);
}

void GtkBackend::OnSetCursor(int cursorId) {
  // Every GTK window gets the same cursor id; TopLevelWindow::SetCursor skips windows that already
  // show it.
  if (!OnDisplayThread()) return;
  // NOTE: the cursor belongs to the thread; it shows over every window of ours.
  for (auto& [hwnd, top] : topLevels_) top->SetCursor(cursorId);
}

}  // namespace platform::gtk
