// The whole crash path on real faults: a child program loads a copy of the
// control library (with a stand-in reporter beside it), faults on purpose,
// and the test reads ERRORLOG.TXT line by line, counts the crash signals the
// reference service received, checks the reporter's arguments, opens
// CRASH.DMP in the debugger, and makes sure nothing hangs.
#include "control/crash/CrashReports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "common/request/HttpRequestTask.h"
#include "platform/crash/FaultHandler.h"
#include "platform/system/Process.h"
#include "platform/system/SpecialFolders.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/TempDir.h"

namespace {

using testing::HasSubstr;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

// A child still running after 60 seconds counts as hung and is killed.
constexpr int kTimeLimitMs = 60000;
constexpr int kStatusAfterReport = 255;
// Exit statuses of a child killed by a signal are this value plus the signal number, e.g. 128 +
// SIGSEGV.
constexpr int kKilledBy = 128;

// ERRORLOG.TXT lines end in CRLF: "a\r\nb" gives {"a", "b"}, "a\r\n" gives {"a"} with no empty
// last line, and a lone "\n" stays inside its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Backtrace(const std::string& dump) {
  // lldb runs in batch mode on the dump and prints the backtrace; the timeout keeps a stuck
  // debugger from hanging the test, and stderr is merged so its errors show in failure messages.
  return testsupport::RunCommand("timeout 120 lldb -b -c " + dump + " -o bt 2>&1").out;
}

class CrashReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::crash::kFaultHandlerAvailable) GTEST_SKIP() << "crash reports are off in sanitizer builds";
    std::filesystem::create_directories(work / "lib");
    std::filesystem::copy_file(TESSEL_LIBRARY, work / "lib/libtessel.so");
    std::filesystem::create_symlink(CRASH_SIGNAL_PROGRAM, work / "lib/tessel-crash-signal");
    std::filesystem::path reporter = work.WriteFile(
        "lib/VoroCrashReport", "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$REPORTER_RECORD\"\n");
    chmod(reporter.c_str(), 0755);
    // An absolute XDG_STATE_HOME, so the dumps land under the work folder.
    env.Set("XDG_STATE_HOME", (work / "state").string());
    env.Set("REPORTER_RECORD", (work / "reporter.txt").string());
    // A variable left over from the caller would make the library fault as soon as the child loads
    // it.
    env.Unset("TESSEL_TEST_FAULT");
  }

  // Mirrors the dump folder that DefaultCrashReportSettings builds from XDG_STATE_HOME.
  std::string DumpFolder() const { return (work / "state/JQMarlin/Dump").string(); }
  // The crash signal goes to the local service, so CrashSignals can count it.
  std::string SignalUrl() const { return service.base_url() + "/apis/client/fail.gif"; }

  // Runs the child and returns its exit status (128 + the signal when it died
  // of one). A child that outlives the time limit is killed and fails the test.
  int Crash(const std::string& kind, int flags = 1) {
    platform::ProcessHandle child;
    // The default flags of 1 are kTesselCrashWithReporter.
    std::vector<std::string> args = {(work / "lib/libtessel.so").string(), kind, SignalUrl(),
                                     std::to_string(flags)};
    if (!platform::StartProcess(CRASH_CHILD, args, &child)) {
      ADD_FAILURE() << "crash-child did not start";
      return -1;
    }
    if (!child.Wait(kTimeLimitMs)) {
      child.Terminate(1);
      ADD_FAILURE() << "the crashing child hung";
      return -1;
    }
    return child.ExitCode();
  }

  int CrashSignals() {
    common::CHttpRequestTask stats;
    std::string url = service.base_url() + "/_test/stats";
    // -1 when the stats request fails, 0 when the body has no counter; otherwise the number after
    // "fail_gif=", which is 9 characters long.
    if (stats.Run(url.c_str()) != 0) return -1;
    std::string body = stats.GetBody();
    size_t at = body.find("fail_gif=");
    return at == std::string::npos ? 0 : std::atoi(body.c_str() + at + 9);
  }

  TempDir work{"crash-test"};
  testserver::ScopedEnvironment env;
  albumservice::testing::AlbumServiceProcess service;
};

struct FaultCase {
  const char* kind;
  const char* description;
  const char* access;  // the access-violation line, or null
  const char* module;
  const char* frame;  // what a frame of lldb's backtrace shows, as a regular expression
};

