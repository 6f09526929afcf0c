// The one URL splitter: the byte ranges of a URL's parts, as offsets into its
// text. The HTTP client's URL analyzer and the request task both split with it,
// so that they agree on user names and IPv6 addresses.
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

// A part of a URL; a missing part has length 0 and starts where the part
// before it ends.
struct UrlSpan {
  size_t start = 0;
  size_t length = 0;
  size_t end() const { return start + length; }
};

struct UrlParts {
  // The text before the first "://" (searched in the whole URL); empty without one.
  UrlSpan scheme;
  // "user" or "user:password" before the last '@' of the authority.
  UrlSpan userInfo;
  // The host; an IPv6 address keeps its brackets ("[::1]").
  UrlSpan host;
  // The bytes after the ':' that ends the host, up to the path.
  UrlSpan port;
  // True when a ':' follows the host, even with no digits after it.
  bool hasPort = false;
  UrlSpan path;
  // The query with its leading '?', the fragment with its leading '#'.
  UrlSpan query;
  UrlSpan fragment;
};

// Splits a URL. The authority ends at the first '/', '?' or '#'; nothing is
// checked or decoded.
UrlParts SplitUrl(std::string_view url);

}  // namespace common
