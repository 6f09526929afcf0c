// Spindle's command line: "/url:", "/md5:", "/arg:" and "/pid:" options, each
// one argument as the program receives it (a quoted /arg:"a b" arrives whole).
#pragma once

#include <string>
#include <vector>

namespace updater {

struct UpdaterArguments {
  std::string url;
  std::string md5;
  std::string arg;
  std::string pid;
};

// Examines every argument (without the program name): the first of "/url:",
// "/md5:", "/arg:", "/pid:" found anywhere in it decides the option, and the
// value is the argument without its first five characters. Other arguments
// are ignored; a later one replaces an earlier one of the same option.
UpdaterArguments ParseUpdaterArguments(const std::vector<std::string>& arguments);

}  // namespace updater
