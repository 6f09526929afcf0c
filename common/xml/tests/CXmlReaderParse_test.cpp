// Parsing: which documents index, and the exact error text of each failure.
#include <gtest/gtest.h>

#include <string>

#include "common/xml/CXmlReader.h"

namespace {

// One failing document with its exact message, its status, and the offset Result() must name (-1
// for messages that name no offset).
struct ParseErrorCase {
  const char* document;
  const char* error;
  XmlParseStatus status;
  int32_t offset;
};

class ParseErrorTest : public testing::TestWithParam<ParseErrorCase> {};

// A good document is parsed first, so the test also shows that a failure clears the old index:
// FindNext, FindNextChild and TagName find nothing afterwards.
TEST_P(ParseErrorTest, FailsWithExactTextAndIndexIsCleared) {
  CXmlReader reader;
  ASSERT_TRUE(reader.Parse("<ok/>"));
  EXPECT_FALSE(reader.Parse(GetParam().document));
  EXPECT_EQ(reader.LastError(), GetParam().error);
  EXPECT_EQ(reader.Result().Description(), GetParam().error);
  // Comparing the names makes a failure print both statuses as words.
  EXPECT_EQ(XmlParseStatusName(reader.Result().status), std::string(XmlParseStatusName(GetParam().status)));
  // This is the main offset. For a mismatched end tag it is the end tag's offset, not that of the
  // open start tag.
  EXPECT_EQ(reader.Result().offset, GetParam().offset);
  EXPECT_FALSE(reader.FindNext());
  EXPECT_FALSE(reader.FindNextChild());
  EXPECT_EQ(reader.TagName(), "");
}

// In "<a><b></a>" the end tag begins at byte 7 and the open <b> at 3. "<a/></a>" fails at 4
// because <a/> already closed the root. "<a><!" is rejected as an incorrect ! tag, not reported as
// unterminated. "<!ENTITY x" gets the bare subject "tag". A bad tag name inside a DOCTYPE's
// bracketed part is reported at its own offset, 13.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParseErrorTest,
    testing::Values(
        ParseErrorCase{"", "Empty document", XmlParseStatus::kEmptyDocument, -1},
        ParseErrorCase{"<a><b></a>", "End tag 'a' at offset 7 does not match start tag 'b' at offset 3",
                       XmlParseStatus::kMismatchedEndTag, 7},
        ParseErrorCase{"<a></b >", "End tag 'b' at offset 4 does not match start tag 'a' at offset 0",
                       XmlParseStatus::kMismatchedEndTag, 4},
        ParseErrorCase{"<a/><b/>", "Element 'b' at offset 4 is sibling to root",
                       XmlParseStatus::kSiblingToRoot, 4},
        ParseErrorCase{"<r><a></a></r>\n<b>", "Element 'b' at offset 15 is sibling to root",
                       XmlParseStatus::kSiblingToRoot, 15},
        ParseErrorCase{"</a>", "No start tag for end tag 'a' at offset 0", XmlParseStatus::kNoStartTag, 0},
        ParseErrorCase{"<a/></a>", "No start tag for end tag 'a' at offset 4", XmlParseStatus::kNoStartTag,
                       4},
        ParseErrorCase{"<a><b>", "Element 'b' at offset 3 not ended", XmlParseStatus::kNotEnded, 3},
        ParseErrorCase{"<!-- only a comment -->", "Root element not found", XmlParseStatus::kNoRoot, -1},
        ParseErrorCase{" \r\n\t", "Root element not found", XmlParseStatus::kNoRoot, -1},
        ParseErrorCase{"just text", "Root element not found", XmlParseStatus::kNoRoot, -1},
        ParseErrorCase{"<a><!- x -></a>", "Incorrect comment tag at offset 3", XmlParseStatus::kIncorrect, 3},
        ParseErrorCase{"<a>< b/></a>", "Incorrect tag name character at offset 3", XmlParseStatus::kIncorrect,
                       3},
        ParseErrorCase{"<a><1/></a>", "Incorrect tag name character at offset 3", XmlParseStatus::kIncorrect,
                       3},
        ParseErrorCase{"<a><!X></a>", "Incorrect ! tag at offset 3", XmlParseStatus::kIncorrect, 3},
        ParseErrorCase{"<a><!", "Incorrect ! tag at offset 3", XmlParseStatus::kIncorrect, 3},
        ParseErrorCase{"<a><![X[</a>", "Incorrect tag at offset 3", XmlParseStatus::kIncorrect, 3},
        ParseErrorCase{"<a></a", "Element end tag at offset 3 unterminated", XmlParseStatus::kUnterminated,
                       3},
        ParseErrorCase{"<a x='1>", "Element tag at offset 0 unterminated", XmlParseStatus::kUnterminated, 0},
        ParseErrorCase{"<a x=\"1\"", "Element tag at offset 0 unterminated", XmlParseStatus::kUnterminated,
                       0},
        ParseErrorCase{"<a><![CDATA[x]]</a>", "CDATA Section at offset 3 unterminated",
                       XmlParseStatus::kUnterminated, 3},
        ParseErrorCase{"<?xml version='1.0'>", "Processing instruction at offset 0 unterminated",
                       XmlParseStatus::kUnterminated, 0},
        ParseErrorCase{"<a><!-- x -> </a>", "Comment at offset 3 unterminated", XmlParseStatus::kUnterminated,
                       3},
        ParseErrorCase{"<!DOCTYPE a", "Doctype at offset 0 unterminated", XmlParseStatus::kUnterminated, 0},
        ParseErrorCase{"<!DOCTYPE a [<!ELEMENT a", "Doctype at offset 0 unterminated",
                       XmlParseStatus::kUnterminated, 0},
        ParseErrorCase{"<!DOCTYPE a [<!-- x ]>", "Doctype at offset 0 unterminated",
                       XmlParseStatus::kUnterminated, 0},
        ParseErrorCase{"<!DOCTYPE a [<? x ]>", "Doctype at offset 0 unterminated",
                       XmlParseStatus::kUnterminated, 0},
        ParseErrorCase{"<!DOCTYPE a [< x>]><a/>", "Incorrect tag name character at offset 13",
                       XmlParseStatus::kIncorrect, 13},
        ParseErrorCase{"<!ENTITY x", "tag at offset 0 unterminated", XmlParseStatus::kUnterminated, 0}));

