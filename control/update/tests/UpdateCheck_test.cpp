// The update check against the reference album service: the offered version
// against the library's own, the first section rule, and the updater started
// from the installation folder with its exact command line (a stand-in
// updater records the arguments it was given).
#include "control/update/UpdateCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildConfig.h"
#include "common/request/HttpRequestTask.h"
#include "control/update/IUpdateNotice.h"
#include "control/update/UpdateOffer.h"
#include "control/update/UpdaterLaunch.h"
#include "platform/system/Library.h"
#include "platform/system/Process.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/SpecialFolders.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/testsupport/TempDir.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

// The install key is the one UpdaterInstallFolder reads, written here into the test's machine
// settings.
constexpr const char* kInstallKey = "SOFTWARE\\VORO\\Marlin";

// Records each message as "caption|text", so the tests can compare the exact text and count how
// often a message was shown.
class RecordingNotice : public IUpdateNotice {
 public:
  void ShowError(const std::string& text, const std::string& caption) override {
    shown.push_back(caption + "|" + text);
  }
  std::vector<std::string> shown;
};

// The library holding ReadUpdateOffer is the module whose version record the check compares
// against.
std::string LibraryPath() {
  return platform::Library::PathOfAddress(reinterpret_cast<const void*>(&ReadUpdateOffer));
}

// The lines end in CRLF, and the url contains a blank so that the updater's argument splitting can
// be observed. Only the version and installer arguments vary between tests.
std::string ConfigText(const std::string& version, const std::string& inst_arg = "/S") {
  return "[Tessel]\r\nguid={0F}\r\nversion=" + version +
         "\r\nmd5=0123456789abcdef0123456789abcdef\r\nurl=http://127.0.0.1:1/download/setup "
         "one.exe\r\ninstArg=" +
         inst_arg + "\r\n";
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment sends the temporary folder, the record file and the machine settings into
    // per-test folders. The install key then points UpdaterInstallFolder at work/install.
    env.Set("TMPDIR", temp.path().string());
    env.Set("UPDATER_RECORD", (work / "record.txt").string());
    env.Set("TESSEL_MACHINE_SETTINGS_DIR", (work / "machine").string());
    std::filesystem::create_directories(work / "install");
    InstallStandIn();
    auto machine = platform::SettingsStore::ForHive(platform::SettingsHive::kLocalMachine);
    machine.CreateKey(kInstallKey);
    machine.WriteString(kInstallKey, "Install_Dir", (work / "install").string());
    check.SetWebHost(service.base_url());
    check.SetLocalModule(LibraryPath());
  }

  // An updater that writes its arguments, one a line, and then its folder.
  void InstallStandIn() {
    std::filesystem::path script =
        work.WriteFile("install/spindle",
                       "#!/bin/sh\nprintf '%s\\n' \"$@\" \"${0%/*}\" > \"$UPDATER_RECORD.part\" && "
                       "mv \"$UPDATER_RECORD.part\" \"$UPDATER_RECORD\"\n");
    // The execute bits matter: CopyUpdater passes this mode on to the copy.
    chmod(script.c_str(), 0755);
  }

  void ServeConfig(const std::string& text) {
    std::filesystem::path file = service.data_dir() / "client_updateinfo.cfg";
    // The file is saved where the service serves /client/client_updateinfo.cfg from.
    std::ofstream(file, std::ios::binary) << text;
  }

  // The stand-in's record: its arguments and the folder it ran from. Waits a
  // few seconds for a started updater; empty when none ran.
  std::vector<std::string> WaitForRecord(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // Polls every 20 ms until the record appears or the limit passes. With a limit of 0 it reads
    // at once.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(work / "record.txt") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(work / "record.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir temp{"update-temp"};
  TempDir work{"update-work"};
  testserver::ScopedEnvironment env;
  albumservice::testing::AlbumServiceProcess service;
  RecordingNotice notice;
  CUpdateCheck check{&notice};
};

