// Showing a window of tessel-lab, or writing a picture of it and ending.
#pragma once

#include <string>

#include "platform/window/WindowTypes.h"
#include "tools/tessel-lab/LabCommand.h"

namespace VELL {
class VellHostDialog;
}

namespace tessellab {

// Writes what `window` and its children painted as a PNG (outside a skin's
// window shape transparent); false with a reason in `error`.
bool CaptureWindow(HWND window, const std::string& path, std::string* error);

// Runs `dialog` modally and prints its result. With --png it is captured
// once it is on the screen and painted, and then ended with -1. The exit
// status: 0, or 1 when the dialog could not be made or written.
int RunDialog(const LabContext& context, VELL::VellHostDialog& dialog);

}  // namespace tessellab
