// Text on the desktop's clipboard, shared with other programs. Only the
// thread that runs the display uses it.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Puts UTF-8 text on the clipboard; false when the display does not run on
// the calling thread.
bool SetClipboardText(const std::string& text);
// The clipboard's text (waiting for its owner, while our messages are still
// delivered); nothing when it holds no text or the display does not run here.
std::optional<std::string> GetClipboardText();

}  // namespace platform
