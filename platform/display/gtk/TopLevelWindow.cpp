// One visible top-level window of ours as an undecorated GTK window.
#include "platform/display/gtk/TopLevelWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/DragDrop.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/WindowPainter.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/CairoDeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowState.h"

// Last: the X11 headers define macros (None, Status, Window) that other headers trip over.
#include <gdk/gdkx.h>

namespace platform::gtk {
namespace {

constexpr gint kCanvasEvents = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                               GDK_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK;

// Windows that never take the activation (tooltips) are popups the window
// manager leaves alone.
GtkWindowType TypeOf(HWND hwnd) {
  return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL;
}

TopLevelWindow* Self(gpointer data) { return static_cast<TopLevelWindow*>(data); }

// The window manager's edge for a border hit-test code; false for others.
bool EdgeOf(LRESULT hit, GdkWindowEdge* edge) {
  switch (hit) {
    case HTLEFT:
      *edge = GDK_WINDOW_EDGE_WEST;
      return true;
    case HTRIGHT:
      *edge = GDK_WINDOW_EDGE_EAST;
      return true;
    case HTTOP:
      *edge = GDK_WINDOW_EDGE_NORTH;
      return true;
    case HTBOTTOM:
      *edge = GDK_WINDOW_EDGE_SOUTH;
      return true;
    case HTTOPLEFT:
      *edge = GDK_WINDOW_EDGE_NORTH_WEST;
      return true;
    case HTTOPRIGHT:
      *edge = GDK_WINDOW_EDGE_NORTH_EAST;
      return true;
    case HTBOTTOMLEFT:
      *edge = GDK_WINDOW_EDGE_SOUTH_WEST;
      return true;
    case HTBOTTOMRIGHT:
      *edge = GDK_WINDOW_EDGE_SOUTH_EAST;
      return true;
    default:
      return false;
  }
}

// The name of a system cursor in the freedesktop cursor theme.
const char* CursorName(int id) {
  switch (id) {
    case IDC_IBEAM:
      return "text";
    case IDC_WAIT:
      return "wait";
    case IDC_APPSTARTING:
      return "progress";
    case IDC_CROSS:
      return "crosshair";
    case IDC_SIZENWSE:
      return "nwse-resize";
    case IDC_SIZENESW:
      return "nesw-resize";
    case IDC_SIZEWE:
      return "ew-resize";
    case IDC_SIZENS:
      return "ns-resize";
    case IDC_SIZEALL:
      return "move";
    case IDC_NO:
      return "not-allowed";
    case IDC_HAND:
      return "pointer";
    default:
      return "default";
  }
}

// A copy of an icon as GDK keeps images (colour not premultiplied by the
// alpha); null for an empty one.
GdkPixbuf* PixbufOf(HICON icon) {
  SIZE size;
  int stride = 0;
  if (!GetBitmapSize(icon, &size) || size.cx <= 0 || size.cy <= 0) return nullptr;
  FlushBitmap(icon);
  std::uint8_t* bits = GetBitmapBits(icon, &stride);
  if (!bits) return nullptr;
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_ARGB32, size.cx, size.cy, stride);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size.cx, size.cy);
  cairo_surface_destroy(surface);
  return pixbuf;
}

// Whether a window manager has put the window into a frame of its own (its
// parent on the X server is not the root window any more).
bool IsInsideFrame(GdkWindow* gdkWindow) {
  if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return false;
  Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  gdk_x11_display_error_trap_push(gdk_window_get_display(gdkWindow));
  Status ok = XQueryTree(display, GDK_WINDOW_XID(gdkWindow), &root, &parent, &children, &count);
  gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(gdkWindow));
  if (children) XFree(children);
  return ok && parent != root;
}

}  // namespace

