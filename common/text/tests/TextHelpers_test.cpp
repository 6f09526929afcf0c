// URL coding, hexadecimal texts, splitting and code-page conversion.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/text/AsciiCase.h"
#include "common/text/CodePageText.h"
#include "common/text/Hex.h"
#include "common/text/Split.h"
#include "common/text/UrlCoding.h"

namespace {

using Items = std::vector<std::string>;

TEST(UrlCodingTest, EncodesEverythingButTheSafeSet) {
  // Letters, digits and !$()*,-._ pass through; every other byte, NUL, 0x7F and bytes above 0x7F
  // included, becomes '%' and two upper-case hex digits.
  EXPECT_EQ(common::UrlEncode("a b/c"), "a%20b%2Fc");
  EXPECT_EQ(common::UrlEncode("AZaz09!$()*,-._"), "AZaz09!$()*,-._");
  EXPECT_EQ(common::UrlEncode("&=:+~%'\"\x7F"), "%26%3D%3A%2B%7E%25%27%22%7F");
  EXPECT_EQ(common::UrlEncode("\xE4\xBD\xA0"), "%E4%BD%A0");
  EXPECT_EQ(common::UrlEncode(std::string_view("a\0b", 3)), "a%00b");
  EXPECT_EQ(common::UrlEncode(""), "");
}

struct DecodeCase {
  const char* encoded;
  const char* decoded;
};

class UrlDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(UrlDecodeTest, Decodes) {
  // Each case is decoded with the flag off and on and must give the same bytes both times,
  // multi-byte UTF-8 output included.
  EXPECT_EQ(common::UrlDecode(GetParam().encoded, false), GetParam().decoded);
  EXPECT_EQ(common::UrlDecode(GetParam().encoded, true), GetParam().decoded) << "UTF-8 stays UTF-8";
}

// '+' becomes a space while "%2B" becomes '+'; a '%' with fewer than two bytes after it is dropped
// with them, a '%' before non-hex bytes stays literal, and either digit case decodes.
INSTANTIATE_TEST_SUITE_P(Answers, UrlDecodeTest,
                         testing::Values(DecodeCase{"a+b%2F", "a b/"}, DecodeCase{"ab%2", "ab"},
                                         DecodeCase{"ab%", "ab"}, DecodeCase{"%41%62c", "Abc"},
                                         DecodeCase{"%e4%BD%a0", "\xE4\xBD\xA0"},
                                         DecodeCase{"100%zz", "100%zz"}, DecodeCase{"", ""},
                                         DecodeCase{"%2B+", "+ "}));

TEST(UrlCodingTest, DecodeUndoesEncode) {
  std::string all;
  // Bytes 1 to 255 are encoded and decoded again and must come back unchanged, '+' and '%'
  // included.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(common::UrlDecode(common::UrlEncode(all), false), all);
}

TEST(HexTest, RoundTripsLowerCase) {
  EXPECT_EQ(common::BytesToHex(std::string_view("\x00\x0f\xa5\xff", 4)), "000fa5ff");
  EXPECT_EQ(common::HexToBytes("000fA5ff"), std::string("\x00\x0f\xa5\xff", 4));
  EXPECT_EQ(common::HexToBytes(""), "");
  // A 20-byte array gives 40 digits: 38 zeros from the first 19 bytes, then "ab" from the last.
  std::array<uint8_t, 20> digest{};
  digest[19] = 0xAB;
  EXPECT_EQ(common::BytesToHex(digest), std::string(38, '0') + "ab");
}

TEST(HexTest, RefusesOddLengthAndNonDigits) {
  // An odd digit count, a non-hex byte or a leading blank each throws std::invalid_argument.
  EXPECT_THROW(common::HexToBytes("abc"), std::invalid_argument);
  EXPECT_THROW(common::HexToBytes("0g"), std::invalid_argument);
  EXPECT_THROW(common::HexToBytes(" 1"), std::invalid_argument);
}

struct SplitCase {
  const char* text;
  const char* separator;
  Items items;
};

class SplitByTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitByTextTest, Splits) {
  // The list starts with "kept", so the test also shows that items are appended, not assigned.
  Items items = {"kept"};
  EXPECT_TRUE(common::SplitByText(GetParam().text, GetParam().separator, &items));
  Items expected = {"kept"};
  expected.insert(expected.end(), GetParam().items.begin(), GetParam().items.end());
  EXPECT_EQ(items, expected);
}

