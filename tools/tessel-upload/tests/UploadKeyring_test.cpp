// --remember keeps the password in the desktop's keyring when a session bus
// runs one, and out of the settings; --forget removes it. A real keyring
// daemon runs in a private session bus of the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tools/tessel-upload/tests/UploadFixture.h"

namespace uploadtest {
namespace {

class UploadKeyringTest : public UploadTest {
 protected:
  UploadKeyringTest()
      : data_("XDG_DATA_HOME", (dir_ / "data").c_str()), runtime_("XDG_RUNTIME_DIR", (dir_ / "run").c_str()) {
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "run");
    chmod((dir_ / "run").c_str(), 0700);
  }

  static bool CanRunAKeyring() {
    return std::system(
               "command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null") == 0;
  }

  // Runs `steps` (shell lines where "$U" is the uploader with the service's
  // address) in a private session bus with an unlocked keyring; their output.
  std::string InKeyringSession(const std::string& steps) {
    fs::path script = dir_ / "steps.sh";
    std::ofstream(script)
        << "printf 'keyring-pw' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1\n"
        << "U=\"" TESSEL_UPLOAD_BINARY " --service " << service_.base_url() << "\"\n"
        << steps;
    fs::path out = dir_ / "steps.out";
    std::string command =
        "timeout 60 dbus-run-session -- sh '" + script.string() + "' >'" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testsupport::ReadFileBytes(out);
  }

  ScopedEnv data_;
  ScopedEnv runtime_;
};

TEST_F(UploadKeyringTest, RememberKeepsThePasswordInTheKeyringOnlyAndForgetRemovesIt) {
  if (!CanRunAKeyring()) GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing";
  std::string first = InKeyringSession(
      "$U -u demo -p demo --remember -v --list-albums; echo \"remember=$?\"\n"
      "$U --list-albums; echo \"bare=$?\"\n");
  EXPECT_TRUE(Has(first, "The password is kept in the keyring.")) << first;
  EXPECT_TRUE(Has(first, "remember=0")) << first;
  EXPECT_TRUE(Has(first, "bare=0")) << first;

  // Without the keyring the settings know the name but not the password.
  UploadResult headless = RunUpload({"--service", service_.base_url(), "--list-albums"});
  EXPECT_EQ(headless.status, 2);
  EXPECT_TRUE(Has(headless.err, "请填写密码")) << headless.err;

  // The keyring keeps it across sessions until --forget.
  std::string second = InKeyringSession(
      "$U --list-albums; echo \"again=$?\"\n"
      "$U --forget; echo \"forget=$?\"\n"
      "$U --list-albums; echo \"forgotten=$?\"\n");
  EXPECT_TRUE(Has(second, "again=0")) << second;
  EXPECT_TRUE(Has(second, "forget=0")) << second;
  EXPECT_TRUE(Has(second, "forgotten=2")) << second;
}

TEST_F(UploadKeyringTest, WithoutASessionBusTheSettingsKeepThePassword) {
  UploadResult remember = RunUpload(Args({"--remember", "-v", "--list-albums"}));
  EXPECT_TRUE(Has(remember.err, "No keyring answers: the password is kept in the settings.")) << remember.err;
  UploadResult bare = RunUpload({"--service", service_.base_url(), "--list-albums"});
  EXPECT_EQ(bare.status, 0) << bare.err;
}

}  // namespace
}  // namespace uploadtest
