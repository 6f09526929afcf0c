// Running a shell command from a test and collecting what it printed.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

// Runs `command` with /bin/sh, stopped after `limit_seconds`, and returns its
// standard output (redirect standard error in the command to keep it).
inline std::string ShellCommandOutput(const std::string& command, int limit_seconds = 120) {
  std::string output;
  std::string limited = "timeout " + std::to_string(limit_seconds) + " " + command;
  if (FILE* pipe = popen(limited.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

}  // namespace testsupport
