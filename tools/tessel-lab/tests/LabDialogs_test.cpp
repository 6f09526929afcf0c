// tessel-lab's login, album and new-album commands run as a program against
// the reference service it starts: the automatic login from stored
// credentials on the private X server, and the pictures of the three windows
// made without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/credentials/IUFunction.h"
#include "platform/system/SettingsStore.h"
#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/TempDir.h"

namespace {

std::string Lab(const std::string& arguments, bool on_display = false) {
  return std::string(on_display ? "" : "env -u DISPLAY ") + TESSEL_LAB_PATH + " --start-service " + arguments +
         " 2>&1";
}

class LabDialogsTest : public ::testing::Test {
 protected:
  // The lab inherits this program's settings folder.
  void SetUp() override { Store().DeleteKey(kKey); }
  void TearDown() override { Store().DeleteKey(kKey); }
  static platform::SettingsStore Store() {
    return platform::SettingsStore::ForHive(platform::SettingsHive::kCurrentUser);
  }
  static constexpr const char* kKey = "Software\\VORO\\Tessel";
};

TEST_F(LabDialogsTest, LoginAutoLogsInFromStoredCredentialsWithoutAKey) {
  // Shown on the private X server: nothing but the stored credentials can end it.
  if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
  ASSERT_EQ(IUFunction::SaveUserInfo("demo", "demo", 1), 1);
  const testsupport::CommandOutput run = testsupport::RunCommand("timeout 30 " + Lab("login --auto", true));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("logged in as demo"), std::string::npos) << run.out;
}

TEST_F(LabDialogsTest, TheThreeWindowsAreDrawnAgainstTheService) {
  testsupport::TempDir dir;
  for (const char* command : {"login", "album", "new-album"}) {
    SCOPED_TRACE(command);
    const std::string out = dir.path().string() + "/" + command + ".png";
    const testsupport::CommandOutput run =
        testsupport::RunCommand("timeout 30 " + Lab(std::string("--png ") + out + " " + command));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
  }
  const testsupport::CommandOutput refused = testsupport::RunCommand(Lab("--png " + dir.path().string() + "/x.png login --bogus"));
  EXPECT_EQ(refused.status, 2) << refused.out;
}

}  // namespace
