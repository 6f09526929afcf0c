// The crash reporter on a private X server: it shows the report, and it ends
// when the user closes it, because the crashed process waits for it. Without
// a display it ends at once instead of leaving the crashed process waiting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Process.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/testsupport/ShellCommand.h"
#include "tools/testsupport/TempDir.h"

namespace {

using testsupport::TempDir;

constexpr int kTimeLimitMs = 20000;

std::string RunCommand(const std::string& command) {
  return testsupport::ShellCommandOutput(command + " 2>/dev/null", 20);
}

// A private X server on a free display, ended at scope exit.
class PrivateDisplay {
 public:
  // Xvfb writes the display number it chose into a file, then serves it.
  PrivateDisplay() {
    std::string number_file = (folder_ / "display").string();
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(number_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      std::string fd_text = std::to_string(fd);
      execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1024x700x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
      std::string number = testsupport::ReadFileBytes(number_file);
      if (!number.empty() && number.back() == '\n') {
        name_ = ":" + number.substr(0, number.size() - 1);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      platform::ProcessHandle::Adopt(pid_).Wait(5000);
    }
  }
  const std::string& name() const { return name_; }

 private:
  TempDir folder_{"xvfb"};
  pid_t pid_ = -1;
  std::string name_;
};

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
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  env.Set("DISPLAY", display.name());
  env.Set("GDK_BACKEND", "x11");
  env.Set("NO_AT_BRIDGE", "1");
  platform::ProcessHandle reporter;
  ASSERT_TRUE(platform::StartProcess(CRASH_REPORTER, {"/usr/bin/quillon", dump.path().string()}, &reporter));
  std::string window;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeLimitMs);
  while (window.empty() && std::chrono::steady_clock::now() < deadline) {
    window = RunCommand("xdotool search --onlyvisible --name 程序错误报告");
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << "no reporter window";
  window = window.substr(0, window.find('\n'));
  EXPECT_FALSE(reporter.Wait(0)) << "the reporter must wait for the user";
  // The close button has the focus: Return presses it.
  RunCommand("xdotool windowfocus --sync " + window + " key Return");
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
