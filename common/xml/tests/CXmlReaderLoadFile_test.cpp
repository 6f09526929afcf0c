// Loading documents from disk: the byte-count text and keeping the previous
// document when a file cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "common/xml/CXmlReader.h"
#include "tools/testsupport/TempDir.h"

namespace {

// Each test starts from a parsed document with the cursor inside it, so a failed load can be shown
// to leave both the document and the cursor as they were.
class LoadFileTest : public testing::Test {
 protected:
  // Leaves the reader on <second> of a small parsed document.
  void SetUp() override {
    ASSERT_TRUE(reader_.Parse("<prev><first/><second v=\"2\"/><third/></prev>"));
    ASSERT_TRUE(reader_.FindNext("prev"));
    ASSERT_TRUE(reader_.Enter());
    ASSERT_TRUE(reader_.FindNext("second"));
  }
  // Proves the cursor still sits on <second> inside <prev>: it checks the attribute, the next
  // sibling, and the parent that Leave returns to.
  void ExpectPreviousDocumentKept() {
    EXPECT_EQ(reader_.Attribute("v"), "2");
    EXPECT_TRUE(reader_.FindNext("third"));
    EXPECT_TRUE(reader_.Leave());
    EXPECT_EQ(reader_.TagName(), "prev");
  }
  testsupport::TempDir dir_;
  CXmlReader reader_;
};

TEST_F(LoadFileTest, MissingFileKeepsPreviousDocument) {
  EXPECT_FALSE(reader_.LoadFile((dir_ / "missing.xml").string()));
  // A file error reports the system's message alone, without the byte count that loaded files
  // report.
  EXPECT_EQ(reader_.LastError(), "No such file or directory");
  EXPECT_EQ(reader_.Result().status, XmlParseStatus::kFileError);
  ExpectPreviousDocumentKept();
}

TEST_F(LoadFileTest, FolderKeepsPreviousDocument) {
  EXPECT_FALSE(reader_.LoadFile(dir_.path().string()));
  EXPECT_EQ(reader_.LastError(), "Is a directory");
  ExpectPreviousDocumentKept();
}

// One file's bytes, whether LoadFile and a later FindNext("skin") succeed, and the exact LastError
// expected.
struct FileCase {
  const char* bytes;
  bool ok;
  const char* error;
};

class LoadFileContentTest : public testing::TestWithParam<FileCase> {};

TEST_P(LoadFileContentTest, ReportsByteCountThenParseError) {
  testsupport::TempDir dir;
  CXmlReader reader;
  // On success LastError is only the file size, such as "13 bytes". On a parse failure it is the
  // size, then ", ", then the parse message.
  EXPECT_EQ(reader.LoadFile(dir.WriteFile("doc.xml", GetParam().bytes).string()), GetParam().ok);
  EXPECT_EQ(reader.LastError(), GetParam().error);
  EXPECT_EQ(reader.FindNext("skin"), GetParam().ok);
}

// The second case counts the 3-byte UTF-8 byte-order mark, 6 bytes for <skin>, 3 text bytes and 7
// for </skin>, which gives 19. The empty file still reports "0 bytes" ahead of its error.
INSTANTIATE_TEST_SUITE_P(Files, LoadFileContentTest,
                         testing::Values(FileCase{"<skin a=\"1\"/>", true, "13 bytes"},
                                         FileCase{"\xEF\xBB\xBF<skin>\xE7\x9A\xAE</skin>", true, "19 bytes"},
                                         FileCase{"", false, "0 bytes, Empty document"},
                                         FileCase{"<skin>", false,
                                                  "6 bytes, Element 'skin' at offset 0 not ended"}));

TEST(LoadFileUtf8Test, KeepsUtf8Text) {
  testsupport::TempDir dir;
  CXmlReader reader;
  // The attribute value and the text come back as the same UTF-8 bytes the file holds, even with
  // the leading mark before the root.
  ASSERT_TRUE(
      reader.LoadFile(dir.WriteFile("t.xml", "\xEF\xBB\xBF<t n=\"\xE5\x90\x8D\">\xE6\x96\x87</t>").string()));
  ASSERT_TRUE(reader.FindNext("t"));
  EXPECT_EQ(reader.Attribute("n"), "\xE5\x90\x8D");
  EXPECT_EQ(reader.Text(), "\xE6\x96\x87");
}

}  // namespace
