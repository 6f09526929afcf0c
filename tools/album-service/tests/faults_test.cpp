// Fault switches, oversized bodies, the request log and persistence across
// a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "tools/album-service/tests/ServiceFixture.h"

namespace albumservice::tests {
namespace {

// Reads the file in binary mode, so the log's bytes are compared exactly as written, with no
// line-end translation.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FaultTest : public ServiceTest {
 protected:
  // Every fault goes through /_test/fault, which answers "+OK" when it accepts the query.
  // ASSERT_EQ inside this helper returns only from the helper, so the test goes on after a refused
  // setting.
  void SetFault(const std::string& query) { ASSERT_EQ(Get(Url("/_test/fault?" + query)).body, "+OK"); }
};

TEST_F(FaultTest, StatusAndGarbageReplaceTheAnswerForTheirTimes) {
  // times=2 counts down once per matching request: two 503 answers, and then the third request
  // reaches the real handler.
  SetFault("path=/apis/client/client_login.php&status=503&times=2");
  EXPECT_EQ(Get(Url("/apis/client/client_login.php?name=demo&pass=demo")).status, 503);
  EXPECT_EQ(Get(Url("/apis/client/client_login.php?name=demo&pass=demo")).status, 503);
  EXPECT_EQ(Login().uid, "10001");  // the third is normal again

  // Without times the garbage fault keeps firing, as the two rounds show. Each answer is a 200
  // whose body is neither the XML reply nor the "error" text that the made-up token would bring.
  SetFault("path=/apis/client/client_get_photoinfo.php&garbage=1");
  for (int i = 0; i < 2; ++i) {
    HttpAnswer answer = Get(Url("/apis/client/client_get_photoinfo.php?uid=1&token=x"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body.find("<root>"), std::string::npos);
    EXPECT_NE(answer.body.substr(0, 5), "error");
  }
  // Once /_test/clear removes the fault, the made-up uid and token get the handler's own answer,
  // which starts with "error".
  EXPECT_EQ(Get(Url("/_test/clear?path=/apis/client/client_get_photoinfo.php")).body, "+OK");
  EXPECT_EQ(Get(Url("/apis/client/client_get_photoinfo.php?uid=1&token=x")).body.rfind("error", 0), 0u);
}

TEST_F(FaultTest, LatencyDelaysTheAnswer) {
  // path=* matches every path; steady_clock is used so that a change of the wall clock cannot skew
  // the measured delay.
  SetFault("path=*&latency_ms=300&times=1");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get(Url("/interface/check_key_word.php?keyword=x")).body, "+OK");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(FaultTest, CloseAfterCutsAnUploadMidBodyAndStoresNothing) {
  LoginSession s = Login();
  // The connection drops after 10000 bytes of a 400000-byte upload, so the client sees a transport
  // error and no reply. The tool's listing must then show no half-stored pending upload.
  SetFault("path=/interface/pic_upload.php&close_after=10000&times=1");
  HttpAnswer cut = Upload(s, FakeJpeg(400000));
  EXPECT_NE(cut.error, CURLE_OK);
  EXPECT_TRUE(cut.body.empty());
  EXPECT_NE(service_->RunTool({"--list"}).find("pending uploads: 0\n"), std::string::npos);
  // The service goes on, and the next upload works.
  EXPECT_FALSE(UploadReceipt(s, FakeJpeg(400000)).empty());
}

TEST_F(FaultTest, CloseAfterSendsOnlyPartOfADownload) {
  std::filesystem::create_directories(service_->data_dir() / "installers");
  std::ofstream(service_->data_dir() / "installers" / "setup.exe", std::ios::binary)
      << std::string(50000, 's');
  // A fault on /download/ also applies to a file under it. The cut after 1000 of the 50000 bytes
  // is what curl reports as CURLE_PARTIAL_FILE, and because the fault is used up, the next
  // download comes back whole.
  SetFault("path=/download/&close_after=1000&times=1");
  HttpAnswer partial = Get(Url("/download/setup.exe"));
  EXPECT_EQ(partial.error, CURLE_PARTIAL_FILE);
  EXPECT_EQ(partial.body, std::string(1000, 's'));
  EXPECT_EQ(Get(Url("/download/setup.exe")).body.size(), 50000u);
}

TEST_F(FaultTest, DripSendsADownloadInPausedPieces) {
  std::filesystem::create_directories(service_->data_dir() / "installers");
  std::string bytes;
  // The bytes cycle through a to z, so a lost or reordered piece changes the comparison.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  std::ofstream(service_->data_dir() / "installers" / "setup.exe", std::ios::binary) << bytes;

  // 5 pieces of at most 1 KB: four pauses.
  SetFault("path=/download/&drip_ms=100&times=1");
  // 5000 bytes in pieces of up to 1024 bytes makes five pieces; four pauses of 100 ms give the 400
  // ms lower bound.
  auto start = std::chrono::steady_clock::now();
  HttpAnswer slow = Get(Url("/download/setup.exe"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(slow.error, CURLE_OK);
  EXPECT_EQ(slow.body, bytes);

  // With close_after the dripped answer still breaks off where it was told.
  SetFault("path=/download/&drip_ms=10&close_after=2500&times=1");
  // 2500 lies inside the third piece, so the cut falls mid-piece and the body must be exactly the
  // first 2500 bytes.
  HttpAnswer partial = Get(Url("/download/setup.exe"));
  EXPECT_EQ(partial.error, CURLE_PARTIAL_FILE);
  EXPECT_EQ(partial.body, bytes.substr(0, 2500));
}

TEST_F(FaultTest, RedirectSendsTheClientToAPathOfTheService) {
  // The answer carries the `to` target unchanged in its Location header, with 302 unless status
  // asks for another redirect code.
  HttpAnswer moved = Get(Url("/_test/redirect?to=/download/setup.exe"));
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(moved.location, "/download/setup.exe");
  EXPECT_EQ(Get(Url("/_test/redirect?to=/download/a.exe&status=301")).status, 301);
  // Refused cases: an absolute URL and a scheme-relative one, both leading off the service; an
  // encoded CR LF that would add a header; a status that is not a redirect; and no target at all.
  for (const char* query : {"to=http://elsewhere.test/a", "to=//elsewhere.test/a", "to=/a%0d%0aX:%20y",
                            "to=/a&status=200", "status=302"}) {
    HttpAnswer refused = Get(Url(std::string("/_test/redirect?") + query));
    EXPECT_EQ(refused.status, 400) << query;
    EXPECT_TRUE(refused.location.empty()) << query;
  }
}

TEST_F(FaultTest, BadFaultSettingsAreRefused) {
  // Each query breaks one rule: no path, a non-numeric status, an unknown key, a status that is no
  // three-digit code, and a drip above 60000 ms.
  for (const char* query : {"status=500", "path=/x&status=abc", "path=/x&color=red", "path=/x&status=42",
                            "path=/x&drip_ms=60001"}) {
    HttpAnswer answer = Get(Url(std::string("/_test/fault?") + query));
    EXPECT_EQ(answer.status, 400) << query;
    EXPECT_EQ(answer.body.rfind("-ERROR:", 0), 0u) << query;
  }
}

class CommandLineFaultTest : public ServiceTest {
 protected:
  // The service starts with a one-shot 500 fault, given in the "PATH:key=value,..." form, and a
  // request body limit of 64 KB.
  std::vector<std::string> ExtraArgs() const override {
    return {"--fault", "/apis/client/client_get_ctginfo.php:status=500,times=1", "--max-body-kb", "64"};
  }
};

TEST_F(CommandLineFaultTest, FaultFromTheCommandLineAndBodyLimit) {
  LoginSession s = Login();
  std::string list = "/apis/client/client_get_ctginfo.php?appname=client&" + Session(s);
  EXPECT_EQ(Get(Url(list)).status, 500);
  EXPECT_EQ(Get(Url(list)).status, 200);

  // A 65 KB picture is just over the 64 KB limit, while 60 KB plus the multipart framing stays
  // under it.
  HttpAnswer big = Upload(s, FakeJpeg(65 * 1024));
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.body, "-ERROR:request body too large");
  EXPECT_FALSE(UploadReceipt(s, FakeJpeg(60 * 1024)).empty());
}

TEST_F(FaultTest, RequestLogRecordsEveryRequestWithoutPasswords) {
  // Each log line holds the method, the path with its query, the status and the body byte count.
  // The values of pass and pw show as ***, and the album password, which contains an &, must not
  // appear even in part.
  LoginSession s = Login("demo", "demo");
  Upload(s, FakeJpeg(1234));
  Get(Url("/no/such/page"));
  CreateAlbum(s, "x", "1", "se&cret");
  std::string log = ReadAll(service_->data_dir() / "requests.log");
  EXPECT_NE(
      log.find(
          " GET /apis/client/client_login.php?name=demo&pass=***&appname=client&cliver=2.1.0.7120 200 0 "),
      std::string::npos)
      << log;
  size_t upload = log.find(" POST /interface/pic_upload.php?");
  ASSERT_NE(upload, std::string::npos) << log;
  // The upload's line is cut out first, so the size check cannot match another line; the expected
  // count comes from rebuilding the multipart body for the same picture.
  std::string line = log.substr(upload, log.find('\n', upload) - upload);
  size_t body = MultipartBody({{"pic1", FakeJpeg(1234), "/p/a.jpg"}}).size();
  EXPECT_NE(line.find(" 200 " + std::to_string(body) + " "), std::string::npos) << line;
  EXPECT_NE(log.find(" GET /no/such/page 404 0 "), std::string::npos) << log;
  EXPECT_NE(log.find("&pw=***"), std::string::npos);
  EXPECT_EQ(log.find("se&cret"), std::string::npos);
  EXPECT_EQ(log.find("pass=demo"), std::string::npos);
}

TEST_F(FaultTest, EverythingSurvivesARestart) {
  LoginSession s = Login();
  // The numbers after "+OK:" must carry on across the restart (picture 1 before, 2 after), so the
  // service's counters are restored too.
  ASSERT_EQ(CreateAlbum(s, "kept"), "+OK:3");
  std::string picture = FakeJpeg(3000);
  std::string receipt = UploadReceipt(s, picture);
  ASSERT_EQ(RegisterPicture(s, receipt, "3", "&tag=sun"), "+OK:1");
  // This receipt is left unregistered, so a pending upload lies on disk through the restart.
  std::string pending = UploadReceipt(s, FakeJpeg(100));
  ASSERT_TRUE(service_->AddUser("later", "x"));

  service_->Restart();
  // The old session, the album, the picture, the pending upload and the account are all there.
  EXPECT_NE(Get(Url("/apis/client/client_get_ctginfo.php?appname=client&" + Session(s)))
                .body.find("<specialname>kept</specialname><picturenum>1</picturenum>"),
            std::string::npos);
  EXPECT_EQ(Get(Url("/photos/" + receipt + ".jpg")).body, picture);
  EXPECT_EQ(RegisterPicture(s, pending, "3"), "+OK:2");
  EXPECT_FALSE(Login("later", "x").uid.empty());
  EXPECT_EQ(service_->Stop(), 0) << "SIGTERM ends the service cleanly";
}

}  // namespace
}  // namespace albumservice::tests
