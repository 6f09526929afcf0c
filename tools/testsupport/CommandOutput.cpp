/*
 * Runs a command through popen, reads its standard output to the end, and turns the wait status
 * from pclose into an exit code.
 */
#include "tools/testsupport/CommandOutput.h"

#include <stdio.h>
#include <sys/wait.h>

namespace testsupport {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  // A command killed by a signal also gives -1.
  run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
