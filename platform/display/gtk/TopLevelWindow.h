// One visible top-level window of ours on the screen: an undecorated
// GtkWindow holding an overlay with a drawing area, where the whole tree of
// our child windows is composited, and above it a pass-through GtkFixed for
// the GTK widgets that stand behind native controls.
#pragma once

#include <gtk/gtk.h>

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowMessages.h"

namespace platform::gtk {

class GtkBackend;

class TopLevelWindow {
 public:
  TopLevelWindow(HWND hwnd, GtkBackend& backend);
  ~TopLevelWindow();
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  GtkWindow* window() const { return GTK_WINDOW(window_); }
  GtkWidget* canvas() const { return canvas_; }
  GtkFixed* nativeLayer() const { return GTK_FIXED(fixed_); }
  // The input method of the window (Chinese and composed characters).
  GtkIMContext* inputMethod() const { return im_; }

  // Applies an SW_* command.
  void Show(int command);
  // Moves and sizes the GTK window to our rectangle (screen coordinates).
  void Place(const RECT& rect);
  void SetTitle(const char* title);
  // Hands the window's big and small icons (its own, else its class's) to
  // the window manager.
  void ApplyIcons();
  void SetEnabled(bool enabled);
  // Repaints part of the window (client coordinates of the top-level).
  void Invalidate(const RECT& rect);
  void InvalidateAll();
  // Paints what waits to be painted now.
  void Update();
  // Asks the window (WM_GETMINMAXINFO) for its size limits and hands them
  // to the window manager as geometry hints.
  void ApplySizeLimits();
  // Lets the window manager move (HTCAPTION) or size (borders) the window.
  void BeginMoveOrSize(LRESULT hitTest, gint button, double rootX, double rootY, guint32 time);
  // Cuts the window to `region` (owned from now on; null: the full rectangle)
  // for what shows and for what takes the mouse.
  void SetShape(HRGN region);
  // Shows a named system cursor over the window.
  void SetCursor(int cursorId);
  // How many times the window has been drawn (for tests that wait for it).
  unsigned drawCount() const { return drawCount_; }

 private:
  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self);
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void OnRealize(GtkWidget*, gpointer self);
  static void OnCommit(GtkIMContext*, gchar* text, gpointer self);
  static void OnDropReceived(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                             guint info, guint time, gpointer self);

  HWND hwnd_;
  GtkBackend& backend_;
  GtkWidget* window_;
  GtkWidget* overlay_;
  GtkWidget* canvas_;
  GtkWidget* fixed_;
  GtkIMContext* im_;
  HRGN shape_ = nullptr;
  int cursorId_ = 0;
  unsigned drawCount_ = 0;
};

}  // namespace platform::gtk
