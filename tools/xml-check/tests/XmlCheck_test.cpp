// Runs the xml-check program over good, bad and missing files.
#include <gtest/gtest.h>

#include <string>

#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/TempDir.h"

namespace {

using ToolRun = testsupport::CommandOutput;

// "2>&1" merges error output into the captured text, so messages for missing files appear in out.
ToolRun RunXmlCheck(const std::string& arguments) {
  return testsupport::RunCommand(std::string(XML_CHECK_PATH) + " " + arguments + " 2>&1");
}

// Each file gets one line in argument order. The status is 0 when all files pass and 1 when any
// fails.
TEST(XmlCheckTest, OneLinePerFileAndExitStatus) {
  testsupport::TempDir dir;
  std::string good = dir.WriteFile("good.xml", "<?xml version=\"1.0\"?><Skin a=\"1\"/>").string();
  std::string bad = dir.WriteFile("bad.xml", "<a><b></a>").string();
  std::string missing = (dir / "missing.xml").string();

  ToolRun ok = RunXmlCheck(good);
  EXPECT_EQ(ok.out, good + ": ok Skin\n");
  EXPECT_EQ(ok.status, 0);

  ToolRun mixed = RunXmlCheck(good + " " + bad + " " + missing);
  // The bad file is 10 bytes; its line gives the mismatched end and start tags with their offsets.
  EXPECT_EQ(mixed.out, good + ": ok Skin\n" + bad +
                           ": 10 bytes, End tag 'a' at offset 7 does not match start tag 'b' at offset 3\n" +
                           missing + ": No such file or directory\n");
  EXPECT_EQ(mixed.status, 1);
}

// With no files named, the tool exits with status 2 and prints text containing "usage".
TEST(XmlCheckTest, NoArgumentsIsAUsageError) {
  ToolRun run = RunXmlCheck("");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("usage"), std::string::npos);
}

}  // namespace