TopLevelWindow::TopLevelWindow(HWND hwnd, GtkBackend& backend)
    : hwnd_(hwnd),
      backend_(backend),
      window_(gtk_window_new(TypeOf(hwnd))),
      overlay_(gtk_overlay_new()),
      canvas_(gtk_drawing_area_new()),
      fixed_(gtk_fixed_new()),
      im_(gtk_im_multicontext_new()) {
  GtkWindow* window = GTK_WINDOW(window_);
  // Skins draw the whole window, frame and caption included.
  gtk_window_set_decorated(window, FALSE);
  gtk_widget_set_app_paintable(window_, TRUE);
  gtk_window_set_title(window, GetWindowText(hwnd).c_str());
  // An owned window (a dialog) stays above its owner and goes with it.
  if (TopLevelWindow* owner = backend.Find(GetWindowOwner(hwnd))) {
    gtk_window_set_transient_for(window, owner->window());
    gtk_window_set_destroy_with_parent(window, TRUE);
  }
  if (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) {
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  }
  gtk_widget_add_events(canvas_, kCanvasEvents);
  gtk_widget_set_can_focus(canvas_, TRUE);
  gtk_container_add(GTK_CONTAINER(overlay_), canvas_);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), fixed_);
  // NOTE: without this the native layer, which covers the whole window,
  // swallows every click meant for the skin below it.
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay_), fixed_, TRUE);
  gtk_container_add(GTK_CONTAINER(window_), overlay_);

  g_signal_connect(canvas_, "draw", G_CALLBACK(&TopLevelWindow::OnDraw), this);
  g_signal_connect(canvas_, "realize", G_CALLBACK(&TopLevelWindow::OnRealize), this);
  g_signal_connect(im_, "commit", G_CALLBACK(&TopLevelWindow::OnCommit), this);
  g_signal_connect(canvas_, "button-press-event", G_CALLBACK(&TopLevelWindow::OnButton), this);
  g_signal_connect(canvas_, "button-release-event", G_CALLBACK(&TopLevelWindow::OnButton), this);
  g_signal_connect(canvas_, "motion-notify-event", G_CALLBACK(&TopLevelWindow::OnMotion), this);
  g_signal_connect(canvas_, "scroll-event", G_CALLBACK(&TopLevelWindow::OnScroll), this);
  g_signal_connect(canvas_, "leave-notify-event", G_CALLBACK(&TopLevelWindow::OnLeave), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(&TopLevelWindow::OnKey), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(&TopLevelWindow::OnKey), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&TopLevelWindow::OnConfigure), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&TopLevelWindow::OnDelete), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(&TopLevelWindow::OnFocus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(&TopLevelWindow::OnFocus), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&TopLevelWindow::OnWindowState), this);
  // Files dragged from other programs (a file manager) arrive as URIs.
  // NOTE: on the window, not the drawing area: GTK looks for a destination
  // from the uppermost widget under the pointer (the native layer) upwards.
  gtk_drag_dest_set(window_, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_dest_add_uri_targets(window_);
  g_signal_connect(window_, "drag-data-received", G_CALLBACK(&TopLevelWindow::OnDropReceived), this);

  RECT rect;
  GetWindowRect(hwnd, &rect);
  Place(rect);
  ApplySizeLimits();
  ApplyIcons();
  SetEnabled(IsWindowEnabled(hwnd));
  gtk_widget_show_all(overlay_);
}

