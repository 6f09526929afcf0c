// Helpers for tests of windows on the screen: the private X server with our
// display backend, GDK input events injected into a window (synchronous and
// exact, Chinese text included), waits for a condition that run the message
// loop under a time limit (never fixed sleeps), and pixels read back from the
// screen.
#pragma once

#include <gdk/gdk.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/WindowTypes.h"

namespace testsupport {

// Starts the private Xvfb and the display on the calling thread; false (and
// a message on stderr) when either fails.
bool StartTestDisplay();

// Starts a window manager (openbox) on the private display and waits until
// it manages new windows; false (and a message on stderr) when it does not.
bool StartTestWindowManager();

// Runs the calling thread's message loop and GTK until `done` answers true;
// false when `limitMs` passes first. `preTranslate` (when given) sees each
// message first and keeps it from being dispatched by answering true, as a
// dialog's loop offers keys to its dialog.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000,
               const std::function<bool(platform::MSG&)>& preTranslate = nullptr);
// Shows a top-level window and waits until it is on the screen and painted.
bool ShowAndWait(HWND top, int command = 5 /* SW_SHOW */);

// Injects GDK events into a shown top-level window. Points are in the
// top-level's client coordinates; `time` is the event's time in milliseconds.
void InjectButton(HWND top, int x, int y, int button, bool press, std::uint32_t time, unsigned state = 0);
void InjectMotion(HWND top, int x, int y, unsigned state = 0);
void InjectLeave(HWND top);
void InjectKey(HWND top, unsigned keyval, bool press, unsigned state = 0);

// Where the X server has a shown top-level window now (screen coordinates),
// which under a window manager can differ from what the window was told so far.
platform::RECT ScreenRectOf(HWND top);

// The colour of a pixel of the screen as 0xRRGGBB.
std::uint32_t ScreenPixel(int x, int y);
// Saves the screen (or a part of it) as a PNG file.
bool SaveScreen(const char* path, int x, int y, int width, int height);

// Pointer and keyboard through the X server (xdotool), for end-to-end tests
// that must go through the window manager.
bool RunXdotool(const std::string& arguments);

}  // namespace testsupport
