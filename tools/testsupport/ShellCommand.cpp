/*
 * Runs the command under timeout through popen and collects all of its standard output, whatever
 * its exit status; if popen fails, the answer is empty.
 */
#include "tools/testsupport/ShellCommand.h"

#include <cstdio>

namespace testsupport {

std::string ShellCommandOutput(const std::string& command, int limit_seconds) {
  std::string output;
  std::string limited = "timeout " + std::to_string(limit_seconds) + " " + command;
  if (FILE* pipe = popen(limited.c_str(), "r")) {
    char buffer[4096];
    // Reading stops only when fread returns 0, so output that contains NUL bytes is kept whole.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

}  // namespace testsupport
