#include "tools/tessel-lab/LabCommand.h"

#include <algorithm>
#include <cstring>

namespace tessellab {
namespace {

// NOTE: a function's static, so that it exists before the first command's
// static registrar runs, whatever the order of the files.
std::vector<LabCommand>& Registry() {
  static std::vector<LabCommand> commands;
  return commands;
}

}  // namespace

bool RegisterCommand(const LabCommand& command) {
  if (command.name == nullptr || command.run == nullptr || FindCommand(command.name) != nullptr) return false;
  Registry().push_back(command);
  return true;
}

const LabCommand* FindCommand(std::string_view name) {
  for (const LabCommand& command : Registry()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

std::vector<LabCommand> Commands() {
  std::vector<LabCommand> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const LabCommand& a, const LabCommand& b) { return std::strcmp(a.name, b.name) < 0; });
  return sorted;
}

}  // namespace tessellab
