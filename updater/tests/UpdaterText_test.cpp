// Spindle's command line, progress texts and log file.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/text/Utf16.h"
#include "tools/testsupport/TempDir.h"
#include "updater/DownloadJob.h"
#include "updater/InstallerUrl.h"
#include "updater/UpdaterCommandLine.h"
#include "updater/UpdaterLog.h"

namespace updater {
namespace {

// Checks the updater's text helpers case by case against fixed inputs: command-line option
// parsing, progress wording, splitting and redirecting installer URLs, UTF-8 to UTF-16LE
// conversion, and the log file's byte layout. The tests call free functions or one CUpdaterLog
// directly and share no state, apart from a temporary folder in each log test.
TEST(UpdaterCommandLineTest, OptionsAreFoundAnywhereButCutAtFiveCharacters) {
  struct Case {
    std::vector<std::string> arguments;
    UpdaterArguments expected;
  };
  const Case cases[] = {
      {{"/url:http://h/a.sh", "/md5:0123", "/arg:-q x", "/pid:42"}, {"http://h/a.sh", "0123", "-q x", "42"}},
      {{"/url:http://first", "/url:http://second"}, {"http://second", "", "", ""}},
      {{"xx/url:http://h/a"}, {"l:http://h/a", "", "", ""}},  // not at the start: cut all the same
      {{"/arg:/url:x"}, {"/url:x", "", "", ""}},               // "/url:" is tested first
      {{"other", "/md5:"}, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    UpdaterArguments parsed = ParseUpdaterArguments(c.arguments);
    // Each expectation prints the case's first argument, so a failure names its case.
    EXPECT_EQ(parsed.url, c.expected.url) << c.arguments[0];
    EXPECT_EQ(parsed.md5, c.expected.md5) << c.arguments[0];
    EXPECT_EQ(parsed.arg, c.expected.arg) << c.arguments[0];
    EXPECT_EQ(parsed.pid, c.expected.pid) << c.arguments[0];
  }
}

TEST(UpdaterProgressTextTest, KilobytesWithOrWithoutDecimalsThenMegabytes) {
  // 1536 bytes is 1.5 KB and shows two decimals, while 2048 is a whole 2 KB and shows none;
  // exactly 1 MiB still reads 1024KB, and 2 MiB reads 2.00MB.
  EXPECT_EQ(DownloadProgressText(1536, 30), "已下载1.50KB(30%).");
  EXPECT_EQ(DownloadProgressText(2048, 40), "已下载2KB(40%).");
  EXPECT_EQ(DownloadProgressText(1024 * 1024, 50), "已下载1024KB(50%).");
  EXPECT_EQ(DownloadProgressText(2097152, 100), "已下载2.00MB(100%).");
}

TEST(UpdaterUrlTest, SplitsHttpAndHttpsWithLimits) {
  InstallerUrl parts;
  // The scheme matches in any case, an explicit port is parsed, and the path keeps its query.
  ASSERT_TRUE(SplitInstallerUrl("HTTP://127.0.0.1:8080/dl/setup.sh?v=2", &parts));
  EXPECT_EQ(parts.host, "127.0.0.1");
  EXPECT_EQ(parts.port, 8080);
  EXPECT_EQ(parts.path, "/dl/setup.sh?v=2");
  // Without a port, https defaults to 443, and an empty path becomes "/".
  ASSERT_TRUE(SplitInstallerUrl("https://example.test", &parts));
  EXPECT_TRUE(parts.secure);
  EXPECT_EQ(parts.port, 443);
  EXPECT_EQ(parts.path, "/");
  EXPECT_FALSE(SplitInstallerUrl("", &parts));
  EXPECT_FALSE(SplitInstallerUrl("ftp://h/a", &parts));
  // Port 0, a 128-character host and a 1024-character path ("/" plus 1023) are refused.
  EXPECT_FALSE(SplitInstallerUrl("http://h:0/a", &parts));
  EXPECT_FALSE(SplitInstallerUrl("http://" + std::string(128, 'h') + "/a", &parts));
  EXPECT_FALSE(SplitInstallerUrl("http://h/" + std::string(1023, 'p'), &parts));
}

TEST(UpdaterUrlTest, AMovedInstallerIsLookedForWhereTheAnswerPoints) {
  struct Case {
    const char* from;
    const char* location;
    const char* expected;
  };
  // A location starting with "/" replaces the whole path, and a bare name replaces only the last
  // segment. The default https port is left out while 444 or 8080 stays, and a full URL comes back
  // as given.
  const Case cases[] = {
      {"http://h:8080/dl/a.sh?v=1", "/mirror/a.sh", "http://h:8080/mirror/a.sh"},
      {"http://h/dl/a.sh", "b.sh", "http://h/dl/b.sh"},
      {"http://h/dl/x/?a=/b", "c.sh", "http://h/dl/x/c.sh"},  // the query's "/" is not a folder
      {"https://h/a.sh", "/b.sh", "https://h/b.sh"},
      {"https://h:444/a.sh", "/b.sh", "https://h:444/b.sh"},
      {"http://h/a.sh", "HTTPS://other.test/b.sh", "HTTPS://other.test/b.sh"},
  };
  for (const Case& c : cases) {
    InstallerUrl from;
    ASSERT_TRUE(SplitInstallerUrl(c.from, &from)) << c.from;
    EXPECT_EQ(MovedInstallerUrl(from, c.location), c.expected) << c.from << " " << c.location;
  }
}

TEST(Utf16Test, ConvertsToLittleEndianUnitsAndReplacesBrokenBytes) {
  // U+4E2D becomes bytes 2d 4e, and U+1F600 becomes the surrogate pair D83D DE00, each unit
  // written low byte first.
  EXPECT_EQ(common::Utf8ToUtf16Le("A中"), std::string("A\0\x2d\x4e", 4));
  EXPECT_EQ(common::Utf8ToUtf16Le("\xF0\x9F\x98\x80"), std::string("\x3d\xd8\x00\xde", 4));
  // An overlong pair yields one U+FFFD, while a truncated three-byte sequence yields one U+FFFD
  // per byte.
  EXPECT_EQ(common::Utf8ToUtf16Le("\xC0\xAF"), std::string("\xfd\xff", 2));  // overlong
  EXPECT_EQ(common::Utf8ToUtf16Le("\xE4\xB8"), std::string("\xfd\xff\xfd\xff", 4));  // cut short
}

// The log's bytes as UTF-8 again, for reading in the test.
std::string Utf16LeToAscii(const std::string& bytes) {
  // Each two-byte unit becomes its low byte when the high byte is zero, and '?' otherwise; an odd
  // last byte is dropped.
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
  }
  return text;
}

TEST(UpdaterLogTest, ANewFileStartsWithTheMarkAndEveryLineWithItsPrefix) {
  testsupport::TempDir dir("updater-log");
  CUpdaterLog log((dir / "spindle.log").string());
  log.Log("first");
  log.Log("second");
  std::string bytes = testsupport::ReadFileBytes(dir / "spindle.log");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::string text = Utf16LeToAscii(bytes.substr(2));
  // Each line is a bracketed time with milliseconds and two numbers, then a space, the text and CR
  // LF.
  EXPECT_TRUE(std::regex_match(
      text, std::regex(R"(\[\d\d:\d\d:\d\d\.\d{3} \(\d+,\d+\)\] first\r\n\[\d\d:\d\d:\d\d\.\d{3} \(\d+,\d+\)\] second\r\n)")))
      << text;
}

TEST(UpdaterLogTest, AnExistingFileWithoutMarkGetsNoneAndNoPathWritesNothing) {
  testsupport::TempDir dir("updater-log");
  dir.WriteFile("old.log", std::string("o\0\r\0\n\0", 6));
  CUpdaterLog log((dir / "old.log").string());
  log.Log("x");
  std::string bytes = testsupport::ReadFileBytes(dir / "old.log");
  // The old bytes still lead the file, so nothing was prepended and the new line was appended
  // after them.
  EXPECT_EQ(bytes.substr(0, 6), std::string("o\0\r\0\n\0", 6));
  EXPECT_NE(bytes.find(std::string("x\0\r\0\n\0", 6)), std::string::npos);

  EXPECT_EQ(ReadLogSetting(), "");  // the test's machine settings hold no "logfile"
  // An empty path leaves the log disabled, and Log then writes nothing.
  CUpdaterLog off(ReadLogSetting());
  off.Log("nowhere");
  EXPECT_FALSE(off.Enabled());
}

}  // namespace
}  // namespace updater