TopLevelWindow::~TopLevelWindow() {
  g_signal_handlers_disconnect_by_data(canvas_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(im_, this);
  gtk_im_context_set_client_window(im_, nullptr);
  g_object_unref(im_);
  gtk_widget_destroy(window_);
  if (shape_) DeleteObject(shape_);
}

void TopLevelWindow::SetShape(HRGN region) {
  if (shape_ && shape_ != region) DeleteObject(shape_);
  shape_ = region;
  cairo_region_t* cairoRegion = region ? GetRegionCairo(region) : nullptr;
  // NOTE: edges stay one bit deep, as window regions are: no antialiased
  // shapes, so a cut corner shows exactly the pixels left out.
  gtk_widget_shape_combine_region(window_, cairoRegion);
  gtk_widget_input_shape_combine_region(window_, cairoRegion);
}

void TopLevelWindow::Show(int command) {
  GtkWindow* window = GTK_WINDOW(window_);
  switch (command) {
    case SW_HIDE:
      gtk_widget_hide(window_);
      return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      gtk_window_iconify(window);
      break;
    case SW_SHOWMAXIMIZED:
      gtk_window_maximize(window);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      gtk_window_deiconify(window);
      gtk_window_unmaximize(window);
      break;
    default:
      break;
  }
  // Windows shown without activation must not take the keyboard from the user.
  bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
                  command != SW_MINIMIZE;
  gtk_window_set_focus_on_map(window, activate);
  gtk_window_set_accept_focus(window, TRUE);
  if (!gtk_widget_get_visible(window_)) {
    gtk_widget_show(window_);
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    Place(rect);
  }
  if (activate) gtk_window_present(window);
}

void TopLevelWindow::Place(const RECT& rect) {
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_move(window, rect.left, rect.top);
  gtk_window_resize(window, std::max<LONG>(rect.right - rect.left, 1),
                    std::max<LONG>(rect.bottom - rect.top, 1));
}

void TopLevelWindow::SetTitle(const char* title) { gtk_window_set_title(GTK_WINDOW(window_), title); }

void TopLevelWindow::ApplyIcons() {
  GList* icons = nullptr;
  HICON previous = nullptr;
  for (WPARAM kind : {ICON_BIG, ICON_SMALL}) {
    HICON icon = GetWindowIcon(hwnd_, kind);
    if (!icon || icon == previous) continue;
    previous = icon;
    if (GdkPixbuf* pixbuf = PixbufOf(icon)) icons = g_list_append(icons, pixbuf);
  }
  // An empty list takes an earlier icon away again.
  gtk_window_set_icon_list(GTK_WINDOW(window_), icons);
  g_list_free_full(icons, g_object_unref);
}

void TopLevelWindow::SetEnabled(bool enabled) {
  // A disabled window (the owner of a modal dialog) takes no input at all.
  gtk_widget_set_sensitive(overlay_, enabled);
}

void TopLevelWindow::Invalidate(const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  gtk_widget_queue_draw_area(canvas_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void TopLevelWindow::InvalidateAll() { gtk_widget_queue_draw(canvas_); }

void TopLevelWindow::Update() {
  GdkWindow* gdkWindow = gtk_widget_get_window(canvas_);
  if (!gdkWindow) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  // NOTE: deprecated without a replacement for painting synchronously, which
  // UpdateWindow promises its callers.
  gdk_window_process_updates(gdkWindow, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void TopLevelWindow::ApplySizeLimits() {
  MINMAXINFO limits;
  limits.ptMinTrackSize = POINT{1, 1};
  limits.ptMaxTrackSize = POINT{G_MAXSHORT, G_MAXSHORT};
  SendMessage(hwnd_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  GdkGeometry geometry{};
  geometry.min_width = std::max<LONG>(limits.ptMinTrackSize.x, 1);
  geometry.min_height = std::max<LONG>(limits.ptMinTrackSize.y, 1);
  geometry.max_width = std::max<LONG>(limits.ptMaxTrackSize.x, geometry.min_width);
  geometry.max_height = std::max<LONG>(limits.ptMaxTrackSize.y, geometry.min_height);
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

void TopLevelWindow::BeginMoveOrSize(LRESULT hitTest, gint button, double rootX, double rootY, guint32 time) {
  GdkWindowEdge edge;
  if (hitTest == HTCAPTION)
    gtk_window_begin_move_drag(GTK_WINDOW(window_), button, static_cast<gint>(rootX),
                               static_cast<gint>(rootY), time);
  else if (EdgeOf(hitTest, &edge))
    gtk_window_begin_resize_drag(GTK_WINDOW(window_), edge, button, static_cast<gint>(rootX),
                                 static_cast<gint>(rootY), time);
}

void TopLevelWindow::SetCursor(int cursorId) {
  if (cursorId == cursorId_) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(canvas_);
  if (!gdkWindow) return;
  cursorId_ = cursorId;
  GdkCursor* cursor = cursorId == 0
                          ? gdk_cursor_new_for_display(gdk_window_get_display(gdkWindow), GDK_BLANK_CURSOR)
                          : gdk_cursor_new_from_name(gdk_window_get_display(gdkWindow), CursorName(cursorId));
  gdk_window_set_cursor(gdkWindow, cursor);
  if (cursor) g_object_unref(cursor);
}

void TopLevelWindow::OnRealize(GtkWidget* canvas, gpointer self) {
  gtk_im_context_set_client_window(Self(self)->im_, gtk_widget_get_window(canvas));
}

void TopLevelWindow::OnCommit(GtkIMContext*, gchar* text, gpointer self) {
  Self(self)->backend_.Router().OnText(*Self(self), text);
}

gboolean TopLevelWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  PaintWindowTree(Self(self)->hwnd_, cr);
  ++Self(self)->drawCount_;
  return TRUE;
}

gboolean TopLevelWindow::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  return Self(self)->backend_.Router().OnButton(*Self(self), *event);
}

gboolean TopLevelWindow::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  return Self(self)->backend_.Router().OnMotion(*Self(self), *event);
}

gboolean TopLevelWindow::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
  return Self(self)->backend_.Router().OnScroll(*Self(self), *event);
}

gboolean TopLevelWindow::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  return Self(self)->backend_.Router().OnLeave(*Self(self), *event);
}

gboolean TopLevelWindow::OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  // A native control with the keyboard (an edit box) handles its own keys.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
  if (focus && focus != Self(self)->canvas_) return FALSE;
  return Self(self)->backend_.Router().OnKey(*Self(self), *event);
}

gboolean TopLevelWindow::OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self) {
  HWND hwnd = Self(self)->hwnd_;
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // GDK gives the position on the screen. A window manager tells where it
  // put the window with an event of its own (send_event); an event of the X
  // server about a window inside a manager's frame tells only the size: the
  // position read for it can be the frame's while the manager is still
  // placing it (the top-left corner of the screen), and the manager's own
  // event follows every move.
  if (event->send_event || !IsInsideFrame(gtk_widget_get_window(widget))) {
    rect.left = event->x;
    rect.top = event->y;
  }
  rect.right = rect.left + event->width;
  rect.bottom = rect.top + event->height;
  NotifyWindowPlaced(hwnd, rect);
  return FALSE;
}

