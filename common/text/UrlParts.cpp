#include "common/text/UrlParts.h"

namespace common {
namespace {

UrlSpan Span(size_t start, size_t end) { return UrlSpan{start, end - start}; }

// The host and port of the authority [start, end), after any user info.
void SplitHostPort(std::string_view url, size_t start, size_t end, UrlParts* parts) {
  size_t hostEnd = end;
  std::string_view authority = url.substr(start, end - start);
  size_t close = authority.find(']');
  if (!authority.empty() && authority.front() == '[' && close != std::string_view::npos) {
    hostEnd = start + close + 1;
  } else {
    size_t colon = authority.find(':');
    if (colon != std::string_view::npos) hostEnd = start + colon;
  }
  parts->host = Span(start, hostEnd);
  // Anything after the host is a port: a ':' and digits, or bytes after a
  // bracketed address, which then fail as a port instead of being dropped.
  bool colon = hostEnd < end && url[hostEnd] == ':';
  parts->hasPort = hostEnd < end;
  parts->port = Span(colon ? hostEnd + 1 : hostEnd, end);
}

}  // namespace

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  size_t authority = 0;
  size_t schemeEnd = url.find("://");
  if (schemeEnd != std::string_view::npos) {
    parts.scheme = Span(0, schemeEnd);
    authority = schemeEnd + 3;
  }
  size_t authorityEnd = url.find_first_of("/?#", authority);
  if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
  size_t at = url.substr(authority, authorityEnd - authority).rfind('@');
  size_t hostStart = authority;
  if (at != std::string_view::npos) {
    parts.userInfo = Span(authority, authority + at);
    hostStart = authority + at + 1;
  } else {
    parts.userInfo = Span(authority, authority);
  }
  SplitHostPort(url, hostStart, authorityEnd, &parts);
  size_t pathEnd = url.find_first_of("?#", authorityEnd);
  if (pathEnd == std::string_view::npos) pathEnd = url.size();
  parts.path = Span(authorityEnd, pathEnd);
  size_t queryEnd = pathEnd;
  if (pathEnd < url.size() && url[pathEnd] == '?') {
    queryEnd = url.find('#', pathEnd);
    if (queryEnd == std::string_view::npos) queryEnd = url.size();
  }
  parts.query = Span(pathEnd, queryEnd);
  parts.fragment = Span(queryEnd, url.size());
  return parts;
}

}  // namespace common