// Each row holds the report texts, module and backtrace frame one fault kind must produce; only
// the first three kinds have an access line.
const FaultCase kFaults[] = {
    {"null-write", "an Access Violation (0xc0000005)",
     "Write to location 0000000000000000 caused an access violation.", "libtessel.so",
     "WriteThroughNullPointer\\("},
    {"null-read", "an Access Violation (0xc0000005)",
     "Read from location 0000000000000010 caused an access violation.", "libtessel.so",
     "ReadThroughNullPointer\\("},
    {"divide", "an Integer Divide by Zero (0xc0000094)", nullptr, "libtessel.so", "DivideByZero\\("},
    {"abort", "an Unknown exception type (0x40000015)", nullptr, "libc.so.6", "AbortOnPurpose\\("},
    {"stack-overflow", "a Stack Overflow (0xc00000fd)", nullptr, "libtessel.so",
     // NOTE: this lldb drops the name of the recursing function; its line shows.
     "TestFault\\.cpp:[0-9]+"},
    {"worker-stack-overflow", "a Stack Overflow (0xc00000fd)", nullptr, "libtessel.so",
     "TestFault\\.cpp:[0-9]+"},
    {"exe-null-write", "an Access Violation (0xc0000005)",
     "Write to location 0000000000000000 caused an access violation.", "crash-child",
     "WriteThroughNullPointerInProgram\\("},
};

// Checks the report's fixed layout, section by section.
void ExpectReportLayout(const std::vector<std::string>& lines, const FaultCase& c) {
  const std::string exe = CRASH_CHILD;
  // Enough lines for the fixed indexes below.
  ASSERT_GT(lines.size(), 30u);
  // The first line ends in a space.
  EXPECT_EQ(lines[0], exe + " caused " + c.description + " ");
  EXPECT_THAT(lines[1],
              testing::MatchesRegex(std::string("in module ") + c.module + " at 0033:[0-9a-f]{16}\\."));
  EXPECT_EQ(lines[2], "");
  EXPECT_THAT(lines[3], testing::MatchesRegex(
                            "Error occurred at [0-9]+/[0-9]+/20[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\."));
  EXPECT_THAT(lines[4], testing::StartsWith(exe + ", run by "));
  EXPECT_THAT(lines[5],
              testing::MatchesRegex("Operating system:  Linux x86_64 \\([0-9]+\\.[0-9]+\\.[0-9]+\\)\\."));
  EXPECT_THAT(lines[6], testing::MatchesRegex("[0-9]+ processor\\(s\\), type 8664\\."));
  EXPECT_THAT(lines[7], testing::MatchesRegex("[0-9]+% memory in use\\."));
  const char* sizes[] = {"physical memory",  "physical memory free", "paging file",
                         "paging file free", "user address space",   "user address space free"};
  for (int i = 0; i < 6; ++i)
    EXPECT_THAT(lines[8 + i], testing::MatchesRegex(std::string("[0-9]+ MBytes ") + sizes[i] + "\\."));
  // lines[12] is the fifth size line, "user address space", checked here for its exact value as
  // well.
  EXPECT_EQ(lines[12], "134217728 MBytes user address space.");
  // The six size lines fill 8 to 13, so the optional access line is 14.
  size_t next = 14;
  if (c.access) {
    EXPECT_EQ(lines[next++], c.access);
  }
  EXPECT_EQ(lines[next++], "");
  EXPECT_EQ(lines[next++], "Context:");
  EXPECT_THAT(lines[next++],
              testing::MatchesRegex("RDI:    0x[0-9a-f]{16}  RSI: 0x[0-9a-f]{16}  RAX:   0x[0-9a-f]{16}"));
  // Counting from the RDI line k: k+1 is not checked, k+2 is the RIP line, k+3 to k+5 are skipped
  // by the jump below, and k+6 is the R14 line.
  EXPECT_THAT(lines[next + 1],
              testing::MatchesRegex("RIP:    0x[0-9a-f]{16}  RBP: 0x[0-9a-f]{16}  SegCs: 0x0{14}33"));
  next += 5;
  EXPECT_THAT(lines[next++], testing::MatchesRegex("R14:    0x[0-9a-f]{16}  R15: 0x[0-9a-f]{16}"));
  EXPECT_EQ(lines[next++], "");
  EXPECT_EQ(lines[next++], "Bytes at CS:RIP:");
  EXPECT_THAT(lines[next++], testing::MatchesRegex("([0-9a-f]{2} ){16}"));
  EXPECT_EQ(lines[next++], "");
  EXPECT_EQ(lines[next++], "Stack:");
  EXPECT_THAT(lines[next], testing::MatchesRegex("0x[0-9a-f]{16}: ([0-9a-f]{16} ){4}.{32}"));
  // The report closes with this marker, so a cut-off report fails here.
  EXPECT_EQ(lines.back(), "===== [end of ERRORLOG.TXT] =====");
}

