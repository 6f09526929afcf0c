/*
 * Splits an installer address into scheme, host, port and path, and resolves a redirect's Location
 * text against the address it came from. SplitInstallerUrl fills a local InstallerUrl and copies
 * it out only when every check passes, so *parts is unchanged on failure. MovedInstallerUrl
 * rebuilds the origin from those parts to resolve relative locations.
 */
#include "updater/InstallerUrl.h"

namespace updater {
namespace {

// Bounds for host and path lengths; SplitInstallerUrl rejects longer ones.
constexpr size_t kMaxHost = 127;
constexpr size_t kMaxPath = 1023;

// Only ASCII A-Z are lowered; other bytes, including UTF-8, pass through unchanged.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

bool SplitInstallerUrl(const std::string& url, InstallerUrl* parts) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return false;
  const std::string scheme = Lower(url.substr(0, scheme_end));
  if (scheme != "http" && scheme != "https") return false;
  InstallerUrl result;
  result.secure = scheme == "https";
  result.port = result.secure ? 443 : 80;
  const size_t host_start = scheme_end + 3;
  size_t path_start = url.find_first_of("/?", host_start);
  if (path_start == std::string::npos) path_start = url.size();
  std::string authority = url.substr(host_start, path_start - host_start);
  size_t colon = authority.rfind(':');
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    // Up to five digits only, so std::stoul cannot throw and cannot overflow here; the range check
    // below still rejects 0 and values such as 99999.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long value = std::stoul(port);
    if (value == 0 || value > 65535) return false;
    result.port = static_cast<uint16_t>(value);
    authority.resize(colon);
  }
  result.host = authority;
  result.path = url.substr(path_start);
  if (result.path.empty() || result.path[0] != '/') result.path = std::string("/") + result.path;
  if (result.host.empty() || result.host.size() > kMaxHost || result.path.size() > kMaxPath) return false;
  *parts = std::move(result);
  return true;
}

std::string MovedInstallerUrl(const InstallerUrl& from, const std::string& location) {
  const std::string lower = Lower(location.substr(0, 8));
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return location;
  std::string origin = std::string(from.secure ? "https://" : "http://") + from.host;
  // The port is written only when it differs from the scheme's default.
  if (from.port != (from.secure ? 443 : 80)) origin += ":" + std::to_string(from.port);
  if (!location.empty() && location[0] == '/') return origin + location;
  // The query is dropped before the last "/" is searched. For the path "/dl/setup.exe?v=2" and the
  // location "new.exe", the result ends in "/dl/new.exe".
  std::string folder = from.path.substr(0, from.path.find('?'));
  folder.resize(folder.rfind('/') + 1);  // the path always starts with "/"
  return origin + folder + location;
}

}  // namespace updater
