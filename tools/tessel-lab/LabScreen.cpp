/*
 * Writes PNG pictures of windows through skin-view's writer and runs dialogs modally. Without a
 * picture path, RunDialog prints the modal result. With one, a CaptureWatcher's timer, dispatched
 * by the dialog's own modal loop, waits until the dialog exists and is visible, forces its paint,
 * writes the picture and ends the loop. RunDialog then reads the watcher's `written` flag and
 * `error`.
 */
#include "tools/tessel-lab/LabScreen.h"

#include <cstdio>

#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"
#include "skin/host/VellHostDialog.h"
#include "tools/skin-view/SkinViewWindow.h"

namespace tessellab {
namespace {

// A hidden window of the program's thread whose timer the modal loop
// dispatches: once the dialog is shown it is painted, captured and ended.
class CaptureWatcher : public platform::CWnd {
 public:
  CaptureWatcher(VELL::VellHostDialog& dialog, std::string path) : dialog_(dialog), path_(std::move(path)) {
    CreateEx(0, RegisterWndClass(0), "tessel-lab capture", WS_POPUP, platform::RECT{0, 0, 1, 1}, nullptr, 0);
    SetTimer(kTimer, kPeriodMs);
  }
  ~CaptureWatcher() override { DestroyWindow(); }

  bool written = false;
  // This error stays when the modal loop ends before the timer ever found the dialog shown.
  std::string error = "the dialog was never shown";

 protected:
  void OnTimer(UINT_PTR) override {
    // The check repeats every 150 ms until the dialog is visible; killing the timer first means
    // the capture happens only once.
    if (!dialog_.IsWindow() || !platform::IsWindowVisible(dialog_.m_hWnd)) return;
    KillTimer(kTimer);
    // Pending paint is done now, so the picture shows the painted window.
    platform::UpdateWindow(dialog_.m_hWnd);
    written = CaptureWindow(dialog_.m_hWnd, path_, &error);
    dialog_.EndModal(VELL::VellHostDialog::kNoResult);
  }

 private:
  static constexpr UINT_PTR kTimer = 1;
  static constexpr UINT kPeriodMs = 150;
  VELL::VellHostDialog& dialog_;
  std::string path_;
};

}  // namespace

bool CaptureWindow(HWND window, const std::string& path, std::string* error) {
  return skinview::WriteWindowPng(window, path.c_str(), error);
}

int RunDialog(const LabContext& context, VELL::VellHostDialog& dialog) {
  if (context.png.empty()) {
    const int result = dialog.RunModal();
    std::printf("result %d\n", result);
    // The exit status is 0 whatever result the dialog gave.
    return 0;
  }
  // The watcher is made before RunModal so its timer runs inside the modal loop, and it is
  // destroyed after RunModal returns.
  CaptureWatcher watcher(dialog, context.png);
  dialog.RunModal();
  if (!watcher.written) {
    std::fprintf(stderr, "tessel-lab: cannot write %s: %s\n", context.png.c_str(), watcher.error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace tessellab
