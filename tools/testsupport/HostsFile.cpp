/*
 * Reads /etc/hosts line by line, drops text after '#', skips each line's first word (the address)
 * and answers whether any later word equals the name exactly.
 */
#include "tools/testsupport/HostsFile.h"

#include <sstream>

#include "tools/testsupport/TempDir.h"

namespace testsupport {

bool HostsFileNames(const std::string& name) {
  if (name.empty()) return false;
  std::istringstream hosts(ReadFileBytes("/etc/hosts"));
  for (std::string line; std::getline(hosts, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    words >> word;  // the address
    while (words >> word)
      if (word == name) return true;
  }
  return false;
}

}  // namespace testsupport
