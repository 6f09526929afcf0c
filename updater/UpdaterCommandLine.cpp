#include "updater/UpdaterCommandLine.h"

namespace updater {

UpdaterArguments ParseUpdaterArguments(const std::vector<std::string>& arguments) {
  UpdaterArguments parsed;
  const std::pair<const char*, std::string UpdaterArguments::*> options[] = {
      {"/url:", &UpdaterArguments::url},
      {"/md5:", &UpdaterArguments::md5},
      {"/arg:", &UpdaterArguments::arg},
      {"/pid:", &UpdaterArguments::pid},
  };
  for (const std::string& argument : arguments) {
    for (const auto& [option, field] : options) {
      if (argument.find(option) == std::string::npos) continue;
      // NOTE: the value is cut at a fixed offset, so an option that does not
      // stand at the start keeps part of what came before it.
      parsed.*field = argument.size() > 5 ? argument.substr(5) : std::string();
      break;
    }
  }
  return parsed;
}

}  // namespace updater
