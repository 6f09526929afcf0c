// Canonical texts from inline style text and from style elements, the value
// forms they are built from, and the text hash.
#include <gtest/gtest.h>

#include <string>

#include "common/xml/CXmlReader.h"
#include "skin/CanonicalText.h"
#include "skin/StyleText.h"

namespace VELL {
namespace {

// A key is found case-insensitively as a substring. The value runs to the next ";", with blanks
// trimmed and its own case kept.
TEST(StyleText, KeysAreFoundAsSubstringsAndKeepTheirCase) {
  EXPECT_EQ(ReadStyleKey("font-family: Noto Sans ;font-size:12", "font-family"), "Noto Sans");
  EXPECT_EQ(ReadStyleKey("FONT-SIZE:12", "font-size"), "12");
  EXPECT_EQ(ReadStyleKey("font-size:12", "font-color"), "");
  // The first occurrence wins, even inside a longer key.
  EXPECT_EQ(ReadStyleKey("padding-left:5;padding:2", "padding"), "5");
  EXPECT_EQ(ReadStyleKey("source:Img/Logo.PNG;", "source"), "Img/Logo.PNG");
}

// Only "#" with six hex digits is read, and red lands in the low byte. #5F5F5F is 0x5F5F5F =
// 6250335, and #003366 becomes 0x663300. Any other form gives 0.
TEST(StyleText, ColourForms) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"#5F5F5F", 6250335}, {"#003366", 0x663300}, {"#188D09", 0x098D18}, {"#ff0000", 255},
      {"red", 0},           {"0xFF0000", 0},       {"#F00", 0},          {"#GG0000", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColour(c.text), c.value) << c.text;
}

TEST(StyleText, FontStyleBitsAndLineStyles) {
  // Style bits start at 1, with bold adding 2, italic 4 and underline 8. "Bold Underline" is 1 + 2
  // + 8 = 11.
  EXPECT_EQ(ParseFontStyle(""), 1);
  EXPECT_EQ(ParseFontStyle("bold"), 3);
  EXPECT_EQ(ParseFontStyle("Bold Underline"), 11);
  EXPECT_EQ(ParseFontStyle("italic"), 5);
  // Line styles map DashDot to 3 and dot to 2, and the "dash" case below gives 1. An unknown name
  // gives 0.
  EXPECT_EQ(ParseLineStyle("DashDot"), 3);
  EXPECT_EQ(ParseLineStyle("dot"), 2);
  EXPECT_EQ(ParseLineStyle("wavy"), 0);
  // Digits are read up to the first other character. Too large a value saturates at INT32_MAX.
  EXPECT_EQ(ParseInteger("12px"), 12);
  EXPECT_EQ(ParseInteger("99999999999"), INT32_MAX);
}

// The hash starts at 0 and sets h = h * 33 + c for each byte taken as signed. "ab" is 97 * 33 + 98
// = 3299.
TEST(StyleText, HashTakesBytesAsSignedCharacters) {
  EXPECT_EQ(HashText(""), 0);
  EXPECT_EQ(HashText("ab"), 'a' * 33 + 'b');
  // 0xE7 counts as -25.
  EXPECT_EQ(HashText("\xE7"), -25);
  // Wraps at 32 bits.
  uint32_t expected = 0;
  // The expectation is built in unsigned arithmetic, where wrapping is defined, then cast to
  // signed for comparison.
  for (char c : std::string("family:default;style:1;size:9;")) expected = expected * 33u + static_cast<uint32_t>(c);
  EXPECT_EQ(HashText("family:default;style:1;size:9;"), static_cast<int32_t>(expected));
}

// A font text always appears, with family "default", style 1 and size 9. Colour, border and box
// texts stay empty unless their keys occur. padding-left:5 also fills "pad", because "padding"
// matches inside it.
TEST(CanonicalText, InlineStyleGivesOneTextPerKind) {
  struct Case {
    const char* style;
    const char* font;
    const char* color;
    const char* border;
    const char* box;
  } cases[] = {
      {"font-color:#5F5F5F;", "family:default;style:1;size:9;", "fore:6250335;", "", ""},
      {"font-family:SimSun;font-style:bold underline;font-size:12", "family:SimSun;style:11;size:12;", "", "", ""},
      {"background-color:#000000;font-color:#FFFFFF", "family:default;style:1;size:9;", "fore:16777215;back:0;", "", ""},
      {"padding-left:5", "family:default;style:1;size:9;", "", "", "pad:5;padleft:5;"},
      {"border-color:#FF0000;border-width:3", "family:default;style:1;size:9;", "", "width:3;border:255;", ""},
      {"border-style:dash;border-top-color:#0000FF", "family:default;style:1;size:9;", "",
       "style:1;top:16711680;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(FontTextOfStyle(c.style), c.font);
    EXPECT_EQ(ColorTextOfStyle(c.style), c.color);
    EXPECT_EQ(BorderTextOfStyle(c.style), c.border);
    EXPECT_EQ(BoxTextOfStyle(c.style), c.box);
  }
}

// Element texts list their pairs in a fixed order and fill defaults (fore 0; style 0 and width 0
// for borders; Arial, style 1, size 9 for fonts). Size keeps its written form, such as "10.5". An
// Image without attributes, and an unknown element, give "".
TEST(CanonicalText, StyleElementsGiveTheirPairsInOrderWithDefaults) {
  struct Case {
    const char* xml;
    const char* text;
  } cases[] = {
      {"<Color Fore=\"#003366\" />", "fore:6697728;"},
      {"<Color />", "fore:0;"},
      {"<Color ID=\"Ink\" Back=\"#FF0000\" />", "id:Ink;fore:0;back:255;"},
      {"<Border Color=\"#FF0000\" />", "style:0;width:0;border:255;"},
      {"<Border Style=\"dot\" Width=\"2\" LeftColor=\"#00FF00\" />", "style:2;width:2;left:65280;"},
      {"<Box PadLeft=\"0\" PadRight=\"3\" />", "pad:0;padleft:0;padright:3;"},
      {"<Font />", "family:Arial;style:1;size:9;"},
      {"<Font Family=\"SimSun\" Style=\"bold\" Size=\"10.5\" />", "family:SimSun;style:3;size:10.5;"},
      {"<Image ID=\"Logo\" Source=\"res://159|PNG\" />", "id:Logo;source:res://159|PNG;"},
      {"<Image />", ""},
      {"<Item ID=\"x\" />", ""},
  };
  // The reader must be positioned on the element before its text is built.
  for (const Case& c : cases) {
    CXmlReader reader;
    ASSERT_TRUE(reader.Parse(c.xml));
    ASSERT_TRUE(reader.FindNext());
    EXPECT_EQ(CanonicalTextOfElement(reader), c.text) << c.xml;
  }
}

}  // namespace
}  // namespace VELL
