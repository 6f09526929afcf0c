// The fixture of the end-to-end tests: a reference album service on a free
// port, a private settings and state folder per test (so that the upload
// history and stored credentials of one test never reach another), and
// folders of sample pictures.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/request/HttpRequestTask.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/tessel-upload/tests/UploadProcess.h"
#include "tools/testsupport/TempDir.h"

namespace uploadtest {

namespace fs = std::filesystem;
using albumservice::testing::AlbumServiceOptions;
using albumservice::testing::AlbumServiceProcess;

inline const fs::path kSamples = TESSEL_SAMPLES_DIR;

inline size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + piece.size()))
    ++n;
  return n;
}

inline bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Service options with more command-line arguments.
inline AlbumServiceOptions WithArgs(std::vector<std::string> args) {
  AlbumServiceOptions options;
  options.extra_args = std::move(args);
  return options;
}

// Sets (or, with null, removes) an environment variable for the programs a
// test starts, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class UploadTest : public ::testing::Test {
 protected:
  explicit UploadTest(AlbumServiceOptions options = {}) : service_(std::move(options)) {
    fs::create_directories(dir_ / "config");
    fs::create_directories(dir_ / "tmp");
    // The runs' private conversion folders go here, where a test can see them.
    tmpdir_.emplace("TMPDIR", (dir_ / "tmp").c_str());
    // Never the keyring of the session the tests happen to run in.
    bus_.emplace("DBUS_SESSION_BUS_ADDRESS", nullptr);
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }

  // The arguments every run needs: the account and the service's address.
  std::vector<std::string> Args(std::vector<std::string> more, const std::string& user = "demo",
                                const std::string& password = "demo") const {
    std::vector<std::string> args{"--service", service_.base_url(), "-u", user, "-p", password};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // A folder `name` with copies of the given samples (all when none are named) and extra files.
  fs::path SampleFolder(const std::vector<std::string>& samples = {},
                        const std::vector<std::pair<std::string, std::string>>& extra = {},
                        const std::string& name = "pictures") {
    fs::path folder = dir_ / name;
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(kSamples)) {
      std::string file = entry.path().filename().string();
      if (!samples.empty() && std::find(samples.begin(), samples.end(), file) == samples.end()) continue;
      fs::copy_file(entry.path(), folder / file, fs::copy_options::overwrite_existing);
    }
    for (const auto& [file, bytes] : extra) std::ofstream(folder / file, std::ios::binary) << bytes;
    return folder;
  }

  std::string Inventory() const { return service_.RunTool({"--list"}); }
  // The answer of a GET to the service (its /_test/ switches).
  std::string HttpGet(const std::string& target) const {
    common::CHttpRequestTask task;
    task.Run((service_.base_url() + target).c_str());
    return std::string(task.GetBody(), task.GetBodyLength());
  }
  // The service's request log: one line per request.
  std::string RequestLog() const { return testsupport::ReadFileBytes(service_.data_dir() / "requests.log"); }

  testsupport::TempDir dir_;
  AlbumServiceProcess service_;
  // Put back before dir_ goes.
  std::optional<ScopedEnv> tmpdir_;
  std::optional<ScopedEnv> bus_;
};

}  // namespace uploadtest
