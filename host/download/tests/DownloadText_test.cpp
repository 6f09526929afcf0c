// Address splitting, answer dates and the names downloads are stored under.
#include <gtest/gtest.h>

#include <string>

#include "host/download/DownloadNaming.h"
#include "host/download/DownloadUrl.h"
#include "host/download/HttpDate.h"
#include "tools/testsupport/TempDir.h"

namespace host {
namespace {

// One address and whether it must split; host, path and port are compared only for addresses that
// split.
struct UrlCase {
  const char* url;
  bool splits;
  const char* host;
  const char* path;
  uint16_t port;
};

// Accepted: blanks around the address, an upper-case scheme, a host kept in its case, a query with
// a blank, default port 80. Refused: no path, https, no scheme, an empty host, a non-numeric port,
// a port above 65535.
TEST(DownloadUrlTest, SplitsPlainHttpAddressesOnly) {
  const UrlCase cases[] = {
      {"http://example.test/files/setup.exe", true, "example.test", "/files/setup.exe", 80},
      {"  HTTP://Example.test:8080/a?b=c d  ", true, "Example.test", "/a?b=c d", 8080},
      {"http://127.0.0.1:1/", true, "127.0.0.1", "/", 1},
      {"http://example.test", false, "", "", 0},  // no path after the host
      {"https://example.test/a", false, "", "", 0},
      {"example.test/a", false, "", "", 0},
      {"http://:80/a", false, "", "", 0},
      {"http://h:port/a", false, "", "", 0},
      {"http://h:70000/a", false, "", "", 0},
  };
  for (const UrlCase& c : cases) {
    DownloadUrlParts parts;
    // ASSERT ends the test at the first wrong outcome, before fields of unfilled parts are
    // compared.
    ASSERT_EQ(SplitDownloadUrl(c.url, &parts), c.splits) << c.url;
    if (!c.splits) continue;
    EXPECT_EQ(parts.host, c.host) << c.url;
    EXPECT_EQ(parts.objectPath, c.path) << c.url;
    EXPECT_EQ(parts.port, c.port) << c.url;
  }
}

struct DateCase {
  const char* text;
  bool parsed;
  int64_t seconds;
};

// Expected values are Unix seconds in UTC; month names match in any letter case.
TEST(HttpDateTest, ReadsTheDateAsGreenwichTime) {
  const DateCase cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", true, 784111777},
      {"tue, 15 jun 2021 12:00:00 gmt", true, 1623758400},  // June is month 6
      {"Tue, 15 Xyz 2021 12:00:00 GMT", true, 1610712000},  // unknown month: January
      {"Mon, 01 Jan 1990", true, 946684800},                // no blank after the year: 2000
      {"06 Nov 1994 08:49:37 GMT", false, 0},               // no comma
  };
  for (const DateCase& c : cases) {
    // -1 makes a parser that reports success without writing a value fail the comparison.
    int64_t seconds = -1;
    ASSERT_EQ(ParseHttpDate(c.text, &seconds), c.parsed) << c.text;
    if (c.parsed) {
      EXPECT_EQ(seconds, c.seconds) << c.text;
    }
  }
}

// The expectations show percent-decoding into UTF-8 with '+' as a blank, backslashes as
// separators, a short last segment replaced by the whole path, and slashes, decoded or not, turned
// into '_'.
TEST(DownloadNamingTest, NamesComeFromTheLastSegmentDecodedAndStayInsideTheFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/files/setup.exe", "setup.exe"},
      {"/dl/%E8%A1%A5%E4%B8%81+1.bin", "补丁 1.bin"},
      {"\\dir\\patch.bin", "patch.bin"},
      {"/a/x", "_a_x"},  // a segment shorter than 2: the whole path
      {"/d/..%2F..%2Fetc%2Fpasswd", ".._.._etc_passwd"},
      {"/d/..", "_"},
      {"/", "_"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(RemoteNameFromObjectPath(path), name) << path;
  // Exactly one '/' joins folder and name, and a doubled one inside the folder is collapsed.
  EXPECT_EQ(JoinSavePath("/tmp/up/", "a.exe"), "/tmp/up/a.exe");
  EXPECT_EQ(JoinSavePath("/tmp//up", "a.exe"), "/tmp/up/a.exe");
}

TEST(DownloadNamingTest, FreshNamesCountBeforeTheLastDotOfTheFileName) {
  testsupport::TempDir folder("host-naming");
  const std::string base = folder.path().string() + "/";
  // A path that is free comes back unchanged.
  EXPECT_EQ(MakeFreshPath(base + "setup.exe"), base + "setup.exe");
  folder.WriteFile("setup.exe", "1");
  folder.WriteFile("setup(1).exe", "2");
  // Numbering starts at 1 and skips taken numbers: with setup.exe and setup(1).exe present the
  // answer is setup(2).exe.
  EXPECT_EQ(MakeFreshPath(base + "setup.exe"), base + "setup(2).exe");
  folder.WriteFile("setup.exe.down", "3");
  // Only the last dot counts, so the number goes before .down.
  EXPECT_EQ(MakeFreshPath(base + "setup.exe.down"), base + "setup.exe(1).down");
  folder.WriteFile("README", "4");
  EXPECT_EQ(MakeFreshPath(base + "README"), base + "README(1)");
  std::filesystem::create_directories(folder / ".cache");
  folder.WriteFile(".cache/patch", "5");
  // A dot in a folder name is ignored; a file name without a dot gets the number at its end.
  EXPECT_EQ(MakeFreshPath(base + ".cache/patch"), base + ".cache/patch(1)");
}

}  // namespace
}  // namespace host