// A separator is only searched for after an item's first byte, so ",a" stays whole and "a,,b"
// gives ",b"; a trailing separator adds no empty item, and an empty separator leaves the text
// whole.
INSTANTIATE_TEST_SUITE_P(Texts, SplitByTextTest,
                         testing::Values(SplitCase{"a,b", ",", {"a", "b"}}, SplitCase{",a", ",", {",a"}},
                                         SplitCase{"a,,b", ",", {"a", ",b"}},
                                         SplitCase{"a,b,", ",", {"a", "b"}},
                                         SplitCase{"one||two||three", "||", {"one", "two", "three"}},
                                         SplitCase{"abc", ";", {"abc"}}, SplitCase{"abc", "", {"abc"}},
                                         SplitCase{",", ",", {","}}));

TEST(SplitTest, EmptyTextIsRefused) {
  Items items;
  // Empty text returns false and leaves the list untouched.
  EXPECT_FALSE(common::SplitByText("", ",", &items));
  EXPECT_TRUE(items.empty());
}

TEST(SplitTest, ByCharNeverGivesEmptyItems) {
  struct {
    const char* text;
    Items items;
  } cases[] = {{"a,,b", {"a", "b"}}, {",a,", {"a"}},   {"", {}},
               {",,,", {}},          {"abc", {"abc"}}, {"a,b,c", {"a", "b", "c"}}};
  // Runs of separators and leading or trailing ones are skipped, so empty text or commas alone
  // give no items.
  for (const auto& c : cases) {
    Items items;
    common::SplitByChar(c.text, ',', &items);
    EXPECT_EQ(items, c.items) << c.text;
  }
}

TEST(CodePageTextTest, ConvertsBothWays) {
  EXPECT_EQ(common::Utf8ToAnsi("a\xE4\xBD\xA0"), "a\xC4\xE3");
  EXPECT_EQ(common::AnsiToUtf8("a\xC4\xE3"), "a\xE4\xBD\xA0");
  // A code point with no GBK form comes out as a single '?'.
  EXPECT_EQ(common::Utf8ToAnsi("\xF0\x9F\x98\x80"), "?") << "no GBK form";
}

}  // namespace

namespace common {
namespace {

TEST(AsciiCaseTest, FoldsOnlyAsciiLetters) {
  struct Case {
    const char *a, *b;
    int compare;
  };
  // "É" and "é" differ in their second UTF-8 byte, which must not fold.
  const Case cases[] = {
      {"Content-Type", "content-type", 0}, {"ABC", "abd", -1}, {"b", "A", 1}, {"ab", "AB c", -1},
      {"\xC3\x89", "\xC3\xA9", -1},        {"[", "{", -1}};
  // Each pair is also checked swapped, which must negate the result, so the comparison returns
  // exactly -1, 0 or 1; "[" and "{" differ by 0x20 like a case pair yet must compare unequal.
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiCompareNoCase(c.a, c.b), c.compare) << c.a << " / " << c.b;
    EXPECT_EQ(AsciiCompareNoCase(c.b, c.a), -c.compare) << c.a << " / " << c.b;
    EXPECT_EQ(AsciiEqualsNoCase(c.a, c.b), c.compare == 0) << c.a << " / " << c.b;
  }
  // Only ASCII letters are lowered; the bytes of the UTF-8 sequence stay as they are.
  EXPECT_EQ(AsciiLowered("Text/HTML; \xC3\x89"), "text/html; \xC3\x89");
  EXPECT_TRUE(AsciiStartsWithNoCase("TEXT/xml", "text/"));
  // A text shorter than the prefix never starts with it.
  EXPECT_FALSE(AsciiStartsWithNoCase("tex", "text/"));
}

}  // namespace
}  // namespace common