// The module entry of the library copy, with its version record.
void ExpectLibraryModule(const std::vector<std::string>& lines, const std::string& library) {
  // The module entry is the line that equals the library copy's full path; its other lines are
  // found relative to it.
  auto entry = std::find(lines.begin(), lines.end(), library);
  ASSERT_NE(entry, lines.end()) << "no module entry for " << library;
  // At least eleven lines from the entry on, so entry[9] is in range.
  ASSERT_GT(lines.end() - entry, 10);
  EXPECT_THAT(entry[-1], testing::MatchesRegex("Module [0-9]+"));
  EXPECT_THAT(entry[1], testing::MatchesRegex("Image Base: 0x[0-9a-f]{16}  Image Size: 0x[0-9a-f]{8}"));
  EXPECT_THAT(entry[2], testing::MatchesRegex("Build ID:   [0-9a-f]{40}"));
  EXPECT_THAT(entry[3], testing::MatchesRegex("File Size:  [0-9 ]{10}  File Time:  .+"));
  EXPECT_EQ(entry[4], "Version Information:");
  // entry[5] to entry[7] are not checked.
  EXPECT_EQ(entry[8], "   FileVer:    2.1.0.7120");
  EXPECT_EQ(entry[9], "   ProdVer:    2.1.0.7120");
}

TEST_F(CrashReportsTest, EachFaultIsReportedSignalledAndHandedToTheReporter) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.kind);
    // Each case starts without dumps or a reporter record, so it reads only what its own fault
    // wrote.
    std::filesystem::remove_all(work / "state");
    std::filesystem::remove(work / "reporter.txt");
    // The service keeps counting across cases, so each case expects exactly one more signal than
    // before its fault.
    int signals_before = CrashSignals();
    int status = Crash(c.kind);
    EXPECT_EQ(status, kStatusAfterReport);
    std::vector<std::string> lines = Lines(ReadFileBytes(DumpFolder() + "/ERRORLOG.TXT"));
    ExpectReportLayout(lines, c);
    ExpectLibraryModule(lines, (work / "lib/libtessel.so").string());
    EXPECT_EQ(CrashSignals(), signals_before + 1);
    EXPECT_EQ(ReadFileBytes(work / "reporter.txt"),
              (work / "lib/VoroCrashReport").string() + "\n" + CRASH_CHILD + "\n" + DumpFolder() + "\n");
    std::string backtrace = Backtrace(DumpFolder() + "/CRASH.DMP");
    // A frame line shows "module`symbol" after the address; the case's pattern must follow on that
    // same line.
    EXPECT_THAT(backtrace,
                testing::ContainsRegex(std::string("frame #[0-9]+: 0x[0-9a-f]+ [^`\n]+`[^\n]*") + c.frame))
        << backtrace;
  }
}

TEST_F(CrashReportsTest, TheDumpShowsTheSignalAndTheLibraryFrames) {
  int status = Crash("null-write");
  ASSERT_EQ(status, kStatusAfterReport);
  std::string dump = ReadFileBytes(DumpFolder() + "/CRASH.DMP");
  ASSERT_GT(dump.size(), 4096u);
  // A minidump file starts with these four bytes.
  EXPECT_EQ(dump.substr(0, 4), "MDMP");
  std::string backtrace = Backtrace(DumpFolder() + "/CRASH.DMP");
  EXPECT_THAT(backtrace, HasSubstr("SIGSEGV"));
  EXPECT_THAT(backtrace, HasSubstr("libtessel.so`tessel::CauseTestFault")) << backtrace;
  EXPECT_THAT(backtrace, HasSubstr("crash-child`main")) << backtrace;
}

TEST_F(CrashReportsTest, AFaultInsideTheHandlerEndsTheProcessWithThatSignal) {
  // Both flags: the reporter is set, but the fault inside the handler must end the process by
  // SIGSEGV before the reporter starts.
  int status = Crash("null-write", 1 | 2);
  EXPECT_EQ(status, kKilledBy + SIGSEGV);
  EXPECT_FALSE(std::filesystem::exists(work / "reporter.txt"));
}

