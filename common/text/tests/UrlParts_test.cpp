// The URL splitter: every part of URLs with and without user names, IPv6
// addresses, ports, queries and fragments.
#include "common/text/UrlParts.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// Cuts a part out of the URL by its span; a missing part gives an empty string.
std::string Text(std::string_view url, UrlSpan span) {
  return std::string(url.substr(span.start, span.length));
}

TEST(UrlPartsTest, SplitsEveryPart) {
  struct Case {
    const char* url;
    const char *scheme, *user, *host, *port;
    bool hasPort;
    const char *path, *query, *fragment;
  };
  // The authority ends at the first '/', '?' or '#', so "#top?no" is all fragment and the query's
  // own "://", '@' and ':' split nothing; user info ends at the authority's last '@', so "a@b"
  // stays whole and the path keeps its '@'.
  const Case cases[] = {
      {"http://h.com:8080/p/q?a=1#f", "http", "", "h.com", "8080", true, "/p/q", "?a=1", "#f"},
      {"h.com/p", "", "", "h.com", "", false, "/p", "", ""},
      {"http://h.com:/p", "http", "", "h.com", "", true, "/p", "", ""},
      {"http://h.com#top?no", "http", "", "h.com", "", false, "", "", "#top?no"},
      {"http://user:pw@h.com:81/p", "http", "user:pw", "h.com", "81", true, "/p", "", ""},
      {"http://a@b@h.com/p@x", "http", "a@b", "h.com", "", false, "/p@x", "", ""},
      {"http://[::1]:8080/p?q", "http", "", "[::1]", "8080", true, "/p", "?q", ""},
      {"https://u@[fe80::1]/", "https", "u", "[fe80::1]", "", false, "/", "", ""},
      // Bytes after a bracketed address count to the port, which then fails.
      {"http://[::1]x/", "http", "", "[::1]", "x", true, "/", "", ""},
      {"http://[::1/", "http", "", "[", ":1", true, "/", "", ""},
      {"http://h/?u=http://x@y:1#f", "http", "", "h", "", false, "/", "?u=http://x@y:1", "#f"},
  };
  for (const Case& c : cases) {
    UrlParts parts = SplitUrl(c.url);
    EXPECT_EQ(Text(c.url, parts.scheme), c.scheme) << c.url;
    EXPECT_EQ(Text(c.url, parts.userInfo), c.user) << c.url;
    EXPECT_EQ(Text(c.url, parts.host), c.host) << c.url;
    EXPECT_EQ(Text(c.url, parts.port), c.port) << c.url;
    EXPECT_EQ(parts.hasPort, c.hasPort) << c.url;
    EXPECT_EQ(Text(c.url, parts.path), c.path) << c.url;
    EXPECT_EQ(Text(c.url, parts.query), c.query) << c.url;
    EXPECT_EQ(Text(c.url, parts.fragment), c.fragment) << c.url;
    // The fragment reaches the end of the URL in every case, even when it is empty.
    EXPECT_EQ(parts.fragment.end(), std::string(c.url).size()) << c.url;
  }
}

TEST(UrlPartsTest, MissingPartsStartWhereThePartBeforeEnds) {
  UrlParts parts = SplitUrl("http://h.com");
  EXPECT_EQ(parts.port.start, parts.host.end());
  EXPECT_EQ(parts.path.start, parts.port.end());
  EXPECT_EQ(parts.query.start, parts.path.end());
  EXPECT_EQ(parts.fragment.start, 12u);
}

}  // namespace
}  // namespace common