gboolean TopLevelWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The window manager's close button: the window decides, as with its own.
  PostMessage(Self(self)->hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

gboolean TopLevelWindow::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self) {
  HWND hwnd = Self(self)->hwnd_;
  if (event->in)
    gtk_im_context_focus_in(Self(self)->im_);
  else
    gtk_im_context_focus_out(Self(self)->im_);
  SendMessage(hwnd, WM_ACTIVATE, event->in ? WA_ACTIVE : WA_INACTIVE, 0);
  HWND focus = GetFocus();
  bool focusInside = focus && GetTopLevelWindow(focus) == hwnd;
  if (event->in && !focusInside) SetFocus(hwnd);
  if (!event->in && focusInside) SetFocus(nullptr);
  return FALSE;
}

void TopLevelWindow::OnDropReceived(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data,
                                    guint, guint, gpointer self) {
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return;
  std::vector<std::string> paths;
  for (gchar** uri = uris; *uri; ++uri) {
    // Only local files can be uploaded; other URIs are left out.
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  HWND top = Self(self)->hwnd_;
  POINT local;
  HWND over = ChildWindowFromPointDeep(top, POINT{x, y}, &local);
  POINT screen{x, y};
  ClientToScreen(top, &screen);
  DropFiles(over, paths, screen);
}

gboolean TopLevelWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  HWND hwnd = Self(self)->hwnd_;
  if (!(event->changed_mask & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED))) return FALSE;
  RECT rect;
  GetWindowRect(hwnd, &rect);
  WPARAM kind = SIZE_RESTORED;
  if (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) kind = SIZE_MAXIMIZED;
  if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) kind = SIZE_MINIMIZED;
  SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
  return FALSE;
}

}  // namespace platform::gtk