TEST_F(CrashReportsTest, WithoutReporterTheFaultGoesToTheDefaultHandlingAfterTheReports) {
  // With no reporter the reports are still written, and the fault then goes on to the signal's
  // default handling.
  std::filesystem::remove(work / "lib/VoroCrashReport");
  struct {
    const char* kind;
    int signal;
  } cases[] = {{"null-write", SIGSEGV}, {"abort", SIGABRT}, {"divide", SIGFPE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::filesystem::remove_all(work / "state");
    int status = Crash(c.kind);
    EXPECT_EQ(status, kKilledBy + c.signal);
    EXPECT_THAT(ReadFileBytes(DumpFolder() + "/ERRORLOG.TXT"),
                HasSubstr("===== [end of ERRORLOG.TXT] ====="));
    EXPECT_TRUE(std::filesystem::exists(DumpFolder() + "/CRASH.DMP"));
  }
}

TEST_F(CrashReportsTest, AReportThatCannotBeWrittenHandsTheFaultOnAtOnce) {
  // A state folder below a device: nothing can be created there.
  env.Set("XDG_STATE_HOME", "/dev/null/state");
  int status = Crash("null-read");
  EXPECT_EQ(status, kKilledBy + SIGSEGV);
  EXPECT_FALSE(std::filesystem::exists(work / "reporter.txt")) << "no report, no reporter";
}

TEST_F(CrashReportsTest, TheTestFaultVariableCrashesAtLibraryStart) {
  // The variable acts when the library is loaded, with the settings of a real
  // run; only the crash signal stays off, so that no real host is asked.
  std::filesystem::remove(work / "lib/tessel-crash-signal");
  env.Set("TESSEL_TEST_FAULT", "divide");
  platform::ProcessHandle child;
  // The fault named by the variable fires while the library loads, so the report comes from the
  // settings installed at load time.
  ASSERT_TRUE(platform::StartProcess(CRASH_CHILD, {(work / "lib/libtessel.so").string(), "none"}, &child));
  ASSERT_TRUE(child.Wait(kTimeLimitMs));
  int status = child.ExitCode();
  EXPECT_EQ(status, kStatusAfterReport);
  EXPECT_THAT(ReadFileBytes(DumpFolder() + "/ERRORLOG.TXT"), HasSubstr("an Integer Divide by Zero"));
  // The load-time settings include the reporter beside the library copy.
  EXPECT_TRUE(std::filesystem::exists(work / "reporter.txt"));
}

}  // namespace

namespace {

TEST(CrashReportSettings, FollowTheStateFolderAndTheLibrary) {
  testserver::ScopedEnvironment env;
  // A fixed HOME, so the fallback dump folder can be compared as a string.
  env.Set("HOME", "/home/ann");
  // In this test program the library loaded is TESSEL_LIBRARY, so its folder is where the reporter
  // and the signal program are expected.
  std::string library_folder = std::filesystem::path(TESSEL_LIBRARY).parent_path().string();
  struct {
    const char* state;  // null: unset
    const char* dump;
  } cases[] = {{"/var/state", "/var/state/JQMarlin/Dump"},
               {nullptr, "/home/ann/.local/state/JQMarlin/Dump"},
               {"relative/state", "/home/ann/.local/state/JQMarlin/Dump"}};
  for (const auto& c : cases) {
    if (c.state)
      env.Set("XDG_STATE_HOME", c.state);
    else
      env.Unset("XDG_STATE_HOME");
    platform::crash::FaultHandlerSettings settings = tessel::DefaultCrashReportSettings();
    EXPECT_EQ(settings.dump_folder, c.dump);
    EXPECT_EQ(settings.reporter, library_folder + "/VoroCrashReport");
    EXPECT_EQ(settings.signal_program, library_folder + "/tessel-crash-signal");
    EXPECT_EQ(settings.signal_url, std::string(buildconfig::kWebHost) + "/apis/client/fail.gif");
  }
}

TEST(CrashReportSettings, TestProgramsReportUnderTheirIsolatedHomeWithoutReporter) {
  if (!platform::crash::kFaultHandlerAvailable) GTEST_SKIP() << "crash reports are off in sanitizer builds";
  // The handler must already be in place from the library's load, without any call from this test.
  ASSERT_TRUE(platform::crash::FaultHandlerInstalled());
  std::string dump = (testsupport::IsolatedHome() / ".local/state/JQMarlin/Dump").string();
  // The command line begins with a space and has no reporter program in front, only the quoted
  // executable and the dump folder under the isolated home.
  EXPECT_EQ(platform::crash::ReporterCommandLine(),
            " \"" + platform::ExecutablePath() + "\" \"" + dump + "\"");
}

}  // namespace