TEST_F(UpdateCheckTest, StartsTheUpdaterOnlyForANewerVersion) {
  // The cases are checked against 2.1.0.7120. "2.1.0.10000" being newer shows that parts compare
  // as numbers, not text. "2.1.0.7120.0" counts as equal, "2.1.0.7120a" as not newer, and an empty
  // offer never starts the updater.
  const std::string local = buildconfig::kProductVersion;
  ASSERT_EQ(local, "2.1.0.7120") << "the cases below are written for this version";
  struct Case {
    const char* offered;
    bool newer;
  } cases[] = {
      {"2.1.0.7121", true}, {"2.1.0.7120", false},   {"2.1.0.7119", false},  {"2.1.0.10000", true},
      {"2.1", false},       {"2.1.0.7120.0", false}, {"2.1.0.7120.1", true}, {"2.1.0.7120a", false},
      {"10.0", true},       {"1.99.99.99", false},   {"2.2", true},          {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    // The old record is removed first, so a case cannot pass on the previous case's run.
    std::filesystem::remove(work / "record.txt");
    ServeConfig(ConfigText(c.offered));
    EXPECT_EQ(check.Run(), !c.newer);
    EXPECT_EQ(check.Offer().version, c.offered);
    // Cases that should not start an updater wait 0 ms, because nothing will write a record for
    // them.
    EXPECT_EQ(!WaitForRecord(c.newer ? std::chrono::seconds(10) : std::chrono::milliseconds(0)).empty(),
              c.newer);
    EXPECT_TRUE(notice.shown.empty());
  }
}

TEST_F(UpdateCheckTest, AModuleWithoutVersionRecordIsOlderThanAnyNonZeroOffer) {
  std::filesystem::path plain = work.WriteFile("plain.so", "not a library");
  check.SetLocalModule(plain.string());
  ServeConfig(ConfigText("0.0.0.0.0"));
  EXPECT_TRUE(check.Run());
  ServeConfig(ConfigText("0.0.0.1"));
  EXPECT_FALSE(check.Run());
  EXPECT_FALSE(WaitForRecord().empty());
}

// A second service offers the version given on its command line. The downloaded file stays in the
// temporary folder under kConfigFileName, starting with its section header.
TEST_F(UpdateCheckTest, TheServiceOfferedVersionOptionIsHonoured) {
  albumservice::testing::AlbumServiceOptions options;
  options.extra_args = {"--offer-version", "99.0.0.0"};
  albumservice::testing::AlbumServiceProcess offering(options);
  check.SetWebHost(offering.base_url());
  EXPECT_FALSE(check.Run());
  EXPECT_EQ(check.Offer().version, "99.0.0.0");
  EXPECT_EQ(check.Offer().section, "Tessel");
  EXPECT_EQ(ReadFileBytes(temp / "vorotrovix.cfg").find("[Tessel]"), 0u)
      << "the file stays in the temp folder";
  EXPECT_FALSE(WaitForRecord().empty());
}

TEST_F(UpdateCheckTest, TheUpdaterRunsAsACopyWithTheExactArguments) {
  ServeConfig(ConfigText("9.0", "/S /D=\"C:\\x y\""));
  EXPECT_FALSE(check.Run());
  std::vector<std::string> record = WaitForRecord();
  // The url yields two lines, "setup" and "one.exe". The last line is the temporary folder,
  // proving that the copy, not the installed file, ran.
  std::vector<std::string> expected = {"/url:http://127.0.0.1:1/download/setup",
                                       "one.exe",
                                       "/md5:0123456789abcdef0123456789abcdef",
                                       "/pid:" + std::to_string(getpid()),
                                       "/arg:/S /D=C:\\x",
                                       "y",
                                       temp.path().string()};
  // The updater splits the line as the shell would: the blank in the address
  // separates, and quotes inside the installer's arguments are not escaped, so
  // they close the quoted run early.
  EXPECT_EQ(record, expected);
  // The copy in the temporary folder must equal the installed updater byte for byte.
  EXPECT_EQ(ReadFileBytes(temp / "spindle"), ReadFileBytes(work / "install/spindle"));
}

TEST_F(UpdateCheckTest, AnEmptyInstallerArgumentStillReachesTheUpdater) {
  ServeConfig(ConfigText("9.0", ""));
  EXPECT_FALSE(check.Run());
  std::vector<std::string> record = WaitForRecord();
  // Six lines means the two url pieces, the md5, the pid, "/arg:" and the folder. An empty ""
  // still counts as one argument.
  ASSERT_EQ(record.size(), 6u);
  EXPECT_EQ(record[4], "/arg:");
}

TEST_F(UpdateCheckTest, OnlyTheFirstSectionCounts) {
  // The version sits only in the second section, so the offer's version is empty and no update is
  // due.
  ServeConfig("[First]\r\nguid=a\r\nurl=http://x/\r\n[Second]\r\nversion=99.0\r\n");
  EXPECT_TRUE(check.Run());
  EXPECT_EQ(check.Offer().section, "First");
  EXPECT_EQ(check.Offer().version, "");
  // A file with no section header at all gives an empty offer.
  ServeConfig("no section at all\r\nversion=99.0\r\n");
  EXPECT_TRUE(check.Run());
  EXPECT_EQ(check.Offer().section, "");
  EXPECT_TRUE(WaitForRecord(std::chrono::milliseconds(0)).empty());
}

TEST_F(UpdateCheckTest, FailedDownloadsMeanNoUpdate) {
  ServeConfig(ConfigText("9.0"));
  for (const char* fault : {"status=404", "status=500", "close_after=5"}) {
    SCOPED_TRACE(fault);
    common::CHttpRequestTask control;
    // The service is asked to apply the named fault to the next fetch of the config path, once.
    // Run must then report that no update is due.
    std::string url = service.base_url() + "/_test/fault?path=/client/client_updateinfo.cfg&times=1&" + fault;
    ASSERT_EQ(control.Run(url.c_str()), 0);
    EXPECT_TRUE(check.Run());
  }
  // Nothing is expected to listen on port 1 on the local host, so the fetch fails at connection.
  check.SetWebHost("http://127.0.0.1:1");
  EXPECT_TRUE(check.Run());
  EXPECT_TRUE(notice.shown.empty());
  EXPECT_TRUE(WaitForRecord(std::chrono::milliseconds(0)).empty());
}

// With the updater missing, LaunchUpdater stops before copying, so no copy appears. The broken
// message is shown exactly once.
TEST_F(UpdateCheckTest, AMissingUpdaterShowsTheBrokenMessage) {
  std::filesystem::remove(work / "install/spindle");
  ServeConfig(ConfigText("9.0"));
  EXPECT_FALSE(check.Run()) << "an update is due, so the worker stays silent";
  ASSERT_EQ(notice.shown.size(), 1u);
  EXPECT_EQ(notice.shown[0], "提示|自动更新系统损坏，请到沃罗相册重新下载图片批量上传工具");
  EXPECT_FALSE(std::filesystem::exists(temp / "spindle"));
}

// With no key, or an empty value, the program folder is used. Writing "install_dir" in lower case
// still replaces the value, because the store ignores the case of value names.
TEST(UpdaterLaunch, TheInstallFolderComesFromTheMachineHiveElseTheProgramFolder) {
  TempDir machine("machine");
  testserver::ScopedEnvironment env;
  env.Set("TESSEL_MACHINE_SETTINGS_DIR", machine.path().string());
  auto store = platform::SettingsStore::ForHive(platform::SettingsHive::kLocalMachine);
  EXPECT_EQ(UpdaterInstallFolder(), platform::ExecutableFolder());
  store.CreateKey(kInstallKey);
  store.WriteString(kInstallKey, "Install_Dir", "");
  EXPECT_EQ(UpdaterInstallFolder(), platform::ExecutableFolder());
  store.WriteString(kInstallKey, "install_dir", "/opt/jqmarlin");
  EXPECT_EQ(UpdaterInstallFolder(), "/opt/jqmarlin");
}

// 4294967295 is the largest 32-bit unsigned value and is printed in full. An empty offer still
// gives every field name and the quoted empty "/arg".
TEST(UpdaterCommandLine, IsBuiltByteForByte) {
  UpdateOffer offer;
  offer.md5 = "d41d8cd98f00b204e9800998ecf8427e";
  offer.url = "http://h/a b.exe";
  offer.instArg = "/S \"q\"";
  EXPECT_EQ(BuildUpdaterCommandLine(offer, 4294967295ul),
            "/url:http://h/a b.exe /md5:d41d8cd98f00b204e9800998ecf8427e /pid:4294967295 /arg:\"/S \"q\"\"");
  EXPECT_EQ(BuildUpdaterCommandLine(UpdateOffer{}, 7), "/url: /md5: /pid:7 /arg:\"\"");
}

// The 200-character section name is cut to 127 characters and the 300-character url to 255.
// "VERSION" matches the "version" key, and a missing file gives an empty section.
TEST(UpdateOfferFile, ValuesAreCutToTheirBuffers) {
  TempDir dir;
  std::string long_value(300, 'v');
  std::string long_section(200, 's');
  std::filesystem::path file = dir.WriteFile(
      "c.cfg", "[" + long_section + "]\nversion=1\n[Short]\nurl=" + long_value + "\nVERSION=2\n");
  UpdateOffer cut_section = ReadUpdateOffer(file.string());
  EXPECT_EQ(cut_section.section, std::string(127, 's'));
  std::filesystem::path second = dir.WriteFile("d.cfg", "[Short]\nurl=" + long_value + "\nVERSION=2\n");
  UpdateOffer offer = ReadUpdateOffer(second.string());
  EXPECT_EQ(offer.url, std::string(255, 'v'));
  EXPECT_EQ(offer.version, "2") << "key names ignore case";
  EXPECT_TRUE(ReadUpdateOffer((dir / "missing.cfg").string()).section.empty());
}

}  // namespace
