// The crash reporter on a private X server: it shows the report, and it ends
// when the user closes it, because the crashed process waits for it. Without
// a display it ends at once instead of leaving the crashed process waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Process.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/PrivateDisplay.h"
#include "tools/testsupport/TempDir.h"

namespace {

using testsupport::TempDir;

constexpr int kTimeLimitMs = 20000;

std::string Output(const std::string& command) {
  return testsupport::RunCommand("timeout 20 " + command + " 2>/dev/null").out;
}

class CrashReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dump.WriteFile("ERRORLOG.TXT",
                   "/usr/bin/quillon caused an Access Violation (0xc0000005) \r\nin module x\r\n");
  }
  TempDir dump{"reporter-dump"};
  testserver::ScopedEnvironment env;
};

TEST_F(CrashReporterTest, ShowsTheReportAndEndsWhenClosed) {
  ASSERT_FALSE(testsupport::UsePrivateDisplay().empty()) << "Xvfb did not start";
  platform::ProcessHandle reporter;
  ASSERT_TRUE(platform::StartProcess(CRASH_REPORTER, {"/usr/bin/quillon", dump.path().string()}, &reporter));
  std::string window;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeLimitMs);
  while (window.empty() && std::chrono::steady_clock::now() < deadline) {
    window = Output("xdotool search --onlyvisible --name 程序错误报告");
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << "no reporter window";
  window = window.substr(0, window.find('\n'));
  EXPECT_FALSE(reporter.Wait(0)) << "the reporter must wait for the user";
  // The close button has the focus: Return presses it.
  Output("xdotool windowfocus --sync " + window + " key Return");
  ASSERT_TRUE(reporter.Wait(kTimeLimitMs)) << "the reporter did not end when closed";
  EXPECT_EQ(reporter.ExitCode(), 0);
}

TEST_F(CrashReporterTest, EndsAtOnceWithoutADisplayOrArguments) {
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");
  struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {{{"/usr/bin/quillon", dump.path().string()}, 1}, {{"only-one"}, 2}};
  for (const auto& c : cases) {
    platform::ProcessHandle reporter;
    ASSERT_TRUE(platform::StartProcess(CRASH_REPORTER, c.args, &reporter));
    ASSERT_TRUE(reporter.Wait(kTimeLimitMs));
    EXPECT_EQ(reporter.ExitCode(), c.status);
  }
}

}  // namespace
