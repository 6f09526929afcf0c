// The debug dump of a representative document, byte for byte against the
// committed text (CR LF lines, tabs, the fixed formats).
#include <gtest/gtest.h>

#include <fstream>

#include "skin/tests/SkinTestSupport.h"
#include "tools/testsupport/TempDir.h"

namespace VELL {
namespace {

// On a mismatch the actual dump is written to the test's temp directory in binary mode, so its CR
// LF bytes stay exactly as produced for comparison with the committed file.
TEST(DocumentDump, MatchesTheCommittedText) {
  skintest::FakeView view;
  Document document(&view);
  ASSERT_TRUE(document.Load(TESSEL_TESTDATA_DIR "/dump/frame.xml")) << document.LastError();
  // Read as raw bytes so that the line endings are compared as written.
  const std::string expected = testsupport::ReadFileBytes(TESSEL_TESTDATA_DIR "/dump/frame.dump");
  const std::string actual = document.Dump();
  if (actual != expected) {
    std::ofstream(testing::TempDir() + "frame.dump.actual", std::ios::binary) << actual;
  }
  EXPECT_EQ(actual, expected) << "actual dump written to " << testing::TempDir() << "frame.dump.actual";
}

TEST(DocumentDump, LinesEndInCrLfAndIndentByLevel) {
  auto document = skintest::Read("<Vell ID=\"d\"><Text ID=\"t\">x</Text></Vell>");
  const std::string dump = document->Dump();
  // The first 48 bytes are the root's header line and its child count line, each ending in CR LF.
  EXPECT_EQ(dump.substr(0, 48), "--- Vell Element, id = d\r\n \tchildren count = 1\r\n");
  EXPECT_NE(dump.find("\r\n\t--- Text Element, id = t\r\n\t \tchildren count = 0\r\n"), std::string::npos);
  EXPECT_NE(dump.find("\t \tText: Value = x \r\n"), std::string::npos);
  // The first line feed comes right after a carriage return.
  EXPECT_EQ(dump.find('\n', 0), dump.find("\r\n", 0) + 1);
}

}  // namespace
}  // namespace VELL
