// The parts of a plain-HTTP address as the downloader connects to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct DownloadUrlParts {
  std::string host;
  // From the first "/" after the host on, query included, as written.
  std::string objectPath;
  uint16_t port = 80;
};

// Splits "http://host[:port]/path" (the scheme in any letter case, spaces
// around the address ignored). False for another scheme, an address without
// "://", without a path after the host, or with a port that is not a number
// from 1 to 65535.
bool SplitDownloadUrl(std::string_view url, DownloadUrlParts* parts);

}  // namespace host
