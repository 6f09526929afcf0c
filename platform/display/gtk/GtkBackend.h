// The display backend on GTK 3: visible top-level windows of the interface
// thread become undecorated GTK windows; their child windows are ours,
// composited with Cairo; input arrives as GDK events and leaves as messages.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/display/gtk/InputRouter.h"
#include "platform/window/WindowBackend.h"

namespace platform::gtk {

class GlibMessageWait;
class TopLevelWindow;

class GtkBackend final : public IWindowBackend {
 public:
  GtkBackend();
  ~GtkBackend() override;

  // The installed backend (null before InstallDisplay).
  static GtkBackend* Instance();
  // Whether GTK has been started.
  static bool Running();
  // Starts GTK on the calling thread, which becomes the interface thread;
  // true when it runs there (already or now).
  bool Start();
  // Whether the calling thread is the one that runs GTK.
  bool OnDisplayThread() const;

  static SIZE ScreenSize();
  static RECT WorkArea();
  static int Scale();
  static void Beep();

  // The GTK window of a shown top-level window, or null.
  TopLevelWindow* Find(HWND hwnd) const;
  // The GTK window that shows `hwnd` (its top-level's), or null.
  TopLevelWindow* FindForWindow(HWND hwnd) const;
  InputRouter& Router() { return router_; }
  // The uppermost shown top-level window containing a point of the screen,
  // leaving out windows that never take the activation.
  HWND TopLevelAt(POINT screen) const;

  void OnWindowCreated(HWND hwnd, const CREATESTRUCT& create) override;
  void OnWindowDestroyed(HWND hwnd) override;
  void OnWindowTextChanged(HWND hwnd, std::string_view text) override;
  void OnWindowIconChanged(HWND hwnd) override;
  void OnWindowShown(HWND hwnd, int command) override;
  void OnWindowPlaced(HWND hwnd, const RECT& rect, UINT flags) override;
  void OnWindowEnabled(HWND hwnd, bool enabled) override;
  void OnCaptureChanged(HWND hwnd) override;
  void OnInvalidate(HWND hwnd, const RECT* rect) override;
  void OnUpdateWindow(HWND hwnd) override;
  bool OnWindowRegion(HWND hwnd, HRGN region, bool redraw) override;
  HDC OnBeginPaint(HWND hwnd, PAINTSTRUCT* paint) override;
  void OnEndPaint(HWND hwnd, const PAINTSTRUCT& paint) override;
  bool OnTrackMouse(const TRACKMOUSEEVENT& track) override;
  void OnBeginMoveOrSize(HWND hwnd, LRESULT hitTest) override;
  void OnSetCursor(int cursorId) override;

 private:
  // Whether a call for this window should reach GTK (its thread runs GTK).
  bool Displays(HWND hwnd) const;
  // Repaints a child window's area (in its top-level) after it changed.
  void InvalidateArea(HWND hwnd);
  // Tells the descendants of a top-level that its window on the screen is
  // about to be shown (WM_TOPLEVELONSCREEN).
  void AnnounceOnScreen(HWND hwnd);

  std::thread::id displayThread_;
  std::unique_ptr<GlibMessageWait> wait_;
  std::map<HWND, std::unique_ptr<TopLevelWindow>> topLevels_;
  InputRouter router_;
  // Top-level windows in the order they were last shown, the uppermost last.
  // NOTE: kept by us, since without a window manager the X server tells no
  // stacking order.
  std::vector<HWND> stacking_;
};

}  // namespace platform::gtk
