// Runs a shell command for a test and captures what it writes.
#pragma once

#include <string>

namespace testsupport {

struct CommandOutput {
  // What the command wrote to standard output (and standard error with
  // "2>&1" in the command).
  std::string out;
  // The exit status; -1 when the command could not run or was killed.
  int status = -1;
};

CommandOutput RunCommand(const std::string& command);

}  // namespace testsupport
