// Skin packages: built with the skin-pack tool from folders on disk, read
// back with CExtractFiles, and damaged packages made byte by byte.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdint>
#include <string>

#include "skin/CExtractFiles.h"
#include "skin/Document.h"
#include "skin/Location.h"
#include "skin/SkinLoader.h"
#include "tools/testsupport/TempDir.h"

namespace VELL {
namespace {

// Combined stdout and stderr of one tool run, plus the exit code. The code stays -1 when the pipe
// could not open or the tool did not exit normally.
struct ToolRun {
  std::string out;
  int status = -1;
};

ToolRun SkinPack(const std::string& arguments) {
  ToolRun run;
  // "2>&1" routes the tool's error messages into the captured output, so failing assertions can
  // print them.
  FILE* pipe = popen((std::string(SKIN_PACK_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // A run ended by a signal has no exit status, so it is reported as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Package bytes written by hand, for packages the tool would never write.
struct Bytes {
  std::string data;
  // Writes four bytes, least significant first. For example, 5 becomes 05 00 00 00.
  void Number(uint32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  // The length follows the text rather than preceding it. In the packages built here, the last
  // four bytes are therefore the marker's length.
  void Text(const std::string& text) {
    data += text;
    Number(static_cast<uint32_t>(text.size()));
  }
  // An entry is offset, size, one flag byte, then the name with its length after it. The cycle
  // case below uses flag 0x80 for a folder entry.
  void Entry(uint32_t offset, uint32_t size, uint8_t flags, const std::string& name) {
    Number(offset);
    Number(size);
    data.push_back(static_cast<char>(flags));
    Text(name);
  }
};

// One file "a.xml" holding "hello" at offset 0, listed under the given name and marker.
std::string OneFilePackage(const std::string& name, const std::string& marker) {
  // The layout is 5 data bytes, an 18-byte entry (4+4+1+5+4), base and count of 4 bytes each, then
  // the marker. With the 21-character marker and its length, the package is 56 bytes.
  Bytes b;
  b.data = "hello";
  b.Entry(0, 5, 0, name);
  b.Number(0);  // base
  b.Number(1);  // count
  b.Text(marker);
  return b.data;
}

// Before each test, builds a tree with three nested folders and three files, then packs it into
// Skin.jqp. A tool failure stops the test and prints the tool's output.
class SkinPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_ / "skin";
    std::filesystem::create_directories(folder_ / "MainWnd" / "Images" / "Deep");
    dir_.WriteFile("skin/MainWnd/MainWnd.xml", "<Vell ID=\"Main\"><Text ID=\"t\">hi</Text></Vell>");
    dir_.WriteFile("skin/MainWnd/Images/Deep/dot.bmp", "BM-not-really");
    dir_.WriteFile("skin/readme.txt", "packed");
    package_ = (dir_ / "Skin.jqp").string();
    const ToolRun run = SkinPack("create " + package_ + " " + folder_.string());
    ASSERT_EQ(run.status, 0) << run.out;
  }

  testsupport::TempDir dir_;
  std::filesystem::path folder_;
  std::string package_;
};

TEST_F(SkinPackage, ToolWritesNestedFoldersThatListAndReadBack) {
  const ToolRun list = SkinPack("list " + package_);
  EXPECT_EQ(list.status, 0);
  // Folders are listed with a trailing "/", files with a tab and their size. 13, 45 and 6 are the
  // byte counts of the three contents written in SetUp.
  EXPECT_EQ(list.out,
            "MainWnd/\n"
            "MainWnd/Images/\n"
            "MainWnd/Images/Deep/\n"
            "MainWnd/Images/Deep/dot.bmp\t13\n"
            "MainWnd/MainWnd.xml\t45\n"
            "readme.txt\t6\n");

  CExtractFiles files;
  ASSERT_TRUE(files.Open(package_));
  // Only file bytes count toward the total: 13 + 45 + 6 = 64. Folders add nothing.
  EXPECT_EQ(files.TotalSize(), 13u + 45u + 6u);
  CExtractFiles::Entry entry;
  ASSERT_TRUE(files.Find("MainWnd/Images/Deep/dot.bmp", &entry));
  // The folder is stored with a leading backslash and backslash separators, although the lookup
  // used "/".
  EXPECT_EQ(entry.folder, "\\MainWnd\\Images\\Deep");
  std::string bytes;
  // Extraction accepts the backslash form with a leading separator, and also a bare top-level name
  // such as "readme.txt".
  ASSERT_TRUE(files.ExtractToString("\\MainWnd\\Images\\Deep\\dot.bmp", &bytes));
  EXPECT_EQ(bytes, "BM-not-really");
  ASSERT_TRUE(files.ExtractToString("readme.txt", &bytes));
  EXPECT_EQ(bytes, "packed");
}

TEST_F(SkinPackage, InnerPathsMatchWithoutRegardToCase) {
  CExtractFiles files;
  ASSERT_TRUE(files.Open(package_));
  CExtractFiles::Entry entry;
  // Folder and file names are compared without case. The entry and LastFound give the names as
  // stored.
  ASSERT_TRUE(files.Find("mainwnd/MAINWND.XML", &entry));
  EXPECT_EQ(entry.folder, "\\MainWnd");
  EXPECT_EQ(entry.name, "MainWnd.xml");
  EXPECT_EQ(files.LastFound(), "\\MainWnd\\MainWnd.xml");
  // The folder part must match too. A bare file name is not searched for in subfolders.
  EXPECT_FALSE(files.Find("MainWnd.xml", &entry));  // wrong folder
  char buffer[64];
  // Extract answers -1 when no entry has the name.
  EXPECT_EQ(files.Extract("nothing.xml", buffer, sizeof buffer), -1);
  // A folder has no bytes of its own to extract.
  EXPECT_EQ(files.Extract("MainWnd/Images", buffer, sizeof buffer), -1);
}

TEST_F(SkinPackage, DocumentsLoadFromPackagesWithTheirMessages) {
  Document document;
  // The package file exists, so the location counts as a package. The lower-cased inner path still
  // finds MainWnd/MainWnd.xml.
  ASSERT_TRUE(document.Load(package_ + "/mainwnd/mainwnd.xml")) << document.LastError();
  EXPECT_EQ(document.Kind(), LocationKind::kPackage);
  EXPECT_EQ(document.Name(), "Main");
  // The base folder is the package path plus the inner folder, so relative sources inside the
  // document resolve within the package.
  EXPECT_EQ(document.BaseFolder(), ResolveLocation("", package_ + "/mainwnd/"));

  // The empty file is packed next to a non-empty one because the tool refuses a folder with no
  // bytes at all. Reading the empty entry then gives kPackageReadFailed.
  dir_.WriteFile("empty/empty.txt", "");
  dir_.WriteFile("empty/data.txt", "x");
  const std::string with_empty = (dir_ / "empty.jqp").string();
  ASSERT_EQ(SkinPack("create " + with_empty + " " + (dir_ / "empty").string()).status, 0);
  struct Case {
    std::string location;
    std::string error;
  } cases[] = {
      {package_ + "/MainWnd/Missing.xml", kPackageEntryMissing},
      {with_empty + "/empty.txt", kPackageReadFailed},
      {dir_.WriteFile("Broken.jqp", "not a package").string() + "/a.xml", kPackageMissing},
  };
  // A fresh Document per case keeps LastError tied to that single load.
  for (const Case& c : cases) {
    Document failing;
    EXPECT_FALSE(failing.Load(c.location)) << c.location;
    EXPECT_EQ(failing.LastError(), c.error) << c.location;
  }
}

TEST(SkinPackageDamage, TrailerNamesAndCyclesMakeOpeningFail) {
  testsupport::TempDir dir;
  CExtractFiles files;
  // A well-formed package is opened first, so the failures below show that the same object refuses
  // later opens.
  ASSERT_TRUE(files.Open(dir.WriteFile("good.jqp", OneFilePackage("a.xml", "This is a file list .")).string()));

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"trailer text differs", OneFilePackage("a.xml", "This is a file list!")},
      {"name of 260 bytes", OneFilePackage(std::string(260, 'n'), "This is a file list .")},
      {"no marker at all", std::string(3000, 'x')},
      {"empty file", ""},
  };
  // Every bad case overwrites bad.jqp. A 260-byte name fails, while the 259-byte name on the next
  // check is accepted, which marks the limit.
  for (const Case& c : cases) {
    EXPECT_FALSE(files.Open(dir.WriteFile("bad.jqp", c.bytes).string())) << c.what;
  }
  EXPECT_TRUE(files.Open(dir.WriteFile("long.jqp", OneFilePackage(std::string(259, 'n'), "This is a file list .")).string()));

  // A folder whose list block is the top-level block itself.
  Bytes cycle;
  cycle.data = "hello";
  cycle.Entry(0, 5, 0, "a.xml");
  // Remembers where the folder entry starts: its first four bytes are the offset, patched once the
  // block's end is known.
  const uint32_t folder_entry_at = static_cast<uint32_t>(cycle.data.size());
  cycle.Entry(0, 0, 0x80, "loop");
  cycle.Number(0);
  cycle.Number(2);
  // block_end is the position just after the top-level count, where the marker begins.
  const uint32_t block_end = static_cast<uint32_t>(cycle.data.size());
  // Points the "loop" folder's offset at block_end, so the folder's list leads back to the
  // top-level block. Open must fail on this instead of following it.
  cycle.data.replace(folder_entry_at, 4, std::string(reinterpret_cast<const char*>(&block_end), 4));
  cycle.Text("This is a file list .");
  EXPECT_FALSE(files.Open(dir.WriteFile("cycle.jqp", cycle.data).string()));

  // An entry that claims more bytes than the package holds reads what is there.
  Bytes claim;
  claim.data = "hello";
  // The size claims almost 4 GiB, yet opening succeeds. Extraction returns the bytes present, and
  // only the first five are checked.
  claim.Entry(0, 0xFFFFFFF0u, 0, "big.xml");
  claim.Number(0);
  claim.Number(1);
  claim.Text("This is a file list .");
  ASSERT_TRUE(files.Open(dir.WriteFile("claim.jqp", claim.data).string()));
  std::string bytes;
  ASSERT_TRUE(files.ExtractToString("big.xml", &bytes));
  EXPECT_EQ(bytes.substr(0, 5), "hello");
}

TEST(SkinPackTool, RefusesWhatCouldNotBeRead) {
  testsupport::TempDir dir;
  // The longest name a Linux folder holds (255 bytes) still fits a package.
  dir.WriteFile("src/" + std::string(251, 'n') + ".xml", "x");
  // A name of 251 bytes plus ".xml" is 255 bytes, and packing it succeeds with status 0.
  EXPECT_EQ(SkinPack("create " + (dir / "a.jqp").string() + " " + (dir / "src").string()).status, 0);
  std::filesystem::create_directories(dir / "hollow");
  // A folder holding no files gives exit status 1 and a message saying so.
  const ToolRun hollow = SkinPack("create " + (dir / "b.jqp").string() + " " + (dir / "hollow").string());
  EXPECT_EQ(hollow.status, 1);
  EXPECT_NE(hollow.out.find("no file with any bytes"), std::string::npos) << hollow.out;
  // An unreadable package also gives status 1, while an unknown command gives status 2.
  EXPECT_EQ(SkinPack("list " + dir.WriteFile("c.jqp", "junk").string()).status, 1);
  EXPECT_EQ(SkinPack("frobnicate").status, 2);
}

}  // namespace
}  // namespace VELL
