// window-lab: our windows on the screen, for looking at the display backend.
//   window-lab                       opens the window; Esc or × closes it
//   window-lab --screenshot out.png  opens it, saves the screen around it, ends
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "platform/display/Display.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "tools/window-lab/LabWindow.h"

namespace {

constexpr UINT_PTR kScreenshotTimer = 1;

// Saves the screen around the window once it has been painted, then quits.
bool SaveScreenshot(HWND hwnd, const char* path) {
  platform::UpdateWindow(hwnd);
  gdk_display_sync(gdk_display_get_default());
  platform::RECT rect;
  platform::GetWindowRect(hwnd, &rect);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.left - 20, rect.top - 20,
                                               rect.right - rect.left + 140, rect.bottom - rect.top + 40);
  bool saved = shot && gdk_pixbuf_save(shot, path, "png", nullptr, nullptr);
  if (shot) g_object_unref(shot);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  const char* screenshot = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0 ? argv[2] : nullptr;
  platform::InstallDisplay();
  if (!platform::StartDisplay()) {
    std::fprintf(stderr, "window-lab: cannot open the display (is DISPLAY set?)\n");
    return 1;
  }
  windowlab::LabWindow window;
  if (!window.Open(40, 40)) return 1;
  if (screenshot) {
    // The screen is read once the window has been drawn.
    platform::MSG msg;
    // The pointer rests over the first button, so the tooltip shows too.
    platform::POINT overUpload{70, 70};
    window.ToolTip().RelayEvent(
        platform::MSG{window.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(overUpload.x, overUpload.y)});
    platform::SetTimer(window.m_hWnd, kScreenshotTimer, 400);
    while (platform::GetMessage(&msg) && !(msg.message == WM_TIMER && msg.hwnd == window.m_hWnd))
      platform::DispatchMessage(msg);
    bool saved = SaveScreenshot(window.m_hWnd, screenshot);
    std::fprintf(stderr, saved ? "window-lab: saved %s\n" : "window-lab: could not save %s\n", screenshot);
    return saved ? 0 : 1;
  }
  windowlab::Report("ready");
  // Closing the window ends the program.
  platform::MessageLoopHooks hooks;
  hooks.preTranslate = [&](platform::MSG& msg) {
    window.ToolTip().RelayEvent(msg);
    return false;
  };
  return platform::RunMessageLoop(hooks);
}
