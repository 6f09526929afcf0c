// Running a shell command from a test and collecting what it printed.
#pragma once

#include <string>

namespace testsupport {

// Runs `command` with /bin/sh, stopped after `limit_seconds`, and returns its
// standard output (redirect standard error in the command to keep it).
std::string ShellCommandOutput(const std::string& command, int limit_seconds = 120);

}  // namespace testsupport
