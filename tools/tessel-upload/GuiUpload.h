// tessel-upload --gui: the same pictures and options as the command line, but
// the user goes through Tessel's own windows: the login window when no stored
// or given login works, the album window (with its new-album window), the
// progress window and, after failures, the error list. Started from a file
// manager's "Open With" by the desktop entry.
#pragma once

#include <string>

#include "tools/tessel-upload/UploadOptions.h"

namespace tessel_upload {

// Runs the windows on the display; returns the exit status of the command
// line: 0 all sent, 1 some failed or the batch was cancelled, 2 nothing was
// tried (no display, no login, no album chosen). Conversions are made in
// `conversionFolder`.
//
// With --json each window that opens is announced on standard output with
// the screen centres of its buttons, so that scripts and tests can drive it
// with input events.
int RunGuiUpload(const UploadOptions& options, const std::string& conversionFolder);

}  // namespace tessel_upload
