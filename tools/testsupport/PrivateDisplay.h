// A private X server for tests that put windows on the screen: an Xvfb on a
// free display number (chosen by the server itself, never a fixed one), so
// that test programs running side by side never see each other's windows.
#pragma once

#include <string>

namespace testsupport {

// Starts the process's private Xvfb on first use (1280 × 800, 24 bits) and
// points DISPLAY at it, with the environment GTK tests need
// (GDK_BACKEND=x11, NO_AT_BRIDGE=1, G_DEBUG=fatal-warnings). The server ends
// with the process. Answers the display name, or "" when Xvfb cannot start.
const std::string& UsePrivateDisplay();

// Starts a window manager (openbox) on the private display for the tests that
// need one; it ends with the process. False when it cannot start.
bool StartWindowManager();

}  // namespace testsupport
