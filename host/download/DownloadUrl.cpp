#include "host/download/DownloadUrl.h"

#include "common/text/Trim.h"

namespace host {
namespace {

// At most five digits keep the value within range before the check: "8080" gives 8080, while "0",
// "70000" and "80a" are refused.
bool ParsePort(std::string_view text, uint16_t* port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

bool IsHttpScheme(std::string_view scheme) {
  constexpr std::string_view kHttp = "http://";
  if (scheme.size() != kHttp.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    char c = scheme[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kHttp[i]) return false;
  }
  return true;
}

}  // namespace

bool SplitDownloadUrl(std::string_view url, DownloadUrlParts* parts) {
  url = common::Trim(url);
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || !IsHttpScheme(url.substr(0, scheme_end + 3))) return false;
  std::string_view rest = url.substr(scheme_end + 3);
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  std::string_view authority = rest.substr(0, slash);
  DownloadUrlParts result;
  // The path starts at the slash, and any query is kept as written.
  result.objectPath = std::string(rest.substr(slash));
  size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    // NOTE: a port that is not a number is refused instead of read as 0, which
    // would connect nowhere.
    if (!ParsePort(authority.substr(colon + 1), &result.port)) return false;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return false;
  result.host = std::string(authority);
  *parts = std::move(result);
  return true;
}

}  // namespace host
