// The display: windows of the interface thread on the screen. A program with
// windows installs it once at start-up; GTK itself starts only when the first
// top-level window is shown, on the thread that shows it (the interface
// thread). Windows of other threads (the dispatcher, the worker, request
// tasks) stay invisible message targets, and a program that never shows a
// window never starts GTK.
#pragma once

#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// Installs the display backend (once; later calls do nothing).
void InstallDisplay();
// Whether GTK runs: a top-level window has been shown and the X server answered.
bool IsDisplayRunning();
// Starts the display on the calling thread now (it becomes the interface
// thread); false when there is no X server to talk to.
bool StartDisplay();

// The deepest visible window of ours under a point of the screen, leaving out
// windows that never take the activation (tooltips, drag images); null over
// other programs' windows and the desktop.
HWND WindowFromScreenPoint(POINT screen);

// The size of the screen in pixels, and the part not taken by panels.
SIZE GetScreenSize();
RECT GetWorkArea();
// The display's scale factor (1 on ordinary screens, 2 on HiDPI ones).
int GetDisplayScale();
// The system's alert sound.
void MessageBeep();

}  // namespace platform
