// Canonical reference texts built from skin markup: from the attributes of
// <Color>, <Border>, <Box>, <Font> and <Image> elements (inside Style and
// Defs), and from inline style text such as "font-color:#5F5F5F;". The texts
// keep the case they were written in; the reference table lower-cases them.
#pragma once

#include <string>
#include <string_view>

class CXmlReader;

namespace VELL {

// The canonical text of the reader's current element, a <Color>, <Border>,
// <Box>, <Font> or <Image>; empty for any other tag.
std::string CanonicalTextOfElement(const CXmlReader& reader);

// The font, colour, border and box texts of an inline style text. The font
// text always holds its defaults; the others are empty when the style says
// nothing about them.
std::string FontTextOfStyle(std::string_view style);
std::string ColorTextOfStyle(std::string_view style);
std::string BorderTextOfStyle(std::string_view style);
std::string BoxTextOfStyle(std::string_view style);

// The canonical text of the font every text, window and object starts with.
inline constexpr std::string_view kDefaultFontText = "family:default;style:1;size:9;";

}  // namespace VELL
