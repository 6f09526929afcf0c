// Listing and measuring a real temporary folder tree; host address; starting
// a program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/file/FileList.h"
#include "common/file/FolderSize.h"
#include "common/file/LocalAddress.h"
#include "common/file/RunProgram.h"
#include "platform/system/Network.h"
#include "tools/testsupport/HostsFile.h"
#include "tools/testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// root/a.JPG(3) b.txt(5) empty/ loop -> root  sub/c.jpg(7) sub/deeper/d.Jpg(11) sub/deeper/e.png(13)
class FolderTreeTest : public testing::Test {
 protected:
  // The loop link points back at the root, so a walker that followed links to folders would never
  // end.
  void SetUp() override {
    fs::create_directories(dir_ / "sub/deeper");
    fs::create_directories(dir_ / "empty");
    dir_.WriteFile("a.JPG", "aaa");
    dir_.WriteFile("b.txt", "bbbbb");
    dir_.WriteFile("sub/c.jpg", std::string(7, 'c'));
    dir_.WriteFile("sub/deeper/d.Jpg", std::string(11, 'd'));
    dir_.WriteFile("sub/deeper/e.png", std::string(13, 'e'));
    fs::create_directory_symlink(dir_.path(), dir_ / "loop");
  }
  std::string Root() const { return dir_.path().string(); }
  testsupport::TempDir dir_;
};

TEST_F(FolderTreeTest, ListsWithFilterAndRecursion) {
  const std::string r = Root();
  struct {
    bool recurse;
    const char* ending;
    Paths expected;
  } cases[] = {
      {false, "", {r + "/a.JPG", r + "/b.txt"}},
      {true,
       "",
       {r + "/a.JPG", r + "/b.txt", r + "/sub/c.jpg", r + "/sub/deeper/d.Jpg", r + "/sub/deeper/e.png"}},
      {true, ".jpg", {r + "/a.JPG", r + "/sub/c.jpg", r + "/sub/deeper/d.Jpg"}},
      {true, "PNG", {r + "/sub/deeper/e.png"}},
      {true, ".gif", {}},
      {true, "a-name-longer-than-any-file.jpg", {}},
  };
  // The "PNG" case shows an ending need not start with a dot; the over-long ending exercises the
  // size check before the tail is taken.
  for (const auto& c : cases) {
    // The vector starts with an entry of its own, so each case checks that ListFiles appends after
    // it and that the returned count covers only the new paths.
    Paths paths = {"earlier"};
    int count = common::ListFiles(r, &paths, c.recurse, c.ending);
    Paths expected = {"earlier"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(paths, expected) << "recurse " << c.recurse << " ending " << c.ending;
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
  }
}

TEST_F(FolderTreeTest, MissingFolderListsNothing) {
  Paths paths;
  EXPECT_EQ(common::ListFiles((dir_ / "missing").string(), &paths, true, ""), 0);
  EXPECT_TRUE(paths.empty());
}

TEST_F(FolderTreeTest, LongPathsAreNotCut) {
  fs::path deep = dir_.path();
  // Four nested folders of 90 letters each ('p' to 's') push the file's full path past 360
  // characters, which the listing must return whole.
  for (int i = 0; i < 4; ++i) deep /= std::string(90, static_cast<char>('p' + i));
  fs::create_directories(deep);
  std::string relative = fs::relative(deep / "long.jpg", dir_.path()).string();
  dir_.WriteFile(relative, "x");
  Paths paths;
  EXPECT_EQ(common::ListFiles(Root(), &paths, true, "long.jpg"), 1);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], (deep / "long.jpg").string());
  EXPECT_GT(paths[0].size(), 360u);
}

TEST_F(FolderTreeTest, FolderSizeAddsToTotals) {
  fs::path before = fs::current_path();
  // Totals start above zero to show that FolderSize adds to them instead of overwriting them.
  uint64_t total = 100, count = 1;
  ASSERT_TRUE(common::FolderSize(Root(), &total, &count));
  // Five files of 39 bytes, and the link to a folder as one file of size 0.
  EXPECT_EQ(total, 100u + 39u);
  EXPECT_EQ(count, 1u + 6u);
  EXPECT_EQ(fs::current_path(), before) << "the current folder is left alone";

  total = count = 0;
  ASSERT_TRUE(common::FolderSize((dir_ / "sub").string(), &total, &count));
  // Inside sub: 7 + 11 + 13 = 31 bytes in three files; the folder deeper adds nothing to the
  // count.
  EXPECT_EQ(total, 31u);
  EXPECT_EQ(count, 3u);

  total = count = 0;
  // A path to a single file measures as that one file.
  ASSERT_TRUE(common::FolderSize((dir_ / "b.txt").string(), &total, &count));
  EXPECT_EQ(total, 5u);
  EXPECT_EQ(count, 1u);

  total = count = 0;
  ASSERT_TRUE(common::FolderSize((dir_ / "empty").string(), &total, &count));
  EXPECT_EQ(count, 0u);
}

TEST_F(FolderTreeTest, FolderSizeOfMissingPathFails) {
  uint64_t total = 7, count = 7;
  EXPECT_FALSE(common::FolderSize((dir_ / "missing").string(), &total, &count));
  // A failed call leaves both totals as they were.
  EXPECT_EQ(total, 7u);
  EXPECT_EQ(count, 7u);
}

// Whether the hosts file names this host, so resolving it sends nothing to the network.
bool HostNameIsInHostsFile() {
  std::string name;
  return platform::LocalHostName(&name) && testsupport::HostsFileNames(name);
}

TEST(LocalAddressTest, ReportsNameAndDottedAddress) {
  if (!HostNameIsInHostsFile()) GTEST_SKIP() << "the host name would be looked up on the network";
  std::string name, address;
  ASSERT_TRUE(common::LocalAddress(&name, &address));
  EXPECT_FALSE(name.empty());
  int parts[4];
  char tail;
  // The trailing %c catches anything after the fourth number: a clean dotted address converts
  // exactly four fields, a longer text five.
  EXPECT_EQ(std::sscanf(address.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail),
            4)
      << address;
}

TEST(RunProgramTest, StartsProgramWithParametersAndHandsOverHandle) {
  testsupport::TempDir dir;
  // The script writes each of its arguments followed by "|" into the file named by its first
  // argument, then exits with 3 so the exit code can be checked.
  fs::path script = dir.WriteFile("record.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\nexit 3\n");
  // owner_all gives the owner the execute bit that starting the script needs.
  fs::permissions(script, fs::perms::owner_all);
  fs::path out = dir / "args.txt";
  platform::ProcessHandle handle;
  // The parameters go as one command-line string; each quoted part arrives as a single argument,
  // as the recorded "two words" shows.
  ASSERT_TRUE(
      common::RunProgram(script.string(), "\"" + out.string() + "\" \"two words\" x", &handle, false));
  ASSERT_TRUE(handle.Wait(10000));
  EXPECT_EQ(handle.ExitCode(), 3);
  EXPECT_EQ(testsupport::ReadFileBytes(out), out.string() + "|two words|x|");
}

TEST(RunProgramTest, WithoutHandleAndMissingProgram) {
  testsupport::TempDir dir;
  // No handle is asked for here; a program that starts still reports true, and one that does not
  // exist reports false.
  EXPECT_TRUE(common::RunProgram("/bin/true", "", nullptr, true));
  EXPECT_FALSE(common::RunProgram((dir / "no-such-program").string(), "", nullptr, true));
}

}  // namespace