// A document that must parse, and the name its one top-level element must have.
struct ParsedCase {
  const char* document;
  const char* root_name;
};

class ParseSuccessTest : public testing::TestWithParam<ParsedCase> {};

// After a success LastError is empty and FindNext at the top finds the root exactly once. So
// declarations, comments, a DOCTYPE or trailing text around the root add no element.
TEST_P(ParseSuccessTest, IndexesTheRootElement) {
  CXmlReader reader;
  ASSERT_TRUE(reader.Parse(GetParam().document)) << reader.LastError();
  EXPECT_EQ(reader.LastError(), "");
  ASSERT_TRUE(reader.FindNext());
  EXPECT_EQ(reader.TagName(), GetParam().root_name);
  EXPECT_FALSE(reader.FindNext()) << "only one element at the top level";
}

// End tags match start tags without regard to case ("<root></ROOT>"), while TagName keeps the
// start tag's spelling. Quoted values may hold > and the other quote. A CDATA section may hold
// text that looks like an end tag. Name characters include _ : - . and non-ASCII bytes.
INSTANTIATE_TEST_SUITE_P(
    Documents, ParseSuccessTest,
    testing::Values(
        ParsedCase{"<r/>", "r"}, ParsedCase{"<root></ROOT>", "root"}, ParsedCase{"<Root></root >", "Root"},
        ParsedCase{"<a x=\"1>2\"/>", "a"}, ParsedCase{"<a x='\"/>' y=\"'>\"></a>", "a"},
        ParsedCase{"\xEF\xBB\xBF<bom/>", "bom"},
        ParsedCase{"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- lead -->\n<r>\n</r>\n<!-- tail -->\n",
                   "r"},
        ParsedCase{
            "<!DOCTYPE r [<!ELEMENT r (#PCDATA)> <!-- c > --> <?pi > ?> <!ATTLIST r a CDATA #IMPLIED>]>"
            "<r/>",
            "r"},
        ParsedCase{"<!ENTITY x><!NOTATION y><r/>", "r"}, ParsedCase{"<r><![CDATA[</r>]]></r>", "r"},
        ParsedCase{"<_a:b-c.d/>", "_a:b-c.d"}, ParsedCase{"<\xE6\xA0\xB9></\xE6\xA0\xB9>", "\xE6\xA0\xB9"},
        ParsedCase{"<r>text outside is fine</r> trailing text", "r"}));

// A reader never given a document reports "Empty document". Parsing a null pointer reports the
// same and replaces a good earlier parse.
TEST(ParseTest, NullAndFreshReaderAreEmptyDocuments) {
  CXmlReader fresh;
  EXPECT_EQ(fresh.LastError(), "Empty document");
  EXPECT_FALSE(fresh.FindNext());

  CXmlReader reader;
  ASSERT_TRUE(reader.Parse("<a/>"));
  EXPECT_FALSE(reader.Parse(static_cast<const char*>(nullptr)));
  EXPECT_EQ(reader.LastError(), "Empty document");
}

// Bytes after the first NUL are never read. The first buffer is a complete <a></a>. In the second,
// the </a> after the NUL is unseen, so <a> at offset 0 stays open.
TEST(ParseTest, DocumentEndsAtFirstNulByte) {
  CXmlReader reader;
  const char bytes[] = "<a></a>\0<b>";
  EXPECT_TRUE(reader.Parse(std::string_view(bytes, sizeof bytes - 1)));
  const char unterminated[] = "<a>\0</a>";
  EXPECT_FALSE(reader.Parse(std::string_view(unterminated, sizeof unterminated - 1)));
  EXPECT_EQ(reader.LastError(), "Element 'a' at offset 0 not ended");
}

// A failed parse leaves an error text, and the next good parse clears it. That parse also puts the
// cursor back at the top: TagName is empty and Leave fails until FindNext moves onto an element.
TEST(ParseTest, ReparseResetsCursorAndErrorText) {
  CXmlReader reader;
  ASSERT_TRUE(reader.Parse("<a><b/></a>"));
  ASSERT_TRUE(reader.FindNext("a"));
  ASSERT_TRUE(reader.Enter());
  ASSERT_TRUE(reader.FindNext("b"));
  EXPECT_FALSE(reader.Parse("<x"));
  EXPECT_NE(reader.LastError(), "");
  ASSERT_TRUE(reader.Parse("<c><d/></c>"));
  EXPECT_EQ(reader.LastError(), "");
  EXPECT_EQ(reader.TagName(), "");
  EXPECT_FALSE(reader.Leave());
  ASSERT_TRUE(reader.FindNext("c"));
  ASSERT_TRUE(reader.Enter());
  EXPECT_TRUE(reader.FindNext("d"));
}

}  // namespace
