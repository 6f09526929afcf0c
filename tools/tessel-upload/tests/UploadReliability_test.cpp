// What makes a batch trustworthy, end to end: the upload history (a rerun
// skips what went up, finishes what was cut), retries after faults but not
// after refusals, the receipt, signals and their exit statuses, the progress
// line on a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <regex>

#include "tools/tessel-upload/ProgressLine.h"
#include "tools/tessel-upload/tests/UploadFixture.h"

namespace uploadtest {
namespace {

using ReliabilityTest = UploadTest;

TEST_F(ReliabilityTest, ASecondRunSkipsEverythingAndForceSendsAgain) {
  fs::path folder = SampleFolder({"leaf.gif", "sky.png", "tiles.bmp"});
  std::vector<std::string> args = Args({"--json", "-a", "我的相册", folder.string()});
  ASSERT_EQ(RunUpload(args).status, 0);
  UploadResult again = RunUpload(args);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(Count(again.out, R"("event":"skipped")"), 3u) << again.out;
  EXPECT_TRUE(Has(again.out, R"("sent":0,"skipped":3,"failed":0)")) << again.out;
  EXPECT_TRUE(Has(Inventory(), "\"我的相册\", 3 pictures"));

  // Another album is another matter, and --force sends regardless.
  EXPECT_EQ(RunUpload(Args({"-a", "Travel 旅行", folder.string()})).status, 0);
  args.push_back("--force");
  EXPECT_EQ(RunUpload(args).status, 0);
  EXPECT_TRUE(Has(Inventory(), "\"我的相册\", 6 pictures")) << Inventory();
  EXPECT_TRUE(Has(Inventory(), "\"Travel 旅行\", 3 pictures")) << Inventory();
}

class SlowUploadTest : public UploadTest {
 protected:
  SlowUploadTest() : UploadTest(WithArgs({"--fault", "/interface/pic_upload.php:latency_ms=3000"})) {}
};

TEST_F(SlowUploadTest, CtrlCEndsWith130AndTheSameCommandFinishesTheBatch) {
  fs::path folder = SampleFolder({"meadow.jpg", "sky.png", "leaf.gif"});
  std::vector<std::string> args = Args({"--json", "-a", "我的相册", folder.string()});
  // When the Ctrl-C comes: while the first picture goes out, or while its
  // answer is awaited (a picture whose report was still on its way counts).
  struct Case {
    const char* name;
    useconds_t delay;
  };
  const Case cases[] = {{"at once", 0}, {"while the answer is awaited", 700000}};
  for (const Case& c : cases) {
    UploadProcess process(args);
    ASSERT_TRUE(process.WaitForOutput(R"("event":"start")")) << process.Out() << process.Err();
    usleep(c.delay);
    process.Signal(SIGINT);
    EXPECT_EQ(process.Finish(std::chrono::seconds(30)), 130) << c.name << process.Out() << process.Err();
    EXPECT_TRUE(Has(process.Out(), R"("event":"cancelled")")) << process.Out();
    EXPECT_TRUE(Has(process.Out(), R"("interrupted":true)")) << process.Out();
    EXPECT_FALSE(Has(process.Out(), R"("number":2)")) << c.name << process.Out();
  }
  // Whatever arrived is in the history: the rerun sends each picture exactly once.
  ASSERT_EQ(HttpGet("/_test/clear"), "+OK");
  UploadResult rerun = RunUpload(args);
  EXPECT_EQ(rerun.status, 0) << rerun.out << rerun.err;
  std::string inventory = Inventory();
  for (const char* name : {"\"meadow\"", "\"sky\"", "\"leaf\""})
    EXPECT_EQ(Count(inventory, name), 1u) << inventory;
}

TEST_F(SlowUploadTest, ASecondCtrlCEndsAtOnceAndLeavesNoConversionBehind) {
  // The bitmap is converted, so the run's private folder holds a file while it goes up.
  UploadProcess process(Args({"--json", "-a", "我的相册", (kSamples / "tiles.bmp").string()}));
  ASSERT_TRUE(process.WaitForOutput(R"("event":"start")")) << process.Out() << process.Err();
  EXPECT_FALSE(fs::is_empty(dir_ / "tmp"));
  // Once the small picture is out, its answer is slow: the first Ctrl-C waits
  // for it (the picture may be in the album already), the second does not.
  usleep(700000);
  process.Signal(SIGINT);
  usleep(300000);
  process.Signal(SIGINT);
  EXPECT_EQ(process.Finish(std::chrono::seconds(2)), 130) << process.Out() << process.Err();
  EXPECT_TRUE(Has(process.Err(), "tessel-upload: interrupted")) << process.Err();
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_F(SlowUploadTest, SigtermEndsWith143AndASummary) {
  UploadProcess process(Args({"--json", "-a", "我的相册", (kSamples / "sky.png").string()}));
  ASSERT_TRUE(process.WaitForOutput(R"("event":"start")")) << process.Out() << process.Err();
  process.Signal(SIGTERM);
  EXPECT_EQ(process.Finish(std::chrono::seconds(30)), 143) << process.Out() << process.Err();
  EXPECT_TRUE(Has(process.Out(), R"("event":"cancelled","time")")) << process.Out();
  // The summary tells what the album got: nothing, or the picture when its
  // last byte was out before the signal came.
  std::smatch sent;
  ASSERT_TRUE(std::regex_search(process.Out(), sent, std::regex(R"("sent":(\d+),"skipped":0,"failed":0)")))
      << process.Out();
  EXPECT_EQ(std::stoul(sent[1]), Count(Inventory(), "picture ")) << Inventory();
  EXPECT_TRUE(Has(process.Out(), R"("interrupted":true)")) << process.Out();
}

TEST_F(ReliabilityTest, RetriesRideOutFaultsButNeverARefusal) {
  struct Case {
    const char* name;
    std::string fault;
    const char* retries;
    int status;
    const char* code;  // of the failure left, if any
    int requests;      // to the faulty endpoint
  };
  const Case cases[] = {
      {"503 twice", "path=/upload/upload_receive.php&status=503&times=2", "2", 0, nullptr, 3},
      {"503 without retries", "path=/upload/upload_receive.php&status=503&times=1", "0", 1, "service_error",
       1},
      {"dropped connection", "path=/interface/pic_upload.php&close_after=100&times=1", "1", 0, nullptr, 2},
      {"refusal", "path=/upload/upload_receive.php&garbage=1&times=1", "3", 1, "refused", 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string album = "重试" + std::to_string(++n);
    ASSERT_EQ(HttpGet("/_test/fault?" + c.fault), "+OK") << c.name;
    std::string logBefore = RequestLog();
    UploadResult run = RunUpload(
        Args({"--json", "--create-album", album, "-r", c.retries, (kSamples / "sky.png").string()}));
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
    if (c.code) {
      EXPECT_TRUE(Has(run.out, std::string(R"("code":")") + c.code)) << c.name << "\n" << run.out;
    }
    std::string endpoint =
        Has(c.fault, "pic_upload") ? "/interface/pic_upload.php" : "/upload/upload_receive.php";
    EXPECT_EQ(Count(RequestLog().substr(logBefore.size()), endpoint), static_cast<size_t>(c.requests))
        << c.name;
    EXPECT_EQ(Count(run.out, R"("event":"retry")"), static_cast<size_t>(c.requests - 1)) << c.name;
    HttpGet("/_test/clear");
  }
}

TEST_F(ReliabilityTest, TheReceiptFailsWhenTheServiceLosesARegistration) {
  ASSERT_EQ(HttpGet("/_test/fault?path=/upload/upload_receive.php&lose=1&times=1"), "+OK");
  fs::path folder = SampleFolder({"leaf.gif", "sky.png"});
  UploadResult run = RunUpload(Args({"-a", "我的相册", folder.string()}));
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "the album holds 1 pictures, but 2 were registered")) << run.err;
  // Nothing of that batch counts as uploaded: the next run sends both again.
  UploadResult rerun = RunUpload(Args({"-a", "我的相册", folder.string()}));
  EXPECT_EQ(rerun.status, 0) << rerun.err;
  EXPECT_TRUE(Has(rerun.out, "Sent 2, skipped 0")) << rerun.out;
  EXPECT_TRUE(Has(Inventory(), "\"sky\"")) << Inventory();
}

TEST_F(ReliabilityTest, OnASixtyColumnTerminalTheLiveLineFitsAndIsClosedBeforeOtherOutput) {
  if (!fs::exists(kScriptProgram)) GTEST_SKIP() << "script(1) is not installed";
  ScopedEnv term("TERM", "xterm");
  fs::path picture = dir_ / "一张名字很长很长很长很长很长很长很长很长的照片.png";
  fs::copy_file(kSamples / "sky.png", picture);
  UploadProcess run(Args({"--create-album", "宽度", "-t", "x", picture.string()}), "", true, 60);
  ASSERT_EQ(run.Finish(), 0) << run.Out();
  const std::string& out = run.Out();
  ASSERT_TRUE(Has(out, "\r\033[K[1/1]  ")) << out;
  for (size_t at = out.find("\r\033[K"); at != std::string::npos; at = out.find("\r\033[K", at + 1)) {
    size_t begin = at + 4;
    std::string line = out.substr(begin, out.find_first_of("\r\n", begin) - begin);
    if (!Has(line, "%")) continue;  // a line closed for other output, not a progress line
    EXPECT_LE(tessel_upload::DisplayColumns(line), 59) << line;
  }
  // The result line starts on a cleared line, never behind the live one.
  EXPECT_TRUE(Has(out, "\r\033[K[1/1] " + picture.string() + ": uploaded")) << out;
}

TEST_F(ReliabilityTest, WithoutARewritableTerminalThereIsALinePerPictureAndNoEscapes) {
  if (!fs::exists(kScriptProgram)) GTEST_SKIP() << "script(1) is not installed";
  ScopedEnv term("TERM", "dumb");
  UploadProcess run(
      Args({"-a", "我的相册", (kSamples / "leaf.gif").string(), (kSamples / "sky.png").string()}), "", true,
      60);
  ASSERT_EQ(run.Finish(), 0) << run.Out();
  EXPECT_FALSE(Has(run.Out(), "\033[")) << run.Out();
  EXPECT_TRUE(Has(run.Out(), "[1/2] " + (kSamples / "leaf.gif").string() + ": uploaded (972 B)"))
      << run.Out();
  EXPECT_TRUE(Has(run.Out(), "[2/2] " + (kSamples / "sky.png").string() + ": uploaded")) << run.Out();
}

TEST_F(ReliabilityTest, CtrlCAtThePasswordPromptEndsWith130) {
  if (!fs::exists(kScriptProgram)) GTEST_SKIP() << "script(1) is not installed";
  UploadProcess run({"--service", service_.base_url(), "-u", "demo", "--list-albums"}, "", true, 0, true);
  ASSERT_TRUE(run.WaitForOutput("Password for demo:")) << run.Out();
  run.WriteInput("\x03");
  EXPECT_EQ(run.Finish(std::chrono::seconds(20)), 130) << run.Out();
  EXPECT_FALSE(Has(RequestLog(), "client_login.php"));
}

}  // namespace
}  // namespace uploadtest
