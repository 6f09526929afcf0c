// The parts of an installer's address as the internet client needs them.
#pragma once

#include <cstdint>
#include <string>

namespace updater {

struct InstallerUrl {
  bool secure = false;
  std::string host;
  uint16_t port = 80;
  // From the first "/" after the host on, query included ("/" when none).
  std::string path;
};

// Splits "http://host[:port]/path" or "https://…". False for another scheme,
// an empty host, a bad port, a host over 127 or a path over 1023 characters.
bool SplitInstallerUrl(const std::string& url, InstallerUrl* parts);

// The address a "Location" answer sends the download to, from the address it
// came from: a whole address stays as it is, "/path" keeps the scheme, host and
// port, anything else replaces the text after the path's last "/".
std::string MovedInstallerUrl(const InstallerUrl& from, const std::string& location);

}  // namespace updater
