// The crash signal program against a recording server: one GET of the given
// path with the product's agent, and an end in bounded time however the
// server behaves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/system/Process.h"
#include "tools/http-testserver/HttpTestServer.h"
#include "tools/http-testserver/ScopedEnvironment.h"

namespace {

constexpr int kTimeLimitMs = 30000;

int RunSignal(const std::vector<std::string>& args) {
  platform::ProcessHandle program;
  if (!platform::StartProcess(CRASH_SIGNAL_PROGRAM, args, &program)) return -1;
  if (!program.Wait(kTimeLimitMs)) {
    program.Terminate(1);
    return -2;
  }
  return program.ExitCode();
}

TEST(CrashSignal, SendsOneGetWithTheCrashReporterAgent) {
  testserver::ScopedEnvironment env;
  env.ClearProxyVariables();
  testserver::HttpTestServer server;
  EXPECT_EQ(RunSignal({server.Url("/apis/client/fail.gif")}), 0);
  ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/apis/client/fail.gif");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Voro Crashreport v1.0");
}

TEST(CrashSignal, FailuresEndTheProgramQuietly) {
  testserver::ScopedEnvironment env;
  env.ClearProxyVariables();
  testserver::HttpTestServer server;
  testserver::Reply dropped;
  dropped.dropAfter = 0;
  server.SetReply(dropped);
  struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{server.Url("/apis/client/fail.gif")}, 0},
      {{"http://127.0.0.1:1/apis/client/fail.gif"}, 0},
      {{"not an address"}, 2},
      {{}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(RunSignal(c.args), c.status);
}

}  // namespace
