// tessel-upload with a proxy configured for the system: every request of a
// batch (login, quota, album list, tag check, album information, uploads and
// registrations) reaches the service through the proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/http-testserver/TinyProxy.h"
#include "tools/tessel-upload/tests/UploadProcess.h"
#include "tools/testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

// "METHOD /path" of a request line or log line, without the query.
std::string MethodAndPath(const std::string& method, const std::string& target) {
  std::string path = target.substr(0, target.find('?'));
  size_t scheme = path.find("://");
  if (scheme != std::string::npos) {
    size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  return method + " " + path;
}

// The requests the service answered, from its request log ("time METHOD
// target status ..."), sorted.
std::vector<std::string> ServiceRequests(const fs::path& log) {
  std::vector<std::string> requests;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string stamp, method, target;
    if (fields >> stamp >> method >> target) requests.push_back(MethodAndPath(method, target));
  }
  std::sort(requests.begin(), requests.end());
  return requests;
}

std::vector<std::string> ProxiedRequests(const testserver::TinyProxy& proxy) {
  std::vector<std::string> requests;
  for (const std::string& line : proxy.Requests()) {
    std::istringstream fields(line);
    std::string method, target;
    if (fields >> method >> target) requests.push_back(MethodAndPath(method, target));
  }
  std::sort(requests.begin(), requests.end());
  return requests;
}

TEST(SystemProxyTest, EveryRequestOfABatchPassesTheConfiguredProxy) {
  if (testserver::TinyProxy::FindProgram().empty()) GTEST_SKIP() << "tinyproxy is not installed";
  testsupport::TempDir dir;
  testserver::TinyProxy proxy(dir.path(), /*logRequests=*/true);
  ASSERT_TRUE(proxy.Running()) << proxy.Error();
  albumservice::testing::AlbumServiceProcess service;
  testserver::ScopedEnvironment env;
  env.ClearProxyVariables();
  env.Set("http_proxy", "http://" + proxy.Address());

  // The whole folder: tinyproxy closes each connection after its answer, so
  // every upload and registration must go out on a fresh one.
  fs::path samples = TESSEL_SAMPLES_DIR;
  uploadtest::UploadResult run = uploadtest::RunUpload(
      {"--lines", "--service", service.base_url(), "-u", "demo", "-p", "demo", "-a", "我的相册", "-t", "花",
       samples.string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  std::vector<std::string> answered = ServiceRequests(service.data_dir() / "requests.log");
  for (const char* path : {"client_login.php", "client_get_photoinfo.php", "client_get_ctginfo.php",
                           "check_key_word.php", "pic_upload.php", "upload_receive.php"}) {
    EXPECT_TRUE(std::any_of(answered.begin(), answered.end(),
                            [&](const std::string& r) { return r.find(path) != std::string::npos; }))
        << path;
  }
  EXPECT_EQ(ProxiedRequests(proxy), answered);
}

}  // namespace
