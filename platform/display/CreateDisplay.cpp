// Picks the display backend: GTK 3 on X11.
#include "platform/display/Display.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowState.h"

namespace platform {

// The function-local static runs its initializer once, even with several threads calling, so the
// backend is created and registered a single time.
void InstallDisplay() {
  static gtk::GtkBackend* backend = [] {
    auto* created = new gtk::GtkBackend;  // NOTE: lives as long as the process
    SetWindowBackend(created);
    return created;
  }();
  (void)backend;
}

bool IsDisplayRunning() { return gtk::GtkBackend::Running(); }

bool StartDisplay() {
  InstallDisplay();
  return gtk::GtkBackend::Instance()->Start();
}

// Null without a backend or without a top-level window of ours there. Otherwise the point is
// turned into that window's client coordinates before the deepest child is looked up.
HWND WindowFromScreenPoint(POINT screen) {
  gtk::GtkBackend* backend = gtk::GtkBackend::Instance();
  HWND top = backend ? backend->TopLevelAt(screen) : nullptr;
  if (!top) return nullptr;
  ScreenToClient(top, &screen);
  return ChildWindowFromPointDeep(top, screen);
}

SIZE GetScreenSize() { return gtk::GtkBackend::ScreenSize(); }

RECT GetWorkArea() { return gtk::GtkBackend::WorkArea(); }

int GetDisplayScale() { return gtk::GtkBackend::Scale(); }

void MessageBeep() { gtk::GtkBackend::Beep(); }

}  // namespace platform
